#pragma once

#include "core/Operator.h"

#include <QList>
#include <QStringList>

namespace halvane::testing {

// One box the operator saw, in the order seen.
struct Box {
    enum Kind { Inform, Question, StartingNumber, QuestionNoByDefault } kind;
    QString text;
    QString title;
    MessageIcon icon = MessageIcon::None;

    bool operator==(const Box&) const = default;
};

// Records every box and status text; answers questions from queues and fails
// the test on a question nobody scripted.
class ScriptedOperator : public Operator {
public:
    void answerYes() { m_answers << true; }
    void answerNo() { m_answers << false; }
    void answerStartingNumber(std::optional<QString> text) { m_numbers << text; }

    void inform(const QString& text, const QString& title, MessageIcon icon) override;
    bool ask(const QString& text, const QString& title) override;
    bool askNoByDefault(const QString& text, const QString& title) override;
    void status(const QString& text) override;
    void progress(qint64 done, qint64 total) override;
    std::optional<QString> askStartingNumber() override;

    const QList<Box>& boxes() const { return m_boxes; }
    QStringList boxTexts() const;
    const QStringList& statuses() const { return m_statuses; }
    bool answersLeft() const { return !m_answers.isEmpty() || !m_numbers.isEmpty(); }

private:
    bool answer(const Box& question);

    QList<Box> m_boxes;
    QStringList m_statuses;
    QList<bool> m_answers;
    QList<std::optional<QString>> m_numbers;
};

// Readable output of boxes in failed assertions.
void PrintTo(const Box& box, std::ostream* os);

} // namespace halvane::testing

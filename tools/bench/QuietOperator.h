#pragma once

#include "core/Operator.h"

#include <QStringList>

namespace halvane::bench {

// What a command asked of the person while it ran.
struct OperatorCounts {
    qint64 statusWrites = 0;
    qint64 boxes = 0;     // message boxes and questions
    QStringList failures; // texts of the exclamation boxes: errors the command reported
};

// An operator nobody watches: answers Yes to every question but those with a
// declined title, shows nothing and counts what the command asked for.
class QuietOperator : public Operator {
public:
    explicit QuietOperator(QStringList declinedTitles = {});

    void inform(const QString& text, const QString& title, MessageIcon icon) override;
    bool ask(const QString& text, const QString& title) override;
    void status(const QString& text) override;
    void progress(qint64 done, qint64 total) override;
    std::optional<QString> askStartingNumber() override;

    // The counts since the last call.
    OperatorCounts takeCounts();

private:
    QStringList m_declinedTitles;
    OperatorCounts m_counts;
};

} // namespace halvane::bench

#include "ScriptedOperator.h"

#include <gtest/gtest.h>

namespace halvane::testing {

void ScriptedOperator::inform(const QString& text, const QString& title, MessageIcon icon)
{
    m_boxes << Box{Box::Inform, text, title, icon};
}

bool ScriptedOperator::ask(const QString& text, const QString& title)
{
    return answer(Box{Box::Question, text, title, MessageIcon::None});
}

bool ScriptedOperator::askNoByDefault(const QString& text, const QString& title)
{
    return answer(Box{Box::QuestionNoByDefault, text, title, MessageIcon::None});
}

bool ScriptedOperator::answer(const Box& question)
{
    m_boxes << question;
    if (m_answers.isEmpty()) {
        ADD_FAILURE() << "unexpected question: " << question.title.toStdString() << ": "
                      << question.text.toStdString();
        return false;
    }
    return m_answers.takeFirst();
}

void ScriptedOperator::status(const QString& text)
{
    m_statuses << text;
}

void ScriptedOperator::progress(qint64, qint64) {}

std::optional<QString> ScriptedOperator::askStartingNumber()
{
    m_boxes << Box{Box::StartingNumber, {}, {}, MessageIcon::None};
    if (m_numbers.isEmpty()) {
        ADD_FAILURE() << "unexpected starting number prompt";
        return std::nullopt;
    }
    return m_numbers.takeFirst();
}

QStringList ScriptedOperator::boxTexts() const
{
    QStringList texts;
    for (const Box& box : m_boxes)
        texts << box.text;
    return texts;
}

void PrintTo(const Box& box, std::ostream* os)
{
    static const char* kinds[] = {"inform", "question", "starting number",
                                  "question, No by default"};
    *os << kinds[box.kind] << " [" << box.title.toStdString() << "] \"" << box.text.toStdString()
        << "\"" << (box.icon == MessageIcon::Exclamation ? " (!)" : "");
}

} // namespace halvane::testing

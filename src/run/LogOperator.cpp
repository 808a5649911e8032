#include "run/LogOperator.h"

#include "core/WatchedOperator.h"
#include "run/RunLog.h"

namespace halvane {

void LogOperator::inform(const QString& text, const QString& title, MessageIcon)
{
    m_log.write(title, text);
    m_errorShown = m_errorShown || isErrorTitle(title);
}

void LogOperator::informFailure(const QString& text, const QString& title, const QString& cause)
{
    // Nobody at a run can look the number up; the log says what it stands for.
    inform(text.contains(cause) ? text : text + QStringLiteral("\nCause: ") + cause, title,
           MessageIcon::None);
}

bool LogOperator::ask(const QString& text, const QString& title)
{
    const RunAnswer answer = answerQuestion(text, title, m_choices);
    m_log.write(title, text + QStringLiteral(" -> %1 (%2)")
                                  .arg(answer.yes ? QStringLiteral("Yes") : QStringLiteral("No"),
                                       answer.reason));
    return answer.yes;
}

std::optional<QString> LogOperator::askStartingNumber()
{
    const QString title = QStringLiteral("Customer Number");
    if (!m_choices.startingNumber) {
        m_log.write(title, QStringLiteral("No --start given, so no customer is exported."));
        return std::nullopt;
    }
    const QString number = QString::number(*m_choices.startingNumber);
    m_log.write(title, number + QStringLiteral(" (--start)"));
    return number;
}

} // namespace halvane

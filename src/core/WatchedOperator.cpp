#include "core/WatchedOperator.h"

#include "core/LongNameWarnings.h"

namespace halvane {

namespace {

// "Warning from QuickBooks", "Warning - Item Not Found: 12", "Warning: Customer name > 30 …".
bool isWarning(const QString& text, const QString& title, MessageIcon icon)
{
    const QLatin1String warning("Warning");
    return icon == MessageIcon::Exclamation || title.startsWith(warning) ||
           text.startsWith(warning);
}

// A name cut to 30 characters needs nobody where the cut name still matches,
// and its line counts as not matched where it does not; the box comes back
// every evening the name is sold.
bool isLongNameWarning(const QString& title)
{
    return title == customerNameTitle || title == itemDescriptionTitle;
}

} // namespace

bool isErrorTitle(const QString& title)
{
    return title.contains(QLatin1String("Error"));
}

void WatchedOperator::inform(const QString& text, const QString& title, MessageIcon icon)
{
    m_inner.inform(text, title, icon);
    note(text, title, icon);
}

void WatchedOperator::informFailure(const QString& text, const QString& title, const QString& cause)
{
    m_inner.informFailure(text, title, cause);
    note(text, title, MessageIcon::None);
}

void WatchedOperator::note(const QString& text, const QString& title, MessageIcon icon)
{
    if (isErrorTitle(title)) {
        if (m_error.isEmpty())
            m_error = text;
    } else if (isWarning(text, title, icon) && !isLongNameWarning(title)) {
        ++m_warnings;
    }
}

bool WatchedOperator::ask(const QString& text, const QString& title)
{
    return m_inner.ask(text, title);
}

bool WatchedOperator::askNoByDefault(const QString& text, const QString& title)
{
    return m_inner.askNoByDefault(text, title);
}

void WatchedOperator::status(const QString& text)
{
    m_inner.status(text);
}

void WatchedOperator::progress(qint64 done, qint64 total)
{
    m_inner.progress(done, total);
}

std::optional<QString> WatchedOperator::askStartingNumber()
{
    return m_inner.askStartingNumber();
}

void WatchedOperator::waitForQuickBooks(const std::function<void()>& exchange)
{
    m_inner.waitForQuickBooks(exchange);
}

void WatchedOperator::addTo(CommandOutcome& outcome)
{
    if (outcome.failure.isEmpty())
        outcome.failure = m_error;
    if (m_warnings != 0)
        outcome.needsAttention(counted(m_warnings, QStringLiteral("warning was shown"),
                                       QStringLiteral("warnings were shown")));
    m_error.clear();
    m_warnings = 0;
}

} // namespace halvane

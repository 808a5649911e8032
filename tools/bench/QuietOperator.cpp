#include "bench/QuietOperator.h"

#include <utility>

namespace halvane::bench {

QuietOperator::QuietOperator(QStringList declinedTitles)
    : m_declinedTitles(std::move(declinedTitles))
{
}

void QuietOperator::inform(const QString& text, const QString&, MessageIcon icon)
{
    ++m_counts.boxes;
    if (icon == MessageIcon::Exclamation)
        m_counts.failures << text;
}

bool QuietOperator::ask(const QString&, const QString& title)
{
    ++m_counts.boxes;
    return !m_declinedTitles.contains(title);
}

void QuietOperator::status(const QString&)
{
    ++m_counts.statusWrites;
}

void QuietOperator::progress(qint64, qint64) {}

std::optional<QString> QuietOperator::askStartingNumber()
{
    ++m_counts.boxes;
    return std::nullopt;
}

OperatorCounts QuietOperator::takeCounts()
{
    return std::exchange(m_counts, {});
}

} // namespace halvane::bench

#include "UnwatchedOperator.h"

namespace halvane::fuzz {

void UnwatchedOperator::inform(const QString&, const QString&, MessageIcon) {}

bool UnwatchedOperator::ask(const QString&, const QString&)
{
    return false;
}

void UnwatchedOperator::status(const QString&) {}

void UnwatchedOperator::progress(qint64, qint64) {}

std::optional<QString> UnwatchedOperator::askStartingNumber()
{
    return std::nullopt;
}

} // namespace halvane::fuzz

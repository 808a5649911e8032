#include "core/RunningTotal.h"

#include "core/Text.h"

#include <algorithm>
#include <cmath>

namespace halvane {

namespace {

constexpr int significantDigits = 15; // every double holds this many decimal digits exactly

} // namespace

void RunningTotal::add(double value)
{
    m_sum += value;
    m_largest = std::max({m_largest, std::abs(value), std::abs(m_sum)});
}

QString RunningTotal::text() const
{
    if (!std::isfinite(m_largest) || m_largest == 0)
        return plainNumber(m_sum);
    const int leadingDigit = int(std::floor(std::log10(m_largest)));
    const int decimals = std::max(0, significantDigits - 1 - leadingDigit);
    return plainNumber(QString::number(m_sum, 'f', decimals).toDouble());
}

} // namespace halvane

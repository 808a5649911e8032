#include "core/Numbers.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace halvane {

std::optional<double> localeNumber(const QString& text)
{
    const QString candidate = text.trimmed();
    bool ok = false;
    double value = QLocale().toDouble(candidate, &ok);
    if (!ok)
        value = QLocale::c().toDouble(candidate, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<qint32> toInt32HalfEven(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double rounded = std::nearbyint(value); // the default mode rounds halves to even
    if (rounded < std::numeric_limits<qint32>::min() ||
        rounded > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(rounded);
}

} // namespace halvane

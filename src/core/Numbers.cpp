#include "core/Numbers.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace halvane {

std::optional<double> localeNumber(const QString& text)
{
    const QString candidate = text.trimmed();
    const QLocale locale;
    bool ok = false;
    double value = locale.toDouble(candidate, &ok);
    // The C form only where its decimal point is the locale's: under a locale
    // with a decimal comma it would read "12.9" as 12.9 while "1.234" is 1234.
    if (!ok && locale.decimalPoint() == QLocale::c().decimalPoint())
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

#pragma once

#include <QString>
#include <optional>

namespace halvane {

// The locale's numeric test and conversion: digits with an optional sign,
// decimal separator, group separators and exponent, blanks around allowed.
// Where the locale's decimal point is a point, the C form is read too; under
// a decimal comma it is not, so that no text has two readings. Infinite and
// not-a-number results do not count as numbers.
std::optional<double> localeNumber(const QString& text);

// Rounds to the nearest whole number, a half going to the even neighbour;
// nullopt when the result lies outside the signed 32-bit range.
std::optional<qint32> toInt32HalfEven(double value);

} // namespace halvane

#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace halvane {

// Reads a date written in a numeric date format of Qt's notation ("M/d/yy",
// "dd.MM.yyyy", "yy. M. d.", "d.MM.yy 'г'."): day and month take one or two
// digits, the year two or four. A two-digit year is read as the year of the
// hundred from firstYear to firstYear + 99 that ends in those digits. Other
// characters of the format must stand in the text as they are. nullopt when
// the text does not follow the format, is no calendar date, or the format
// holds a field other than day, month and year in digits.
std::optional<QDate> readNumericDate(const QString& text, const QString& format, int firstYear);

} // namespace halvane

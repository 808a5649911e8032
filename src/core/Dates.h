#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace halvane {

// Today's date as the operator sees it: mm/dd/yyyy.
QString operatorDate(const QDate& date);

// A date typed by the operator: mm/dd/yyyy (one-digit month and day too),
// yyyy-mm-dd or the locale's short form, optionally followed by a time of day,
// which is ignored. A two-digit year in the short form is read in the window
// from 80 years before to 19 years after today's year. nullopt when the text
// is no calendar date or its year is before year 1.
std::optional<QDate> parseOperatorDate(const QString& text, const QDate& today);

// The same, read on today's date.
std::optional<QDate> parseOperatorDate(const QString& text);

} // namespace halvane

#pragma once

#include <QDate>
#include <QString>
#include <optional>

namespace halvane {

// A date as the operator sees it: mm/dd/yyyy, or dd/mm/yyyy where the locale
// writes the day before the month, so that parseOperatorDate reads it back.
QString operatorDate(const QDate& date);

// A date typed by the operator: a slashed date in the locale's order of day
// and month (month first unless the locale writes the day first; one-digit
// month and day too), yyyy-mm-dd, or the locale's short form, optionally
// followed by a time of day, which is ignored. A two-digit year is read in
// the window from 80 years before to 19 years after today's year. nullopt
// when the text is no calendar date or its year is before year 1.
std::optional<QDate> parseOperatorDate(const QString& text, const QDate& today);

// The same, read on today's date.
std::optional<QDate> parseOperatorDate(const QString& text);

// mm/dd/yyyy in every locale, for texts whose reader promises that form.
QString monthFirstDate(const QDate& date);

// mm/dd/yyyy (one-digit month and day, a two-digit year in the same window)
// or yyyy-mm-dd, optionally followed by a time of day, in every locale.
std::optional<QDate> parseMonthFirstDate(const QString& text, const QDate& today);

} // namespace halvane

#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace halvane {

// A date as the operator sees it: mm/dd/yyyy, or dd/mm/yyyy where the locale
// writes the day before the month, so that parseOperatorDate reads it back.
QString operatorDate(const QDate& date);

// A moment as the operator reads it, to the minute: "12/16/2026 08:30", the
// date as operatorDate writes it.
QString operatorMoment(const QDateTime& moment);

// The same for a moment stored as ISO 8601 text ("2026-12-16T08:30:00", or a
// blank for the T); a text that holds no such moment is given back as it is.
QString operatorMoment(const QString& stored);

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

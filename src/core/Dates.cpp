#include "core/Dates.h"

#include "core/DateFormatReader.h"

#include <QLocale>
#include <QTime>

namespace halvane {

namespace {

constexpr int yearsBack = 80; // a two-digit year reads as one from 80 years ago to 19 ahead

const QString monthFirst = QStringLiteral("M/d/yyyy");
const QString dayFirst = QStringLiteral("d/M/yyyy");

// Whether the locale writes its dates in numbers with the day before the
// month (en_GB, fr_FR, de_DE): a slashed date is then read day first. The C
// locale names its month, and reads as Halvane's own month-first form.
bool writesDayFirst(const QLocale& locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype day = format.indexOf(QLatin1Char('d'));
    const qsizetype month = format.indexOf(QLatin1Char('M'));
    return day >= 0 && month > day && format.mid(month, 3) != QLatin1String("MMM");
}

// The text as a date without a time of day: yyyy-M-d, or one of the numeric
// formats, in order, each taking a year of two or four digits.
std::optional<QDate> parseDateOnly(const QString& text, const QStringList& formats, int firstYear)
{
    const QDate iso = QDate::fromString(text, QStringLiteral("yyyy-M-d"));
    if (iso.isValid() && iso.year() >= 1)
        return iso;
    for (const QString& format : formats) {
        if (auto date = readNumericDate(text, format, firstYear))
            return date;
    }
    return std::nullopt;
}

bool isTimeOfDay(const QString& text)
{
    for (const char* format : {"H:mm", "H:mm:ss", "h:mm AP", "h:mm:ss AP"}) {
        if (QTime::fromString(text, QLatin1String(format)).isValid())
            return true;
    }
    return false;
}

// The typed text as a date in one of the formats, a time of day after it ignored.
std::optional<QDate> parseTypedDate(const QString& text, const QStringList& formats,
                                    const QDate& today)
{
    const int firstYear = today.year() - yearsBack;
    const QString typed = text.trimmed();
    if (auto date = parseDateOnly(typed, formats, firstYear))
        return date;
    const qsizetype space = typed.indexOf(QLatin1Char(' '));
    if (space < 0 || !isTimeOfDay(typed.mid(space + 1).trimmed()))
        return std::nullopt;
    return parseDateOnly(typed.left(space), formats, firstYear);
}

} // namespace

QString operatorDate(const QDate& date)
{
    return writesDayFirst(QLocale()) ? date.toString(QStringLiteral("dd/MM/yyyy"))
                                     : monthFirstDate(date);
}

QString operatorMoment(const QDateTime& moment)
{
    return operatorDate(moment.date()) + QLatin1Char(' ') +
           moment.time().toString(QStringLiteral("hh:mm"));
}

QString operatorMoment(const QString& stored)
{
    const QDateTime moment = QDateTime::fromString(stored, Qt::ISODate);
    return moment.isValid() ? operatorMoment(moment) : stored;
}

std::optional<QDate> parseOperatorDate(const QString& text, const QDate& today)
{
    const QLocale locale;
    return parseTypedDate(
        text,
        {writesDayFirst(locale) ? dayFirst : monthFirst, locale.dateFormat(QLocale::ShortFormat)},
        today);
}

std::optional<QDate> parseOperatorDate(const QString& text)
{
    return parseOperatorDate(text, QDate::currentDate());
}

QString monthFirstDate(const QDate& date)
{
    return date.toString(QStringLiteral("MM/dd/yyyy"));
}

std::optional<QDate> parseMonthFirstDate(const QString& text, const QDate& today)
{
    return parseTypedDate(text, {monthFirst}, today);
}

} // namespace halvane

#include "core/Dates.h"

#include "core/DateFormatReader.h"

#include <QLocale>
#include <QTime>

namespace halvane {

namespace {

constexpr int yearsBack = 80; // a two-digit year reads as one from 80 years ago to 19 ahead

std::optional<QDate> parseDateOnly(const QString& text, const QDate& today)
{
    for (const QString& format : {QStringLiteral("M/d/yyyy"), QStringLiteral("yyyy-M-d")}) {
        const QDate date = QDate::fromString(text, format);
        if (date.isValid() && date.year() >= 1)
            return date;
    }
    return readNumericDate(text, QLocale().dateFormat(QLocale::ShortFormat),
                           today.year() - yearsBack);
}

bool isTimeOfDay(const QString& text)
{
    for (const char* format : {"H:mm", "H:mm:ss", "h:mm AP", "h:mm:ss AP"}) {
        if (QTime::fromString(text, QLatin1String(format)).isValid())
            return true;
    }
    return false;
}

} // namespace

QString operatorDate(const QDate& date)
{
    return date.toString(QStringLiteral("MM/dd/yyyy"));
}

std::optional<QDate> parseOperatorDate(const QString& text, const QDate& today)
{
    const QString typed = text.trimmed();
    if (auto date = parseDateOnly(typed, today))
        return date;
    const qsizetype space = typed.indexOf(QLatin1Char(' '));
    if (space < 0 || !isTimeOfDay(typed.mid(space + 1).trimmed()))
        return std::nullopt;
    return parseDateOnly(typed.left(space), today);
}

std::optional<QDate> parseOperatorDate(const QString& text)
{
    return parseOperatorDate(text, QDate::currentDate());
}

} // namespace halvane

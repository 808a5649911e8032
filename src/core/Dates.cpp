#include "core/Dates.h"

#include <QLocale>
#include <QTime>

namespace halvane {

QString operatorDate(const QDate& date)
{
    return date.toString(QStringLiteral("MM/dd/yyyy"));
}

static std::optional<QDate> parseDateOnly(const QString& text)
{
    const QStringList formats{QStringLiteral("M/d/yyyy"), QStringLiteral("yyyy-M-d"),
                              QLocale().dateFormat(QLocale::ShortFormat)};
    for (const QString& format : formats) {
        const QDate date = QDate::fromString(text, format);
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

std::optional<QDate> parseOperatorDate(const QString& text)
{
    const QString typed = text.trimmed();
    if (auto date = parseDateOnly(typed))
        return date;
    const qsizetype space = typed.indexOf(QLatin1Char(' '));
    if (space < 0)
        return std::nullopt;
    const QString time = typed.mid(space + 1).trimmed();
    const bool isTime = QTime::fromString(time, QStringLiteral("H:mm")).isValid() ||
                        QTime::fromString(time, QStringLiteral("H:mm:ss")).isValid() ||
                        QTime::fromString(time, QStringLiteral("h:mm AP")).isValid() ||
                        QTime::fromString(time, QStringLiteral("h:mm:ss AP")).isValid();
    return isTime ? parseDateOnly(typed.left(space)) : std::nullopt;
}

} // namespace halvane

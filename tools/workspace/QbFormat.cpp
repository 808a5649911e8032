#include "workspace/QbFormat.h"

#include "core/Text.h"

namespace halvane::workspace {

namespace {

constexpr qint64 unixEpochJulianDay = 2440588;

QDate nthSunday(int year, int month, int n)
{
    const QDate first(year, month, 1);
    return first.addDays((7 - first.dayOfWeek()) % 7 + 7 * (n - 1));
}

// US daylight saving time: second Sunday of March to first Sunday of November.
int easternOffsetSeconds(const QDate& date)
{
    const bool summer =
        date >= nthSunday(date.year(), 3, 2) && date < nthSunday(date.year(), 11, 1);
    return (summer ? -4 : -5) * 3600;
}

QByteArray twoDigits(int value)
{
    return QByteArray::number(value).rightJustified(2, '0');
}

} // namespace

QByteArray qbDate(const QDate& date)
{
    return date.toString(Qt::ISODate).toLatin1();
}

QByteArray qbDateTime(const QbMoment& moment)
{
    const int s = moment.secondsOfDay;
    const int offsetHours = -easternOffsetSeconds(moment.date) / 3600;
    return qbDate(moment.date) + 'T' + twoDigits(s / 3600) + ':' + twoDigits(s / 60 % 60) + ':' +
           twoDigits(s % 60) + '-' + twoDigits(offsetHours) + ":00";
}

QByteArray qbMoney(qint64 cents)
{
    const qint64 magnitude = cents < 0 ? -cents : cents;
    return (cents < 0 ? "-" : "") + QByteArray::number(magnitude / 100) + '.' +
           twoDigits(int(magnitude % 100));
}

QByteArray qbBool(bool value)
{
    return value ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
}

QByteArray qbQuantity(double value)
{
    return plainNumber(value).toLatin1();
}

QByteArray qbListId(quint32 serial, const QbMoment& created)
{
    return QByteArray::number(0x80000000u + serial, 16).toUpper() + '-' +
           QByteArray::number(unixTime(created));
}

QByteArray qbTxnId(quint32 serial, const QbMoment& created)
{
    return QByteArray::number(serial, 16).toUpper() + '-' + QByteArray::number(unixTime(created));
}

qint64 unixTime(const QbMoment& moment)
{
    return (moment.date.toJulianDay() - unixEpochJulianDay) * 86400 + moment.secondsOfDay -
           easternOffsetSeconds(moment.date);
}

QbMoment easternMoment(qint64 unixSeconds)
{
    const auto at = [&](int offset) {
        const qint64 local = unixSeconds + offset;
        const qint64 days = local >= 0 ? local / 86400 : (local - 86399) / 86400;
        return QbMoment{QDate::fromJulianDay(unixEpochJulianDay + days), int(local - days * 86400)};
    };
    // The day there in standard time tells whether summer time applies.
    return at(easternOffsetSeconds(at(-5 * 3600).date));
}

} // namespace halvane::workspace

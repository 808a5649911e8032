#pragma once

#include <QByteArray>
#include <QDate>

namespace halvane::workspace {

// A moment as QuickBooks records it: a local date and the seconds since its
// midnight, in the office's time zone (US Eastern).
struct QbMoment {
    QDate date;
    int secondsOfDay = 0;
};

// The texts QuickBooks writes for values: 2009-01-09, 2009-01-09T12:42:25-05:00,
// 150.00, true, 80000001-1646382185, 7-1646382259.
QByteArray qbDate(const QDate& date);
QByteArray qbDateTime(const QbMoment& moment);
QByteArray qbMoney(qint64 cents);
QByteArray qbBool(bool value);
QByteArray qbQuantity(double value);
// List ids count in hexadecimal from 80000001; transaction and line ids count
// in hexadecimal from 1. Both end in the creation time.
QByteArray qbListId(quint32 serial, const QbMoment& created);
QByteArray qbTxnId(quint32 serial, const QbMoment& created);

// Seconds since 1970-01-01 UTC, which QuickBooks uses in ids and edit sequences.
qint64 unixTime(const QbMoment& moment);
// The Unix time as a moment on the Eastern clock the texts are written in.
QbMoment easternMoment(qint64 unixSeconds);

} // namespace halvane::workspace

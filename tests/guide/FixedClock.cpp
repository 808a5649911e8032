// The guide's pictures show the same date, time and computer name however
// often they are made, so that a picture made again differs from the one in
// docs/images only where a window did. This program's own definitions of Qt's
// clock and host name come before Qt's for everything linked into it (a Linux
// program's symbols are bound ahead of its libraries'): the day the
// workspace's sales end, from 5:30 pm, with time passing as it does, so that
// waits and time-outs keep their length.
#include <QDateTime>
#include <QElapsedTimer>
#include <QSysInfo>

namespace {

const QElapsedTimer& sinceStart()
{
    static const QElapsedTimer timer = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return timer;
}

} // namespace

QDateTime QDateTime::currentDateTime()
{
    static const QDateTime start(QDate(2026, 5, 1), QTime(17, 30));
    return start.addMSecs(sinceStart().elapsed());
}

QDate QDate::currentDate()
{
    return QDateTime::currentDateTime().date();
}

QString QSysInfo::machineHostName()
{
    return QStringLiteral("FRONT-DESK");
}

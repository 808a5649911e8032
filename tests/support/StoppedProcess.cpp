/*
 * Polls the state letter in /proc every 10 ms; running out of time looks the same to the caller as
 * success.
 */
#include "StoppedProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

namespace halvane::testing {

namespace {

bool stopped(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The parenthesised program name may itself contain ')', so the state is sought after the last
    // one.
    return line.mid(line.lastIndexOf(')') + 2, 1) == "T";
}

} // namespace

void waitUntilStopped(qint64 pid)
{
    QElapsedTimer waited;
    waited.start();
    while (!stopped(pid) && waited.elapsed() < 10000)
        QThread::msleep(10);
}

} // namespace halvane::testing

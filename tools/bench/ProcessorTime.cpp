/*
 * Adds up user and system time from getrusage for this process and its ended children, and from
 * the stat file under /proc for another process. A source that cannot be read gives -1, which
 * callers have to tell apart from a time.
 */
#include "bench/ProcessorTime.h"

#include <QFile>
#include <QList>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace halvane::bench {

#ifdef __linux__

namespace {

double usageSeconds(int who)
{
    rusage usage{};
    if (getrusage(who, &usage) != 0)
        return -1;
    // Whole seconds plus microseconds: 2 and 500000 give 2.5.
    const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

} // namespace

double processorSecondsOf(qint64 processId)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(processId));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // "PID (NAME) STATE ...": the name may hold spaces; utime and stime are
    // the 12th and 13th fields after it, in clock ticks.
    const QByteArray text = stat.readAll();
    // Searches from the end because the name may hold brackets too. The state becomes fields[0],
    // which puts utime at fields[11] and stime at fields[12].
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

double processorSecondsOfChildren()
{
    return usageSeconds(RUSAGE_CHILDREN);
}

double processorSecondsOfSelf()
{
    return usageSeconds(RUSAGE_SELF);
}

#else

double processorSecondsOf(qint64)
{
    return -1;
}

double processorSecondsOfChildren()
{
    return -1;
}

double processorSecondsOfSelf()
{
    return -1;
}

#endif

} // namespace halvane::bench

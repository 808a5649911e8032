#include "bench/ProcessorTime.h"

#include <QFile>
#include <QList>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace halvane::bench {

double processorSecondsOf(qint64 processId)
{
#ifdef __linux__
    QFile stat(QStringLiteral("/proc/%1/stat").arg(processId));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    // "PID (NAME) STATE ...": the name may hold spaces; utime and stime are
    // the 12th and 13th fields after it, in clock ticks.
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return double(fields[11].toLongLong() + fields[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
#else
    Q_UNUSED(processId);
    return -1;
#endif
}

double processorSecondsOfChildren()
{
#ifdef __linux__
    rusage usage{};
    if (getrusage(RUSAGE_CHILDREN, &usage) != 0)
        return -1;
    const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
#else
    return -1;
#endif
}

} // namespace halvane::bench

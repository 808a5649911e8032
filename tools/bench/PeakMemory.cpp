#include "bench/PeakMemory.h"

#include <QFile>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __linux__
#include <sys/resource.h>
#endif

namespace halvane::bench {

namespace {

bool resetWorked = false;

qint64 highWaterMark(const QString& statusFile)
{
    QFile status(statusFile);
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmHWM:")) // "VmHWM:   123456 kB"
            return line.mid(6).trimmed().split(' ').constFirst().toLongLong() * 1024;
    }
    return -1;
}

} // namespace

void resetPeakMemory()
{
#ifdef __GLIBC__
    // What an earlier command freed and the allocator kept would count as this one's.
    malloc_trim(0);
#endif
    // "5" resets the peak to the memory resident now.
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    resetWorked =
        clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1 && clearRefs.flush();
}

qint64 peakMemoryBytes()
{
    return resetWorked ? highWaterMark(QStringLiteral("/proc/self/status")) : -1;
}

qint64 peakMemoryOfProcessBytes(qint64 processId)
{
    return highWaterMark(QStringLiteral("/proc/%1/status").arg(processId));
}

qint64 peakMemoryOfChildrenBytes()
{
#ifdef __linux__
    rusage usage{};
    if (getrusage(RUSAGE_CHILDREN, &usage) == 0)
        return qint64(usage.ru_maxrss) * 1024; // kilobytes on Linux
#endif
    return -1;
}

} // namespace halvane::bench

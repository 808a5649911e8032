#include "bench/PeakMemory.h"

#include <QFile>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace halvane::bench {

namespace {
bool resetWorked = false;
}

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
    QFile status(QStringLiteral("/proc/self/status"));
    if (!resetWorked || !status.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmHWM:")) // "VmHWM:   123456 kB"
            return line.mid(6).trimmed().split(' ').constFirst().toLongLong() * 1024;
    }
    return -1;
}

} // namespace halvane::bench

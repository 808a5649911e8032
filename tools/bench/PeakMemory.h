#pragma once

#include <QtGlobal>

namespace halvane::bench {

// The kernel's high-water mark of this process's resident memory, reset so
// that each command's own peak can be read. Linux only; elsewhere, or where
// the reset is not allowed, the peak reads -1.
void resetPeakMemory();
qint64 peakMemoryBytes();

// The high-water mark of a running process by its id, and the highest of this
// process's children that have ended. Linux only; elsewhere -1.
qint64 peakMemoryOfProcessBytes(qint64 processId);
qint64 peakMemoryOfChildrenBytes();

} // namespace halvane::bench

#pragma once

#include <QtGlobal>

namespace halvane::bench {

// Processor time, user and system, in seconds: of a running process by its
// id, and of this process's children that have ended. Linux only; elsewhere -1.
double processorSecondsOf(qint64 processId);
double processorSecondsOfChildren();

} // namespace halvane::bench

#pragma once

#include <QtGlobal>

namespace halvane::bench {

// Processor time, user and system, in seconds: of a running process by its
// id, of this process's children that have ended, and of this process (all
// its threads). Linux only; elsewhere -1.
double processorSecondsOf(qint64 processId);
double processorSecondsOfChildren();
double processorSecondsOfSelf();

} // namespace halvane::bench

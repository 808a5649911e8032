#pragma once

#include <QtGlobal>

namespace halvane::testing {

// Waits until the process pid is stopped by a signal (SIGSTOP, as Linux's
// /proc shows it), or ten seconds have passed.
void waitUntilStopped(qint64 pid);

} // namespace halvane::testing

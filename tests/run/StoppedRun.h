#pragma once

#include "RunSupport.h"

#include <QProcess>

namespace halvane::testing {

// halvane-run as a process of its own, stopped while it holds the workspace
// lock and before it has read or written the staging file: it is held up on a
// lock another process keeps on that file, stopped, and that lock let go.
class StoppedRun {
public:
    // Returns once the run is stopped; throws when it never took the lock.
    StoppedRun(const QString& workspace, const QStringList& arguments);
    // Lets it go on and waits for its end.
    ~StoppedRun();
    StoppedRun(const StoppedRun&) = delete;
    StoppedRun& operator=(const StoppedRun&) = delete;

    qint64 processId() const { return m_pid; }
    // Lets it go on and returns how it ended.
    ProgramRun finish();

private:
    QProcess m_run;
    qint64 m_pid = 0;
    bool m_finished = false;
};

} // namespace halvane::testing

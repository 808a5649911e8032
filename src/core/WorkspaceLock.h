#pragma once

#include <QLockFile>
#include <QString>
#include <optional>

namespace halvane {

// Who holds a workspace's lock when this program cannot take it.
struct WorkspaceLockHolder {
    enum class Program {
        Window,  // the Halvane window, running a command or starting up
        Run,     // halvane-run
        Unknown, // the lock file could not be read
    };
    Program program = Program::Unknown;
    qint64 processId = 0;
    QString computer;

    // "process 4711 on OFFICE-PC", for the messages naming the holder.
    QString processText() const;
};

// Why the lock was not taken: held by another program, or not at all when the
// workspace's folder cannot hold the lock file.
struct WorkspaceLockRefusal {
    std::optional<WorkspaceLockHolder> holder;
};

// Keeps the window and halvane-run from writing to one workspace at once: each
// holds this lock while a command of it writes (a run for its whole length).
// The lock is a file in the workspace held for this object's life; a lock left
// by a process that has ended is taken over.
class WorkspaceLock {
public:
    explicit WorkspaceLock(const QString& workspace);

    // Takes the lock at once or says who holds it.
    std::optional<WorkspaceLockRefusal> acquire();

private:
    QLockFile m_file;
};

} // namespace halvane

#pragma once

#include <QLockFile>
#include <QString>
#include <optional>

namespace halvane {

// Keeps a second unattended run out of a workspace while this one works in it.
// The lock is a file in the workspace held for this object's life; a lock
// left by a process that has ended is taken over.
class WorkspaceLock {
public:
    explicit WorkspaceLock(const QString& workspace);

    // Takes the lock at once or says why not.
    std::optional<QString> acquire();

private:
    QString m_workspace;
    QLockFile m_file;
};

} // namespace halvane

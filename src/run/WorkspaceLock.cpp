#include "run/WorkspaceLock.h"

#include <QDir>

namespace halvane {

WorkspaceLock::WorkspaceLock(const QString& workspace)
    : m_workspace(workspace), m_file(QDir(workspace).filePath(QStringLiteral(".halvane-run.lock")))
{
    // A run may take hours; only a lock whose process has ended is stale.
    m_file.setStaleLockTime(0);
}

std::optional<QString> WorkspaceLock::acquire()
{
    if (m_file.tryLock(0))
        return std::nullopt;
    const QString shown = QDir::toNativeSeparators(m_workspace);
    if (m_file.error() == QLockFile::LockFailedError) {
        qint64 pid = 0;
        QString host;
        QString application;
        const QString holder = m_file.getLockInfo(&pid, &host, &application)
                                   ? QStringLiteral(" (process %1 on %2)").arg(pid).arg(host)
                                   : QString();
        return QStringLiteral("Another halvane-run%1 is working in the workspace %2. This run did "
                              "nothing; start it again when the other one has finished.")
            .arg(holder, shown);
    }
    return QStringLiteral("The workspace %1 cannot be locked for this run (its folder may not be "
                          "written). Nothing was done; check the folder's permissions.")
        .arg(shown);
}

} // namespace halvane

#include "core/WorkspaceLock.h"

#include <QDir>
#include <QFileInfo>

namespace halvane {

namespace {

// The name Qt records for the holder: its program file's name (older Qt: the
// application name), with ".exe" on Windows.
WorkspaceLockHolder::Program programNamed(const QString& recorded)
{
    const QString name = QFileInfo(recorded).fileName();
    const bool run = name.compare(QLatin1String("halvane-run"), Qt::CaseInsensitive) == 0 ||
                     name.compare(QLatin1String("halvane-run.exe"), Qt::CaseInsensitive) == 0;
    return run ? WorkspaceLockHolder::Program::Run : WorkspaceLockHolder::Program::Window;
}

} // namespace

QString WorkspaceLockHolder::processText() const
{
    return QStringLiteral("process %1 on %2").arg(processId).arg(computer);
}

WorkspaceLock::WorkspaceLock(const QString& workspace)
    // The name halvane-run has always used, so older runs and the window keep each other out.
    : m_file(QDir(workspace).filePath(QStringLiteral(".halvane-run.lock")))
{
    // A run may take hours; only a lock whose process has ended is stale.
    m_file.setStaleLockTime(0);
}

std::optional<WorkspaceLockRefusal> WorkspaceLock::acquire()
{
    if (m_file.tryLock(0))
        return std::nullopt;
    if (m_file.error() != QLockFile::LockFailedError)
        return WorkspaceLockRefusal{};
    WorkspaceLockHolder holder;
    QString program;
    if (m_file.getLockInfo(&holder.processId, &holder.computer, &program))
        holder.program = programNamed(program);
    return WorkspaceLockRefusal{holder};
}

} // namespace halvane

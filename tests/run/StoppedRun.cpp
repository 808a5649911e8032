#include "StoppedRun.h"

#include "HeldLock.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLockFile>
#include <QThread>
#include <signal.h>
#include <stdexcept>

namespace halvane::testing {

namespace {

qint64 lockHolder(const QString& workspace)
{
    qint64 pid = 0;
    QString host;
    QString program;
    QLockFile(QDir(workspace).filePath(QStringLiteral(".halvane-run.lock")))
        .getLockInfo(&pid, &host, &program);
    return pid;
}

} // namespace

StoppedRun::StoppedRun(const QString& workspace, const QStringList& arguments)
{
    const HeldLock staging(QDir(workspace).filePath(QStringLiteral("brimwell.mdb")),
                           HeldLock::Exclusive);
    m_run.setProcessEnvironment(withoutDisplay());
    m_run.start(QStringLiteral(HALVANE_RUN_PROGRAM), arguments);
    if (!m_run.waitForStarted(10000))
        throw std::runtime_error("halvane-run did not start");
    m_pid = m_run.processId();
    // The run waits a few seconds on the held file before it gives up; looking
    // often stops it well within them.
    const QDeadlineTimer deadline(30000);
    while (lockHolder(workspace) != m_pid) {
        if (deadline.hasExpired() || m_run.state() == QProcess::NotRunning)
            throw std::runtime_error("halvane-run did not take the workspace lock: " +
                                     m_run.readAllStandardOutput().toStdString());
        QThread::msleep(2);
    }
    ::kill(pid_t(m_pid), SIGSTOP);
}

StoppedRun::~StoppedRun()
{
    if (!m_finished)
        finish();
}

ProgramRun StoppedRun::finish()
{
    m_finished = true;
    ::kill(pid_t(m_pid), SIGCONT);
    m_run.waitForFinished(120000);
    return endOf(m_run);
}

} // namespace halvane::testing

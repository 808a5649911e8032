#include "ProgramRun.h"

#include <QProcess>

namespace halvane::testing {

ProgramRun endOf(QProcess& process)
{
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

ProgramRun runToEnd(const QString& program, const QStringList& arguments, int timeoutMs,
                    const QProcessEnvironment& environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    process.waitForFinished(timeoutMs);
    return endOf(process);
}

} // namespace halvane::testing

#include "RunSupport.h"

#include "run/RunProgram.h"
#include "workspace/Workspace.h"

#include <QTemporaryDir>

namespace halvane::testing {

QProcessEnvironment withoutDisplay()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

ProgramRun runProcess(const QStringList& arguments)
{
    return runToEnd(QStringLiteral(HALVANE_RUN_PROGRAM), arguments, 120000, withoutDisplay());
}

ProgramRun runInProcess(const QStringList& arguments)
{
    ProgramRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.exitCode = runProgram(arguments, out, err);
    return run;
}

QDate saleDay()
{
    return QDate(2026, 3, 13);
}

QStringList saleDayArguments()
{
    const QString day = saleDay().toString(Qt::ISODate);
    return {QStringLiteral("--from"), day, QStringLiteral("--to"), day};
}

QString makeWorkspace(const QTemporaryDir& dir, const QString& name, bool stageGroupLines)
{
    workspace::WorkspaceOptions options;
    options.today = saleDay();
    options.stageGroupLines = stageGroupLines;
    const QString path = dir.filePath(name);
    workspace::createWorkspace(path, options);
    return path;
}

} // namespace halvane::testing

// halvane-run: Halvane's commands without a window, for unattended runs.
// See --help.
#include "run/RunProgram.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <optional>

int main(int argc, char** argv)
{
    // Edit lists are drawn without a display, whatever the session offers.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // Cron starts the run outside a login session, so without the runtime
    // folder Qt looks into at start-up and warns about on standard error,
    // which cron mails; a private folder of the run's own stands in for it.
    std::optional<QTemporaryDir> runtimeFolder;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        runtimeFolder.emplace();
        if (runtimeFolder->isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder->path()));
    }
#endif
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("halvane-run"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return halvane::runProgram(app.arguments().mid(1), out, err);
}

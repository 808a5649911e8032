// halvane-run: Halvane's commands without a window, for unattended runs.
// See --help.
#include "run/RunProgram.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    // Edit lists are drawn without a display, whatever the session offers.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("halvane-run"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    return halvane::runProgram(app.arguments().mid(1), out, err);
}

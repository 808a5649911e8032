// halvane-connector: the QuickBooks Web Connector's service for a workspace.
#include "connector/ConnectorProgram.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    // Edit lists are drawn without a display, as halvane-run draws them.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("halvane-connector"));
    QTextStream in(stdin);
    QTextStream out(stdout);
    QTextStream err(stderr);
    halvane::ConnectorProgram program;
    if (const std::optional<int> status = program.start(app.arguments().mid(1), in, out, err))
        return *status;
    return app.exec();
}

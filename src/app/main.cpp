#include "app/StartUpFailure.h"
#include "app/WorkspaceFolder.h"
#include "app/qbQuery.h"
#include "qbxml/DefaultProcessor.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QSettings>
#include <cstdio>
#include <cstring>

namespace {

// Without a display Qt aborts with a message about platform plugins that does
// not say what to do.
bool displayMissing()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    return qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
           qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    return false;
#endif
}

// On a platform that shows no window a message box would wait for ever.
bool windowless()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

} // namespace

int main(int argc, char** argv)
{
    // Answered before any window is opened, so it works without a display.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("halvane %s\n", HALVANE_VERSION);
        return 0;
    }
    if (displayMissing()) {
        std::fputs("halvane: no display to open its window on (DISPLAY and WAYLAND_DISPLAY are "
                   "not set).\nRun it from a desktop session, under a virtual display with "
                   "`xvfb-run -a halvane`,\nor without any window with "
                   "`QT_QPA_PLATFORM=offscreen halvane`.\n",
                   stderr);
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Halvane"));

    QSettings settings(QSettings::UserScope, QStringLiteral("Halvane"), QStringLiteral("Halvane"));
    const QString workspace =
        halvane::workspaceToStartIn(QDir::currentPath(), settings, []() -> std::optional<QString> {
            if (windowless())
                return std::nullopt;
            return halvane::askWorkspaceFolder(nullptr);
        });
    QDir::setCurrent(workspace);

    halvane::qbQuery window;
    if (const auto failure =
            window.startUp(halvane::defaultRequestProcessorFactory(QDir::currentPath()))) {
        const QString text = halvane::startUpFailureText(*failure, QDir::currentPath());
        std::fprintf(stderr, "halvane: %s\n", qPrintable(text));
        if (!windowless())
            halvane::startUpFailureBox(text)->exec();
        return 1;
    }
    window.show();
    return app.exec();
}

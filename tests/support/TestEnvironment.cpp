#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <utility>

namespace halvane::testing {

QString testEnvironmentFolder()
{
    return QStringLiteral(HALVANE_TEST_ENVIRONMENT);
}

void keepTestFilesInBuildTree()
{
    const QString odbc = testEnvironmentFolder() + QStringLiteral("/odbc");
    qputenv("ODBCSYSINI", QFile::encodeName(odbc));
    qputenv("ODBCINSTINI", "odbcinst.ini");
    qputenv("ODBCINI", QFile::encodeName(odbc + QStringLiteral("/odbc.ini")));

    // Qt's test mode would move Qt's own files to ~/.qttest only, and not
    // those of the programs a test starts.
    const QString home = testEnvironmentFolder() + QStringLiteral("/home");
    const std::pair<const char*, const char*> folders[] = {
        {"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"},      {"XDG_CACHE_HOME", "cache"},
        {"XDG_STATE_HOME", "state"},   {"XDG_RUNTIME_DIR", "runtime"},
    };
    for (const auto& [variable, folder] : folders) {
        const QString path = home + QLatin1Char('/') + QLatin1String(folder);
        QDir().mkpath(path);
        qputenv(variable, QFile::encodeName(path));
    }
    // The runtime folder is the user's own, as the XDG rules want it.
    QFile::setPermissions(home + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace halvane::testing

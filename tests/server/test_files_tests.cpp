// The tests keep what they write in the build tree: a connection through
// PostgreSQL's ODBC driver leaves no driver log in /tmp, and a file dialog's
// history goes to the build tree's QtProject.conf, not the desktop user's.
#include "ServerDatabase.h"
#include "TestEnvironment.h"

#include "data/Database.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

// psqlODBC writes its logs into this fixed folder, whatever TMPDIR says, one
// file a process: psqlodbc_PROGRAM_USERPID.log. An earlier process of the same
// id may have left one, so only a log written since `since` is this one's.
QStringList driverLogsOfThisProcess(const QDateTime& since)
{
    const QString pid = QString::number(QCoreApplication::applicationPid());
    QStringList logs;
    for (const QFileInfo& log :
         QDir(QStringLiteral("/tmp"))
             .entryInfoList({QStringLiteral("psqlodbc_*.log"), QStringLiteral("mylog_*.log")},
                            QDir::Files)) {
        if (log.fileName().endsWith(pid + QStringLiteral(".log")) && log.lastModified() >= since)
            logs << log.fileName();
    }
    return logs;
}

TEST(TestFiles, AConnectionThroughTheDriverLeavesNoLogInTmp)
{
    // File times may be kept to the second only.
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    ServerDatabase server;
    ASSERT_FALSE(server.connectionString().isEmpty()) << qPrintable(server.error());
    Database kelvora(server.dataPath());
    Statement one = kelvora.prepare(QStringLiteral("select 1")).run();
    ASSERT_TRUE(one.next());
    const QStringList logs = driverLogsOfThisProcess(started);
    EXPECT_TRUE(logs.isEmpty()) << qPrintable(logs.join(QLatin1Char(' ')));
}

struct FileState {
    bool exists;
    QDateTime modified;
    qint64 size;
    bool operator==(const FileState&) const = default;
};

void PrintTo(const FileState& state, std::ostream* os)
{
    if (!state.exists)
        *os << "no file";
    else
        *os << "a file of " << state.size << " bytes, modified "
            << qPrintable(state.modified.toString(Qt::ISODateWithMs));
}

FileState stateOf(const QString& path)
{
    const QFileInfo info(path);
    return {info.exists(), info.lastModified(), info.size()};
}

TEST(TestFiles, AFileDialogsHistoryStaysInTheBuildTree)
{
    const QString usersFile = QDir::homePath() + QStringLiteral("/.config/QtProject.conf");
    const FileState usersBefore = stateOf(usersFile);
    QTemporaryDir visited;
    {
        QFileDialog dialog(nullptr, QStringLiteral("Open"), visited.path());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.show();
        QMetaObject::invokeMethod(&dialog, "accept");
    }
    const QSettings testsFile(testEnvironmentFolder() +
                                  QStringLiteral("/home/config/QtProject.conf"),
                              QSettings::IniFormat);
    const QString lastVisited =
        testsFile.value(QStringLiteral("FileDialog/lastVisited")).toUrl().toLocalFile();
    EXPECT_EQ(lastVisited, visited.path()) << qPrintable(lastVisited);
    EXPECT_EQ(stateOf(usersFile), usersBefore);
}

} // namespace

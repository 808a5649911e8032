// A workstation waiting its turn at a table another workstation's export
// holds, on a server whose own time limit on a statement is far shorter than
// that export: it waits past the server's limit, bounded by Halvane's own, and
// when that wait ends it names whoever held the table.
#include "ProgramRun.h"
#include "ServerDatabase.h"
#include "StoppedProcess.h"
#include "data/Database.h"
#include "data/Workstation.h"
#include "workspace/Workstations.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

const QDate today(2026, 3, 13);

class ServerWaitTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(server.connectionString().isEmpty()) << qPrintable(server.error());
        workspace::WorkstationsOptions options;
        options.workspace.today = today;
        options.workspace.sales.invoices = 4;
        options.workspace.sales.linesPerInvoice = 2;
        options.salesSeeds = {201, 202};
        workstations = workspace::createWorkstations(dir.path(), server.dataPath(), options);
        for (const QString& workstation : workstations) {
            const ProgramRun staged =
                halvaneRun(workstation, {QStringLiteral("import"), QStringLiteral("validate")});
            ASSERT_TRUE(staged.exitCode == 0 || staged.exitCode == 3) << qPrintable(staged.out);
        }
        // The server's own limit, for every new connection to Kelvora's database.
        ASSERT_EQ(server.rows(QStringLiteral(
                      "do $$ begin execute format('alter database %I set statement_timeout = "
                      "''50ms''', current_database()); end $$")),
                  QStringList());
    }

    void TearDown() override
    {
        if (first.state() != QProcess::NotRunning) {
            ::kill(pid_t(first.processId()), SIGCONT);
            first.waitForFinished(30000);
        }
    }

    static ProgramRun halvaneRun(const QString& workstation, const QStringList& steps)
    {
        return runToEnd(QStringLiteral(HALVANE_RUN_PROGRAM),
                        QStringList{QStringLiteral("--workspace"), workstation,
                                    QStringLiteral("--from"),
                                    today.addDays(-40).toString(Qt::ISODate),
                                    QStringLiteral("--to"), today.toString(Qt::ISODate)} +
                            steps,
                        120000);
    }

    // The first workstation's export, stopped in its workspace with the
    // inventory table locked, its Kelvora transaction not yet committed.
    void holdFirstExport()
    {
        first.setWorkingDirectory(workstations[0]);
        first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        first.start(QStringLiteral(HALVANE_PAUSED_EXPORT),
                    {QDir(workstations[0]).filePath(QStringLiteral("brimwell.mdb")),
                     QStringLiteral("before-pending-commit")});
        while (!first.canReadLine() && first.waitForReadyRead(10000)) {
        }
        ASSERT_EQ(first.readLine().trimmed(), "paused");
        waitUntilStopped(first.processId());
    }
    // Lets it go on; whether it finished its export.
    bool releaseFirstExport()
    {
        ::kill(pid_t(first.processId()), SIGCONT);
        return first.waitForFinished(30000) && first.exitCode() == 0;
    }

    // Whether a connection to Kelvora's database waits for a lock, once one
    // does or after ten seconds.
    bool someoneWaits(const QProcess& waiting) const
    {
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && waiting.state() == QProcess::Running) {
            if (server.rows(QStringLiteral("select count(*) from pg_stat_activity where datname = "
                                           "current_database() and wait_event_type = 'Lock'")) ==
                QStringList{QStringLiteral("1")})
                return true;
            QThread::msleep(20);
        }
        return false;
    }

    QStringList exportStates(const QString& workstation) const
    {
        Database staging(QDir(workstation).filePath(QStringLiteral("brimwell.mdb")));
        Statement state =
            staging.prepare(QStringLiteral("select State from Export_Journal order by id")).run();
        QStringList states;
        while (state.next())
            states << state.value(0).toString();
        return states;
    }

    ServerDatabase server;
    QTemporaryDir dir;
    QStringList workstations;
    QProcess first;
};

TEST_F(ServerWaitTest, ASecondWorkstationWaitsItsTurnPastTheServersTimeLimit)
{
    holdFirstExport();
    QProcess second;
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(QStringLiteral(HALVANE_RUN_PROGRAM),
                 {QStringLiteral("--workspace"), workstations[1], QStringLiteral("export")});
    ASSERT_TRUE(second.waitForStarted());
    EXPECT_TRUE(someoneWaits(second));
    QThread::msleep(300); // six times the server's limit
    EXPECT_TRUE(releaseFirstExport());
    ASSERT_TRUE(second.waitForFinished(60000));
    const QString shown = QString::fromUtf8(second.readAll());
    EXPECT_TRUE(second.exitCode() == 0 || second.exitCode() == 3) << qPrintable(shown);
    EXPECT_FALSE(shown.contains(QStringLiteral("statement timeout"))) << qPrintable(shown);

    EXPECT_EQ(exportStates(workstations[0]), QStringList{QStringLiteral("exported")});
    EXPECT_EQ(exportStates(workstations[1]), QStringList{QStringLiteral("exported")});
}

TEST_F(ServerWaitTest, AWaitThatEndsNamesTheWorkstationThatHeldTheTable)
{
    holdFirstExport();
    Database second(server.dataPath());
    // A wait Halvane's own would end after two minutes, cut short for the test.
    second.execute(QStringLiteral("set lock_timeout = '200ms'"));
    QString failure;
    try {
        ImmediateWriteTransaction transaction(second);
        second.lockTables({QStringLiteral("inventory")});
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.fault(), DatabaseFault::InUse);
        failure = error.description();
    }
    const QString holder =
        serverSessionName(workstationName(QFileInfo(workstations[0]).canonicalFilePath()));
    const QString login = server.rows(QStringLiteral("select current_user")).value(0);
    EXPECT_TRUE(failure.startsWith(QStringLiteral("Halvane waited its turn for the table "
                                                  "inventory of the database server %1 for 2 "
                                                  "minutes")
                                       .arg(second.location())))
        << qPrintable(failure);
    EXPECT_TRUE(failure.contains(
        QStringLiteral("the table was held all that time by %1 (login %2).").arg(holder, login)))
        << qPrintable(failure);
    EXPECT_TRUE(holder.endsWith(QStringLiteral("workstation-1"))) << qPrintable(holder);

    // The first workstation's export goes on and lands.
    EXPECT_TRUE(releaseFirstExport());
    EXPECT_EQ(exportStates(workstations[0]), QStringList{QStringLiteral("exported")});
}

} // namespace

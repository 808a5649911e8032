// Faults at Kelvora's database server, each made for real on the tests'
// server: an export whose connection the server ends between its writes or at
// its commit, a server that cannot be reached, a login refused, a data source
// that does not exist. Each names the server, says what to do, and loses nothing.
#include "RunSupport.h"
#include "ServerDatabase.h"
#include "StoppedProcess.h"

#include "data/Database.h"
#include "data/StagingStore.h"
#include "workspace/Workspace.h"

#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

// What Kelvora and the journal hold, to show that a fault changed neither.
struct Held {
    QStringList tracking, onHand, journal;
    // The defaulted comparison covers all three lists, so one EXPECT_EQ shows that rows, on-hand
    // counts and journal are all unchanged.
    bool operator==(const Held&) const = default;
};

// GoogleTest calls this when a comparison fails; it finds it because it is in the same namespace
// as Held.
void PrintTo(const Held& held, std::ostream* os)
{
    *os << held.tracking.size() << " tracking rows, on hand "
        << qPrintable(held.onHand.join(QLatin1Char(' '))) << ", journal "
        << qPrintable(held.journal.join(QLatin1Char(' ')));
}

class ServerFaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(server.connectionString().isEmpty()) << qPrintable(server.error());
        workspace::WorkspaceOptions options;
        options.today = saleDay();
        options.kelvoraServer = server.dataPath();
        ws = dir.filePath(QStringLiteral("ws"));
        workspace::createWorkspace(ws, options);
        // Everything up to validation is done here, so that the export is the first step to write
        // sales lines and each test can start it in its own way.
        const ProgramRun staged = run(
            {QStringLiteral("import"), QStringLiteral("inventory"), QStringLiteral("validate")});
        ASSERT_EQ(staged.exitCode, finishedNeedingAttention) << qPrintable(staged.out);
    }

    ProgramRun run(const QStringList& steps)
    {
        return runInProcess(QStringList{QStringLiteral("--workspace"), ws} << saleDayArguments()
                                                                           << steps);
    }
    QString stagingFile() const { return ws + QStringLiteral("/brimwell.mdb"); }

    Held held()
    {
        StagingStore staging(stagingFile());
        Statement journal =
            staging.database()
                .prepare(QStringLiteral("select Kind, State from Export_Journal order by id"))
                .run();
        QStringList entries;
        while (journal.next())
            entries << journal.value(0).toString() + QLatin1Char(' ') + journal.value(1).toString();
        return {server.rows(QStringLiteral("select id from item_tracking order by id")),
                server.rows(QStringLiteral(
                    "select item_number, inventory_onhand from inventory order by 1")),
                entries};
    }

    void setDataPath(const QString& dataPath)
    {
        // The temporary Database closes at the end of the statement, before the next run opens the
        // file. Binding the path as a value lets braces, semicolons and equals signs through
        // unchanged.
        Database(stagingFile())
            .execute(QStringLiteral("update settings set DataPath = ?"), {dataPath});
    }

    // Starts an export in a process of its own and waits until it has stopped
    // itself at pauseAt; false, the test failed, when it did not get there.
    bool startPaused(QProcess& exporter, const char* pauseAt)
    {
        exporter.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        exporter.start(QStringLiteral(HALVANE_PAUSED_EXPORT),
                       {stagingFile(), QLatin1String(pauseAt)});
        while (!exporter.canReadLine() && exporter.waitForReadyRead(10000)) {
        }
        if (exporter.readLine().trimmed() != "paused") {
            ADD_FAILURE() << "the export did not pause: " << exporter.readAll().toStdString();
            exporter.kill();
            exporter.waitForFinished();
            return false;
        }
        waitUntilStopped(exporter.processId());
        return true;
    }

    // Runs an export in a process of its own, stopped at pauseAt; ends its
    // server connection as a server shut down would; lets it go on. What it showed.
    QString exportWithConnectionEnded(const char* pauseAt)
    {
        QProcess exporter;
        if (!startPaused(exporter, pauseAt))
            return {};
        server.dropConnections();
        ::kill(pid_t(exporter.processId()), SIGCONT);
        EXPECT_TRUE(exporter.waitForFinished(30000));
        EXPECT_EQ(exporter.exitCode(), 1);
        return QString::fromUtf8(exporter.readAll());
    }

    ServerDatabase server;
    QTemporaryDir dir;
    QString ws;
};

const QString serverLost = QStringLiteral("cannot be reached, or the connection to it was lost");

TEST_F(ServerFaultTest, ConnectionEndedBetweenTheWritesLeavesNothingHalfWritten)
{
    // The export is stopped with its transaction open. When the connection ends, the server rolls
    // back what had been written, so the state must equal the one before, journal included.
    const Held before = held();
    const QString shown = exportWithConnectionEnded("between-writes");
    // The message shows the Data Path without its last character, hence chopped(1) here and in the
    // tests below.
    EXPECT_TRUE(shown.contains(QStringLiteral("Error: The database server ") +
                               server.dataPath().chopped(1) + QLatin1Char(' ') + serverLost))
        << qPrintable(shown);
    EXPECT_TRUE(shown.contains(QStringLiteral("Make sure the server is running")))
        << qPrintable(shown);
    EXPECT_EQ(held(), before);

    // The next export goes through whole.
    const ProgramRun again = run({QStringLiteral("export")});
    EXPECT_EQ(again.exitCode, finishedNeedingAttention) << qPrintable(again.out);
    EXPECT_FALSE(held().tracking.isEmpty());
    EXPECT_EQ(held().journal, QStringList{QStringLiteral("Items exported")});
}

TEST_F(ServerFaultTest, ConnectionEndedAtTheCommitIsSettledByTheNextExport)
{
    const Held before = held();
    const QString shown = exportWithConnectionEnded("before-pending-commit");
    EXPECT_TRUE(shown.contains(serverLost)) << qPrintable(shown);
    EXPECT_TRUE(shown.contains(QStringLiteral("Whether the change reached Kelvora's database on "
                                              "the server ") +
                               server.dataPath().chopped(1) + QStringLiteral(" is not known yet")))
        << qPrintable(shown);
    // Whether the commit got there is for the next look at Kelvora to tell.
    Held after = before;
    // Only the journal may differ: the entry stays pending because the exporter cannot tell a
    // commit that was lost from one whose answer was lost. The rows and counts show that this one
    // did not get there.
    after.journal = QStringList{QStringLiteral("Items pending")};
    EXPECT_EQ(held(), after);

    const ProgramRun next = run({QStringLiteral("export")});
    EXPECT_TRUE(next.out.contains(
        QStringLiteral("Kelvora's database on the server %1 does not hold what it would have "
                       "written, so it did not take place")
            .arg(server.dataPath().chopped(1))))
        << qPrintable(next.out);
    EXPECT_EQ(next.exitCode, finishedNeedingAttention) << qPrintable(next.out);
    // A single entry means that the pending one was settled and not left beside the new export.
    // The same run first reports that the earlier export did not take place and then writes the
    // lines.
    EXPECT_EQ(held().journal, QStringList{QStringLiteral("Items exported")});
    EXPECT_FALSE(held().tracking.isEmpty());
}

// Export Customers killed once the server has committed, before the journal
// recorded it: the next run settles it as exported and, asked whether to write
// the customers that export wrote again, answers No, so no customer is
// written twice and the run needs attention.
TEST_F(ServerFaultTest, ARunAfterACustomerExportKilledAtItsCommitWritesNoCustomerTwice)
{
    const ProgramRun retrieved = run({QStringLiteral("customers")});
    ASSERT_NE(retrieved.exitCode, 1) << qPrintable(retrieved.out);
    const QString customers = QStringLiteral("select c_number, c_name from customer order by 1");
    const qsizetype before = server.rows(customers).size();
    {
        QProcess exporter;
        ASSERT_TRUE(startPaused(exporter, "customers-after-commit"));
        exporter.kill();
        exporter.waitForFinished();
    }
    const QStringList landed = server.rows(customers);
    ASSERT_GT(landed.size(), before);
    ASSERT_EQ(held().journal, QStringList{QStringLiteral("Customers pending")});

    const ProgramRun again = run(
        {QStringLiteral("export-customers"), QStringLiteral("--start"), QStringLiteral("1000")});
    EXPECT_EQ(again.exitCode, finishedNeedingAttention) << qPrintable(again.out);
    EXPECT_TRUE(again.out.contains(QStringLiteral("holds what it wrote, so the export journal now "
                                                  "lists it as exported")))
        << qPrintable(again.out);
    EXPECT_TRUE(again.out.contains(
        QStringLiteral("%1 of the %1 staged customers are among them").arg(landed.size() - before)))
        << qPrintable(again.out);
    EXPECT_EQ(server.rows(customers).size(), landed.size());
    EXPECT_EQ(held().journal, QStringList{QStringLiteral("Customers exported")});
}

// An export killed once the server has committed leaves its entry pending
// while the server's record holds its lines under its key. The operator's
// finding is recorded only once that record has been read, and not where it
// says otherwise.
TEST_F(ServerFaultTest, SettlingByHandReadsTheServersRecordOfTheExportFirst)
{
    {
        QProcess exporter;
        ASSERT_TRUE(startPaused(exporter, "after-commit"));
        exporter.kill();
        exporter.waitForFinished();
    }
    ASSERT_EQ(held().journal, QStringList{QStringLiteral("Items pending")});
    const QString recorded =
        server.rows(QStringLiteral("select count(*) from halvane.exported_lines")).value(0);
    ASSERT_NE(recorded, QStringLiteral("0"));
    const auto entryNames = [&](const QString& dataPath) {
        Database(stagingFile())
            .execute(QStringLiteral("update Export_Journal set Kelvora_File = ?"), {dataPath});
    };
    const auto settle = [&](const char* found) {
        return run({QStringLiteral("settle-export"), QLatin1String(found)});
    };

    // A server that cannot be reached: nothing is recorded.
    entryNames(QStringLiteral("odbc:") + server.with(QStringLiteral("Port"), QStringLiteral("1")));
    ProgramRun refused = settle("not-sent");
    EXPECT_EQ(refused.exitCode, 1) << qPrintable(refused.out);
    EXPECT_TRUE(refused.out.contains(QStringLiteral("and that record could not be read")))
        << qPrintable(refused.out);
    EXPECT_TRUE(refused.out.contains(QStringLiteral("so your finding is not recorded: try again "
                                                    "once the server can be reached.")))
        << qPrintable(refused.out);
    EXPECT_EQ(held().journal, QStringList{QStringLiteral("Items pending")});

    // The server reached, Kelvora's sales lines out of Halvane's sight: the
    // record tells, and a finding against it is refused.
    entryNames(server.dataPath());
    ASSERT_TRUE(server.rows(QStringLiteral("alter table item_tracking rename to away")).isEmpty());
    refused = settle("not-sent");
    EXPECT_EQ(refused.exitCode, 1) << qPrintable(refused.out);
    EXPECT_TRUE(refused.out.contains(
        QStringLiteral("holds %1 lines of the export of items of").arg(recorded)))
        << qPrintable(refused.out);
    EXPECT_EQ(held().journal, QStringList{QStringLiteral("Items pending")});

    const ProgramRun settled = settle("went");
    EXPECT_EQ(settled.exitCode, 0) << qPrintable(settled.out);
    EXPECT_EQ(held().journal, QStringList{QStringLiteral("Items exported")});
    server.rows(QStringLiteral("alter table away rename to item_tracking"));
}

TEST_F(ServerFaultTest, AServerItCannotUseStopsTheCommandNamingItAndWhatToDo)
{
    struct Case {
        const char* what;
        QString dataPath;
        QString shown;
        const char* message;
    };
    const QString port = QStringLiteral("1"); // nothing listens there
    const Case cases[] = {
        {"server not reachable",
         QStringLiteral("odbc:") + server.with(QStringLiteral("Port"), port),
         QStringLiteral("odbc:") + server.with(QStringLiteral("Port"), port).chopped(1),
         "cannot be reached, or the connection to it was lost"},
        {"login refused",
         QStringLiteral("odbc:") + server.with(QStringLiteral("Uid"), QStringLiteral("nobody")),
         QStringLiteral("odbc:") +
             server.with(QStringLiteral("Uid"), QStringLiteral("nobody")).chopped(1),
         "refused the login"},
        {"no such data source", QStringLiteral("odbc:NoSuchKelvora"),
         QStringLiteral("odbc:DSN=NoSuchKelvora"),
         "Set up the data source on this workstation (ODBC Data Sources), or correct the Data "
         "Path in Tasks > Settings."},
        {"no such driver", QStringLiteral("odbc:Driver={No Such Driver};Server=db1"),
         QStringLiteral("odbc:Driver={No Such Driver};Server=db1"),
         "Set up the data source on this workstation"},
        {"SQL to run at each connection",
         server.dataPath() + QStringLiteral("ConnSettings={create table pwned(x int)}"),
         server.dataPath() + QStringLiteral("ConnSettings={create table pwned(x int)}"),
         "gives ConnSettings, SQL that the driver would run at every connection"},
    };
    const ProgramRun exported = run({QStringLiteral("export")});
    ASSERT_EQ(exported.exitCode, finishedNeedingAttention) << qPrintable(exported.out);
    const Held before = held();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        setDataPath(c.dataPath);
        for (const char* step : {"validate", "export"}) {
            const ProgramRun refused = run({QLatin1String(step)});
            EXPECT_EQ(refused.exitCode, 1) << qPrintable(refused.out);
            EXPECT_TRUE(refused.out.contains(c.shown)) << qPrintable(refused.out);
            EXPECT_TRUE(refused.out.contains(QLatin1String(c.message))) << qPrintable(refused.out);
        }
        EXPECT_EQ(held(), before);
    }
    EXPECT_EQ(server.rows(QStringLiteral("select count(*) from information_schema.tables where "
                                         "table_name = 'pwned'")),
              QStringList{QStringLiteral("0")});
}

} // namespace

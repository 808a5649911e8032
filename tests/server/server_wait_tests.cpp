// A workstation exporting while another workstation's export holds the
// inventory rows it deducts from, on a server whose own time limit on a
// statement is far shorter than that export: where they deduct from the same
// items it waits its turn past the server's limit, bounded by Halvane's own,
// and when that wait ends it names whoever held them; where their items
// differ it does not wait. No deduction is lost either way.
#include "ProgramRun.h"
#include "ServerDatabase.h"
#include "StoppedProcess.h"
#include "data/Database.h"
#include "data/Workstation.h"
#include "workspace/Workstations.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

const QDate today(2026, 3, 13);

class ServerWaitTest : public ::testing::Test {
protected:
    void SetUp() override { makeWorkstations(1); }

    // Two workstations, selling every item, or each a share of its own.
    void makeWorkstations(int itemShares)
    {
        ASSERT_FALSE(server.connectionString().isEmpty()) << qPrintable(server.error());
        workspace::WorkstationsOptions options;
        options.workspace.today = today;
        options.workspace.sales.invoices = 4;
        options.workspace.sales.linesPerInvoice = 2;
        options.salesSeeds = {201, 202};
        options.itemShares = itemShares;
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

    // The items of Kelvora's inventory, by number, and what each has on hand.
    QMap<QString, double> onHand() const
    {
        QMap<QString, double> items;
        const QStringList rows = server.rows(QStringLiteral(
            "select item_number || ' ' || inventory_onhand from inventory order by 1"));
        for (const QString& row : rows)
            items.insert(row.section(QLatin1Char(' '), 0, 0),
                         row.section(QLatin1Char(' '), 1).toDouble());
        return items;
    }
    // Each item's on-hand quantity went down by what Kelvora's sales lines of it ship.
    void expectEveryDeductionMade(const QMap<QString, double>& before) const
    {
        QMap<QString, double> expected = before;
        const QStringList sold = server.rows(QStringLiteral(
            "select item_number || ' ' || sum(quantity_shipped) from item_tracking group by "
            "item_number"));
        ASSERT_FALSE(sold.isEmpty());
        for (const QString& row : sold)
            expected[row.section(QLatin1Char(' '), 0, 0)] -=
                row.section(QLatin1Char(' '), 1).toDouble();
        const QMap<QString, double> now = onHand();
        for (auto item = expected.cbegin(); item != expected.cend(); ++item)
            EXPECT_NEAR(now.value(item.key()), item.value(), 1e-9)
                << "item " << qPrintable(item.key());
    }
    // The items a workstation's staged lines sell.
    QSet<qint64> itemsSold(const QString& workstation) const
    {
        Database staging(QDir(workstation).filePath(QStringLiteral("brimwell.mdb")));
        Statement item =
            staging
                .prepare(QStringLiteral(
                    "select distinct Item_Number from Brimwell where Item_Number <> 0"))
                .run();
        QSet<qint64> items;
        while (item.next())
            items.insert(item.value(0).toLongLong());
        return items;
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

struct ItemsCase {
    const char* name;
    int itemShares;
    bool sameItems;
};

class ServerItemsWaitTest : public ServerWaitTest, public ::testing::WithParamInterface<ItemsCase> {
protected:
    void SetUp() override { makeWorkstations(GetParam().itemShares); }
};

TEST_P(ServerItemsWaitTest, ASecondWorkstationWaitsItsTurnOnlyForTheSameItems)
{
    const bool sameItems = GetParam().sameItems;
    ASSERT_EQ(itemsSold(workstations[0]).intersects(itemsSold(workstations[1])), sameItems);
    const QMap<QString, double> before = onHand();
    holdFirstExport();
    QProcess second;
    second.setProcessChannelMode(QProcess::MergedChannels);
    second.start(QStringLiteral(HALVANE_RUN_PROGRAM),
                 {QStringLiteral("--workspace"), workstations[1], QStringLiteral("export")});
    ASSERT_TRUE(second.waitForStarted());
    if (sameItems) {
        EXPECT_TRUE(someoneWaits(second));
        QThread::msleep(300); // six times the server's limit
        EXPECT_EQ(second.state(), QProcess::Running);
    } else {
        // Done while the first still holds its rows.
        EXPECT_TRUE(second.waitForFinished(60000));
    }
    EXPECT_TRUE(releaseFirstExport());
    ASSERT_TRUE(second.state() == QProcess::NotRunning || second.waitForFinished(60000));
    const QString shown = QString::fromUtf8(second.readAll());
    EXPECT_TRUE(second.exitCode() == 0 || second.exitCode() == 3) << qPrintable(shown);
    EXPECT_FALSE(shown.contains(QStringLiteral("statement timeout"))) << qPrintable(shown);

    EXPECT_EQ(exportStates(workstations[0]), QStringList{QStringLiteral("exported")});
    EXPECT_EQ(exportStates(workstations[1]), QStringList{QStringLiteral("exported")});
    expectEveryDeductionMade(before);
}

INSTANTIATE_TEST_SUITE_P(Items, ServerItemsWaitTest,
                         ::testing::Values(ItemsCase{"same_items", 1, true},
                                           ItemsCase{"other_items", 2, false}),
                         [](const ::testing::TestParamInfo<ItemsCase>& info) {
                             return info.param.name;
                         });

// A wait for the table (an undo, a replacement of every on-hand value) or
// for the rows an export deducts from.
struct WaitCase {
    const char* name;
    std::function<void(Database&, const QList<qint64>& items)> take;
    const char* waitedFor;
    const char* heldBy;
};

class ServerWaitEndTest : public ServerWaitTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(ServerWaitEndTest, AWaitThatEndsNamesTheWorkstationThatHeldIt)
{
    const QSet<qint64> sold = itemsSold(workstations[0]);
    holdFirstExport();
    Database second(server.dataPath());
    // A wait Halvane's own would end after two minutes, cut short for the test.
    second.execute(QStringLiteral("set lock_timeout = '200ms'"));
    QString failure;
    try {
        GetParam().take(second, QList<qint64>(sold.cbegin(), sold.cend()));
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.fault(), DatabaseFault::InUse);
        failure = error.description();
    }
    const QString holder =
        serverSessionName(workstationName(QFileInfo(workstations[0]).canonicalFilePath()));
    const QString login = server.rows(QStringLiteral("select current_user")).value(0);
    EXPECT_TRUE(
        failure.startsWith(QStringLiteral("Halvane waited its turn for %1 of the database "
                                          "server %2 for 2 minutes")
                               .arg(QLatin1String(GetParam().waitedFor), second.location())))
        << qPrintable(failure);
    EXPECT_TRUE(failure.contains(QStringLiteral("%1 all that time by %2 (login %3).")
                                     .arg(QLatin1String(GetParam().heldBy), holder, login)))
        << qPrintable(failure);
    EXPECT_TRUE(holder.endsWith(QStringLiteral("workstation-1"))) << qPrintable(holder);

    // The first workstation's export goes on and lands.
    EXPECT_TRUE(releaseFirstExport());
    EXPECT_EQ(exportStates(workstations[0]), QStringList{QStringLiteral("exported")});
}

INSTANTIATE_TEST_SUITE_P(
    Waits, ServerWaitEndTest,
    ::testing::Values(WaitCase{"table",
                               [](Database& second, const QList<qint64>&) {
                                   ImmediateWriteTransaction transaction(second);
                                   second.lockTables({QStringLiteral("inventory")});
                               },
                               "the table inventory", "the table was held"},
                      WaitCase{"rows",
                               [](Database& second, const QList<qint64>& items) {
                                   second.holdRows(QStringLiteral("inventory"), items);
                               },
                               "rows of the table inventory", "they were held"}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return info.param.name; });

} // namespace

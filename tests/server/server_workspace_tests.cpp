// halvane-workspace --kelvora-odbc on the tests' server, and the evening's
// routine on the workspace it makes: import, validate, export, undo.
#include "RunSupport.h"
#include "ServerDatabase.h"
#include "UndoAnsweringYes.h"

#include "data/Database.h"
#include "data/StagingStore.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

ProgramRun makeWorkspaceProgram(const QStringList& arguments)
{
    return runToEnd(QStringLiteral(HALVANE_WORKSPACE_PROGRAM), arguments, 60000);
}

const QString customers = QStringLiteral(
    "select c_number, c_name, c_phone, c_address, c_city, c_state, c_zip from customer order by 1");
const QString items = QStringLiteral(
    "select item_number, description, upc_number, inventory_onhand from inventory order by 1");

QStringList fileRows(const QString& file, const QString& sql)
{
    Database database(file);
    Statement query = database.prepare(sql).run();
    QStringList rows;
    while (query.next()) {
        QStringList columns;
        for (int column = 0; column < query.record().count(); ++column)
            columns << query.value(column).toString();
        rows << columns.join(QLatin1Char('|'));
    }
    return rows;
}

QStringList workspaceArguments(const QString& dir)
{
    return {dir, QStringLiteral("--today"), saleDay().toString(Qt::ISODate)};
}

} // namespace

TEST(ServerWorkspace, PutsTheDemosKelvoraOnAnEmptyServerDatabase)
{
    ServerDatabase server;
    ASSERT_FALSE(server.connectionString().isEmpty()) << qPrintable(server.error());
    QTemporaryDir dir;
    const QString onServer = dir.filePath(QStringLiteral("server"));
    const ProgramRun made =
        makeWorkspaceProgram(workspaceArguments(onServer)
                             << QStringLiteral("--kelvora-odbc") << server.connectionString());
    ASSERT_EQ(made.exitCode, 0) << qPrintable(made.err);

    // The same customers and items as the demo's torvex.mdb.
    const QString withFile = makeWorkspace(dir, QStringLiteral("file"));
    const QString torvex = withFile + QStringLiteral("/kelvora/torvex.mdb");
    EXPECT_EQ(server.rows(customers), fileRows(torvex, customers));
    EXPECT_EQ(server.rows(items), fileRows(torvex, items));
    EXPECT_FALSE(server.rows(customers).isEmpty());
    EXPECT_EQ(server.rows(QStringLiteral("select count(*) from item_tracking")),
              QStringList{QStringLiteral("0")});

    EXPECT_EQ(StagingStore(onServer + QStringLiteral("/brimwell.mdb")).getPath().PM_PATH,
              server.dataPath());
    EXPECT_FALSE(QFile::exists(onServer + QStringLiteral("/kelvora")));

    // A database that holds Kelvora's tables already is left as it is.
    const QString again = dir.filePath(QStringLiteral("again"));
    const ProgramRun refused = makeWorkspaceProgram(
        workspaceArguments(again) << QStringLiteral("--kelvora-odbc") << server.dataPath());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("already holds a table customer")))
        << qPrintable(refused.err);
    EXPECT_FALSE(QFile::exists(again + QStringLiteral("/brimwell.mdb")));
    EXPECT_EQ(server.rows(customers), fileRows(torvex, customers));
}

TEST(ServerWorkspace, RefusesAConnectionItCannotUseAndMakesNothing)
{
    ServerDatabase server;
    ASSERT_FALSE(server.connectionString().isEmpty()) << qPrintable(server.error());
    struct Case {
        const char* what;
        QString connection;
        const char* message;
    };
    const Case cases[] = {
        {"a password", server.connectionString() + QStringLiteral("PWD=s3cret;"),
         "--kelvora-odbc gives a password"},
        {"a braced password",
         QStringLiteral("odbc:") + server.connectionString() + QStringLiteral("password={s3;cret}"),
         "--kelvora-odbc gives a password"},
        {"SQL to run at each connection",
         server.connectionString() + QStringLiteral("ConnSettings={create table pwned(x int)}"),
         "--kelvora-odbc gives ConnSettings, SQL that the driver would run"},
        {"a library to load",
         server.with(QStringLiteral("Driver"), QStringLiteral("{/tmp/any.so}")),
         "--kelvora-odbc gives Driver={/tmp/any.so}, a library file"},
        {"nothing", QStringLiteral("odbc:"), "--kelvora-odbc takes an ODBC data source name"},
        {"an unknown data source", QStringLiteral("NoSuchKelvora"),
         "No ODBC data source or driver answers to odbc:DSN=NoSuchKelvora"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("ws"));
        const ProgramRun run = makeWorkspaceProgram(
            workspaceArguments(target) << QStringLiteral("--kelvora-odbc") << c.connection);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << qPrintable(run.err);
        EXPECT_FALSE(run.err.contains(QStringLiteral("s3"))) << qPrintable(run.err);
        EXPECT_FALSE(QFile::exists(target + QStringLiteral("/brimwell.mdb")));
    }
    EXPECT_EQ(server.rows(QStringLiteral("select count(*) from information_schema.tables where "
                                         "table_schema = 'public'")),
              QStringList{QStringLiteral("0")});
}

TEST(ServerWorkspace, TheEveningRoutineRunsAndIsUndoneOnTheServer)
{
    ServerDatabase server;
    ASSERT_FALSE(server.connectionString().isEmpty()) << qPrintable(server.error());
    QTemporaryDir dir;
    const QString ws = dir.filePath(QStringLiteral("ws"));
    ASSERT_EQ(makeWorkspaceProgram(workspaceArguments(ws)
                                   << QStringLiteral("--kelvora-odbc") << server.connectionString())
                  .exitCode,
              0);
    const QStringList onHandBefore = server.rows(items);

    const ProgramRun run = runInProcess(QStringList{QStringLiteral("--workspace"), ws}
                                        << saleDayArguments() << QStringLiteral("import")
                                        << QStringLiteral("inventory") << QStringLiteral("validate")
                                        << QStringLiteral("export"));
    EXPECT_EQ(run.exitCode, finishedNeedingAttention) << qPrintable(run.out);
    const QStringList exported = server.rows(QStringLiteral("select count(*) from item_tracking"));
    ASSERT_EQ(exported.size(), 1);
    EXPECT_GT(exported.first().toInt(), 0);
    EXPECT_TRUE(run.out.contains(
        QStringLiteral("Step 4 (export): %1 lines exported").arg(exported.first())))
        << qPrintable(run.out);
    EXPECT_NE(server.rows(items), onHandBefore);

    // The journal and the Export History name the server as its Data Path shows it.
    StagingStore staging(ws + QStringLiteral("/brimwell.mdb"));
    Statement journal =
        staging.database().prepare(QStringLiteral("select Kelvora_File from Export_Journal")).run();
    ASSERT_TRUE(journal.next());
    EXPECT_EQ(journal.value(0).toString(), server.dataPath().chopped(1)); // without the last ';'

    const ScriptedOperator op = undoLastExportAnsweringYes(staging);
    ASSERT_FALSE(op.boxes().isEmpty());
    EXPECT_TRUE(op.boxes().first().text.contains(
        QStringLiteral(" into ") + server.dataPath().chopped(1) + QStringLiteral(" ?")))
        << qPrintable(op.boxTexts().join(QLatin1Char('\n')));
    EXPECT_TRUE(op.boxTexts().last().startsWith(QStringLiteral("Undid ")))
        << qPrintable(op.boxTexts().join(QLatin1Char('\n')));
    EXPECT_EQ(server.rows(QStringLiteral("select count(*) from item_tracking")),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(server.rows(items), onHandBefore);
}

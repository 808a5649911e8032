// A Data Path that names an ODBC data source, in each form the administrator's guide lists,
// reaches the tests' server through a data source defined in an odbc.ini of
// the test's own: in Halvane's own connection, in halvane-workspace
// --kelvora-odbc and in halvane-run.
#include "RunSupport.h"
#include "ServerDatabase.h"

#include "data/Database.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

// Reads one value out of an ODBC connection string, whatever the case of the key: from "Server=db;
// Port = 5433;" the key port gives "5433". A key that is not there gives an empty string.
QString attribute(const QString& connection, const QString& key)
{
    // The key must follow the start or a semicolon, so Port is not found inside a longer name that
    // ends in it. It goes into the pattern unescaped and must therefore be a plain word.
    const QRegularExpression pattern(QStringLiteral("(?:^|;)\\s*%1\\s*=\\s*([^;]*)").arg(key),
                                     QRegularExpression::CaseInsensitiveOption);
    return pattern.match(connection).captured(1).trimmed();
}

// A data source "Kelvora" for the test's server database, written as the
// administrator's guide writes one, in an odbc.ini that ODBCINI names while the test runs.
class DataSourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(server.connectionString().isEmpty()) << qPrintable(server.error());
        const QString connection = server.connectionString();
        QFile odbcIni(dir.filePath(QStringLiteral("odbc.ini")));
        ASSERT_TRUE(odbcIni.open(QIODevice::WriteOnly));
        // The data source is filled from the connection string of the test's own server, so both
        // lead to the same database. Braces around the driver's name belong to connection string
        // syntax and are taken off for the file.
        odbcIni.write(QStringLiteral("[Kelvora]\n"
                                     "Driver = %1\n"
                                     "Servername = %2\n"
                                     "Port = %3\n"
                                     "Database = %4\n"
                                     "Username = %5\n")
                          .arg(attribute(connection, QStringLiteral("Driver"))
                                   .remove(QRegularExpression(QStringLiteral("[{}]"))),
                               attribute(connection, QStringLiteral("Server")),
                               attribute(connection, QStringLiteral("Port")),
                               attribute(connection, QStringLiteral("Database")),
                               attribute(connection, QStringLiteral("Uid")))
                          .toUtf8());
        // Closing writes out what is still buffered; a connection made earlier could read an
        // incomplete file.
        odbcIni.close();
        // Set before a test body runs, so its connections by data source name find this file, as
        // do programs it starts with the environment they inherit.
        qputenv("ODBCINI", QFile::encodeName(odbcIni.fileName()));
    }
    void TearDown() override { qputenv("ODBCINI", testsOdbcIni); }

    QString databaseName() const
    {
        return attribute(server.connectionString(), QStringLiteral("Database"));
    }
    QString user() const { return attribute(server.connectionString(), QStringLiteral("Uid")); }

    // Read while the fixture is being constructed, before SetUp points the variable elsewhere, so
    // TearDown has the earlier value to put back.
    const QByteArray testsOdbcIni = qgetenv("ODBCINI");
    ServerDatabase server;
    QTemporaryDir dir;
};

TEST_F(DataSourceTest, EachFormOfTheDataPathReachesTheServer)
{
    // The Data Path as an administrator would type it, the location Database then shows for it,
    // and the database the server says it is connected to.
    struct Case {
        QString dataPath;
        QString shown;
        QString database;
    };
    const QString own = databaseName();
    // A bare name gains DSN= in the location shown, with or without options after it: odbc:Kelvora
    // becomes odbc:DSN=Kelvora. A path that already has a DSN keeps its spelling, spacing and
    // order. The case with Database=kelvora needs a database of that name on the server. The last
    // case uses no data source at all.
    const Case cases[] = {
        {QStringLiteral("odbc:Kelvora"), QStringLiteral("odbc:DSN=Kelvora"), own},
        {QStringLiteral("odbc:DSN=Kelvora"), QStringLiteral("odbc:DSN=Kelvora"), own},
        {QStringLiteral("odbc:dsn = Kelvora"), QStringLiteral("odbc:dsn = Kelvora"), own},
        {QStringLiteral("odbc:DSN=Kelvora;UID=") + user(),
         QStringLiteral("odbc:DSN=Kelvora;UID=") + user(), own},
        {QStringLiteral("odbc:Kelvora;UID=") + user(),
         QStringLiteral("odbc:DSN=Kelvora;UID=") + user(), own},
        {QStringLiteral("odbc:UID=%1;DSN=Kelvora").arg(user()),
         QStringLiteral("odbc:UID=%1;DSN=Kelvora").arg(user()), own},
        // An option after the data source takes the place of the data source's own.
        {QStringLiteral("odbc:DSN=Kelvora;Database=kelvora"),
         QStringLiteral("odbc:DSN=Kelvora;Database=kelvora"), QStringLiteral("kelvora")},
        {server.dataPath(), server.dataPath().chopped(1), own},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.dataPath));
        // Caught inside the loop, so a form that cannot connect is reported and the remaining
        // forms are still tried.
        try {
            Database kelvora(c.dataPath);
            EXPECT_EQ(kelvora.location(), c.shown);
            // The server is asked, because the location is only text and would not show which
            // database the driver really opened.
            Statement name = kelvora.prepare(QStringLiteral("select current_database()")).run();
            ASSERT_TRUE(name.next());
            EXPECT_EQ(name.value(0).toString(), c.database);
        } catch (const Failure& failure) {
            ADD_FAILURE() << qPrintable(failure.description());
        }
    }
}

// The data source has a working user name of its own. If the UID after it were lost on the way,
// that user would log in and the constructor would succeed, so a refusal naming nobody shows that
// the option arrived, both with DSN= written out and with the bare name.
TEST_F(DataSourceTest, WhatFollowsTheDataSourceReachesTheDriver)
{
    for (const QString& dataPath : {QStringLiteral("odbc:DSN=Kelvora;UID=nobody"),
                                    QStringLiteral("odbc:Kelvora;UID=nobody")}) {
        SCOPED_TRACE(qPrintable(dataPath));
        try {
            Database kelvora(dataPath);
            ADD_FAILURE() << "the login nobody was not tried";
        } catch (const DatabaseError& failure) {
            EXPECT_EQ(failure.fault(), DatabaseFault::LoginRefused)
                << qPrintable(failure.description());
            EXPECT_TRUE(failure.description().contains(QStringLiteral("role \"nobody\"")))
                << qPrintable(failure.description());
        }
    }
}

// Goes through both programs as an operator would: one makes a workspace whose Kelvora is the data
// source, the other runs four steps in it, export being the last.
TEST_F(DataSourceTest, AWorkspaceMadeOnTheDataSourceExportsThroughIt)
{
    const QString ws = dir.filePath(QStringLiteral("ws"));
    // The workspace is made as of the sale day, the same day the run below is given.
    const ProgramRun made =
        runToEnd(QStringLiteral(HALVANE_WORKSPACE_PROGRAM),
                 {ws, QStringLiteral("--today"), saleDay().toString(Qt::ISODate),
                  QStringLiteral("--kelvora-odbc"), QStringLiteral("Kelvora")},
                 60000);
    ASSERT_EQ(made.exitCode, 0) << qPrintable(made.err);

    const ProgramRun exported =
        runProcess(QStringList{QStringLiteral("--workspace"), ws}
                   << saleDayArguments() << QStringLiteral("import") << QStringLiteral("inventory")
                   << QStringLiteral("validate") << QStringLiteral("export"));
    // The run is expected to end with lines left for the operator to see to, which does not stop
    // the others from being exported.
    EXPECT_EQ(exported.exitCode, finishedNeedingAttention) << qPrintable(exported.out);
    // Counted through the fixture's server rather than the data source, so rows written to some
    // other database would not be found.
    const QStringList tracking = server.rows(QStringLiteral("select count(*) from item_tracking"));
    ASSERT_EQ(tracking.size(), 1);
    // Without this, a run that exported nothing could agree with an empty table and pass the
    // comparison below.
    EXPECT_GT(tracking.first().toInt(), 0);
    // The program's own count must match the table: with 12 rows there, it has to say "Step 4
    // (export): 12 lines exported".
    EXPECT_TRUE(exported.out.contains(
        QStringLiteral("Step 4 (export): %1 lines exported").arg(tracking.first())))
        << qPrintable(exported.out);
}

} // namespace

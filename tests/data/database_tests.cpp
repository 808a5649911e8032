#include "FileFaults.h"
#include "HeldLock.h"
#include "core/Errors.h"
#include "data/Database.h"
#include "data/EngineFault.h"
#include "data/KelvoraStore.h"
#include "data/StagingStore.h"
#include "workspace/SchemaWriter.h"

#include <QDir>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSqlError>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

QString failureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const DatabaseError& error) {
        return error.description();
    }
    return QStringLiteral("<no failure>");
}

void writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class DatabaseTest : public ::testing::Test {
protected:
    // A new Kelvora database file in the folder.
    QString kelvoraFile()
    {
        const QString path = dir.filePath(QStringLiteral("torvex.mdb"));
        workspace::createKelvoraDatabase(path);
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(DatabaseTest, OpensBySQLiteHeaderWhateverTheName)
{
    const QString path = dir.filePath(QStringLiteral("torvex.mdb"));
    workspace::createKelvoraDatabase(path);
    Database db(path);
    db.execute(QStringLiteral("insert into customer (c_number, c_name) values (?, ?)"),
               {7, QStringLiteral("O'Neil's; drop table customer; --")});
    Statement query =
        db.prepare(QStringLiteral("select c_name from customer where c_number = ?")).run({7});
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toString(), QStringLiteral("O'Neil's; drop table customer; --"));
}

TEST_F(DatabaseTest, RefusesWhatItCannotOpenAndCreatesNothing)
{
    const QString missing = dir.filePath(QStringLiteral("brimwell.mdb"));
    EXPECT_TRUE(failureOf([&] { Database db(missing); }).contains(QStringLiteral("was not found")));
    EXPECT_FALSE(QFile::exists(missing));

    const QString text = dir.filePath(QStringLiteral("notes.mdb"));
    writeFile(text, "just some notes, not a database");
    EXPECT_TRUE(
        failureOf([&] { Database db(text); }).endsWith(QStringLiteral("is not a database file.")));

    const QString empty = dir.filePath(QStringLiteral("empty.mdb"));
    writeFile(empty, "");
    EXPECT_TRUE(
        failureOf([&] { Database db(empty); }).endsWith(QStringLiteral("is not a database file.")));
}

TEST_F(DatabaseTest, AccessFileIsRecognisedAndExplainedWhenNoDriverOpensIt)
{
    const QString path = dir.filePath(QStringLiteral("torvex.mdb"));
    QByteArray header(2048, '\0');
    header.replace(4, 15, "Standard Jet DB");
    writeFile(path, header);
    const QString message = failureOf([&] { Database db(path); });
    EXPECT_TRUE(message.contains(QStringLiteral("is a Microsoft Access database")))
        << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Convert the file to SQLite")));
}

TEST_F(DatabaseTest, EngineTextReachesTheCaller)
{
    const QString path = dir.filePath(QStringLiteral("torvex.mdb"));
    workspace::createKelvoraDatabase(path);
    Database db(path);
    const QString message =
        failureOf([&] { db.prepare(QStringLiteral("select * from nowhere")).run(); });
    EXPECT_TRUE(message.contains(QStringLiteral("no such table: nowhere")))
        << message.toStdString();
    EXPECT_TRUE(failureOf([&] {
                    db.requireColumns(QStringLiteral("Customer"), {QStringLiteral("C_PHONE")});
                }).startsWith(QStringLiteral("<no failure>")));
    EXPECT_TRUE(failureOf([&] {
                    db.requireColumns(QStringLiteral("customer"), {QStringLiteral("c_fax")});
                }).contains(QStringLiteral("The column c_fax is missing from the table customer")));
}

TEST_F(DatabaseTest, EveryConnectionOnASQLiteFileSyncsACommitAndItsFolderBeforeGoingOn)
{
    const QString staging = dir.filePath(QStringLiteral("brimwell.mdb"));
    Settings settings;
    settings.PM_PATH = dir.path();
    workspace::createStagingDatabase(staging, settings);
    kelvoraFile();
    struct Case {
        const char* connection;
        std::function<qint64()> synchronous;
    };
    const auto synchronousOf = [](Database& database) {
        Statement pragma =
            database.prepare(QStringLiteral("PRAGMA synchronous"), SqlFor::SqliteOnly).run();
        return pragma.next() ? pragma.value(0).toLongLong() : -1;
    };
    const Case cases[] = {
        {"the staging file, opened as at start-up",
         [&] { return synchronousOf(StagingStore(staging).database()); }},
        {"Kelvora's file, opened to validate or export",
         [&] { return synchronousOf(KelvoraStore(dir.path() + QLatin1Char('/')).database()); }},
        {"any other reading or writing",
         [&] {
             Database database(staging);
             return synchronousOf(database);
         }},
    };
    constexpr qint64 extra = 3; // the journal's removal synced to its folder too
    for (const Case& c : cases)
        EXPECT_EQ(c.synchronous(), extra) << c.connection;
}

TEST_F(DatabaseTest, TransactionRollsBackUnlessCommitted)
{
    const QString path = dir.filePath(QStringLiteral("torvex.mdb"));
    workspace::createKelvoraDatabase(path);
    Database db(path);
    {
        ImmediateWriteTransaction transaction(db);
        db.execute(QStringLiteral("insert into customer (c_number) values (1)"));
    }
    EXPECT_FALSE(db.prepare(QStringLiteral("select * from customer")).run().next());
    {
        ImmediateWriteTransaction transaction(db);
        db.execute(QStringLiteral("insert into customer (c_number) values (2)"));
        transaction.commit();
    }
    EXPECT_TRUE(
        db.prepare(QStringLiteral("select * from customer where c_number = ?")).run({2}).next());
}

TEST_F(DatabaseTest, RefusedCommitIsRolledBackAndTheConnectionGoesOn)
{
    const QString path = kelvoraFile();
    Database db(path);
    {
        ImmediateWriteTransaction transaction(db);
        db.execute(QStringLiteral("insert into customer (c_number) values (1)"));
        const halvane::testing::HeldLock reader(path, halvane::testing::HeldLock::Shared);
        EXPECT_EQ(
            failureOf([&] { transaction.commit(); }),
            QStringLiteral("The database file %1 is in use by another program; close it there "
                           "and try again")
                .arg(QDir::toNativeSeparators(path)));
    }
    EXPECT_FALSE(db.prepare(QStringLiteral("select * from customer")).run().next());
    // No transaction was left open: the next one begins and stores.
    BatchCommittedOnUnwind next(db);
    db.execute(QStringLiteral("insert into customer (c_number) values (2)"));
    next.finish();
    EXPECT_TRUE(
        db.prepare(QStringLiteral("select * from customer where c_number = ?")).run({2}).next());
}

TEST(AccessConnectionString, BracesThePathSoNoneOfItIsReadAsSyntax)
{
    struct Case {
        const char* path;
        const char* dbq;
    };
    const Case cases[] = {
        {"/data/torvex.mdb", "{/data/torvex.mdb}"},
        {"/data;DRIVER={SQL Server}/torvex.mdb", "{/data;DRIVER={SQL Server}}/torvex.mdb}"},
        {"/a}b/torvex.mdb", "{/a}}b/torvex.mdb}"},
        {"/a=b; c/torvex.mdb", "{/a=b; c/torvex.mdb}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(accessConnectionString(QString::fromUtf8(c.path)),
                  QStringLiteral("DRIVER={Microsoft Access Driver (*.mdb, *.accdb)};DBQ=") +
                      QString::fromUtf8(c.dbq) + QStringLiteral(";"))
            << c.path;
}

// How an action on a database ended: its fault and message.
struct Outcome {
    DatabaseFault fault;
    QString message;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* os)
{
    *os << "fault " << int(outcome.fault) << ": " << outcome.message.toStdString();
}

const Outcome noFailure{DatabaseFault::Other, QStringLiteral("<no failure>")};

class DatabaseFaultTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        file = dir.filePath(QStringLiteral("torvex.mdb"));
        workspace::createKelvoraDatabase(file);
        Database db(file);
        db.execute(QStringLiteral("insert into customer (c_number, c_name) values (1, 'A')"));
    }
    // How action ends on a connection of its own.
    Outcome outcomeOf(const std::function<void(Database&)>& action)
    {
        try {
            Database db(file);
            action(db);
        } catch (const DatabaseError& error) {
            return {error.fault(), error.description()};
        }
        return noFailure;
    }
    QString inUse() const
    {
        return "The database file " + file +
               " is in use by another program; close it there and try again";
    }
    QString malformed() const
    {
        return "The database file " + file +
               " is damaged (database disk image is malformed). Restore it from a backup, then try "
               "again.";
    }

    QString file;
};

TEST_F(DatabaseFaultTest, RowsAndNamesTheEngineRefusesKeepItsText)
{
    struct Case {
        const char* sql;
        DatabaseFault fault;
        const char* message;
    };
    const Case cases[] = {
        {"select * from nowhere", DatabaseFault::MissingTable, "no such table: nowhere"},
        {"select c_fax from customer", DatabaseFault::MissingColumn, "no such column: c_fax"},
        {"insert into customer (c_fax) values (1)", DatabaseFault::MissingColumn,
         "table customer has no column named c_fax"},
        {"insert into customer (c_number) values (1)", DatabaseFault::RefusedRow,
         "UNIQUE constraint failed: customer.c_number"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(outcomeOf([&](Database& db) { db.execute(QString::fromUtf8(c.sql)); }),
                  (Outcome{c.fault, QString::fromUtf8(c.message)}))
            << c.sql;
}

TEST_F(DatabaseFaultTest, FaultsOfTheFileNameIt)
{
    const auto readCustomers = [](Database& db) {
        db.execute(QStringLiteral("select * from customer"));
    };
    const auto writeReadOnly = [](Database& db) {
        db.execute(QStringLiteral("pragma query_only = 1"));
        db.execute(QStringLiteral("delete from customer"));
    };
    EXPECT_EQ(
        outcomeOf(writeReadOnly),
        (Outcome{DatabaseFault::ReadOnly,
                 "The database file " + file +
                     " cannot be written (attempt to write a readonly database). Allow writing "
                     "to the file and its folder, then try again."}));
    {
        HeldLock lock(file, HeldLock::Exclusive);
        EXPECT_EQ(outcomeOf(readCustomers), (Outcome{DatabaseFault::InUse, inUse()}));
    }
    cutShort(file);
    EXPECT_EQ(outcomeOf(readCustomers), (Outcome{DatabaseFault::Damaged, malformed()}));
}

TEST_F(DatabaseFaultTest, RequiredColumnsOfALockedOrCutShortFileAreNotCalledMissing)
{
    const auto requireTable = [](const char* table) {
        return [=](Database& db) {
            db.requireColumns(QString::fromLatin1(table), {QStringLiteral("c_number")});
        };
    };
    {
        HeldLock lock(file, HeldLock::Exclusive);
        EXPECT_EQ(outcomeOf(requireTable("customer")), (Outcome{DatabaseFault::InUse, inUse()}));
    }
    EXPECT_EQ(outcomeOf(requireTable("customers")),
              (Outcome{DatabaseFault::MissingTable,
                       "The table customers is missing from the database " + file + "."}));
    cutShort(file);
    EXPECT_EQ(outcomeOf(requireTable("customer")), (Outcome{DatabaseFault::Damaged, malformed()}));
}

TEST_F(DatabaseFaultTest, TransactionTakesTheWriteLockBeforeTheFirstWrite)
{
    HeldLock lock(file, HeldLock::Exclusive);
    EXPECT_EQ(outcomeOf([](Database& db) { ImmediateWriteTransaction transaction(db); }),
              (Outcome{DatabaseFault::InUse, inUse()}));
}

TEST_F(DatabaseFaultTest, IntegrityCheckRefusesADamagedPage)
{
    const auto check = [](Database& db) { db.requireIntact(); };
    EXPECT_EQ(outcomeOf(check), noFailure);
    damageTablePage(file, QStringLiteral("customer"));
    EXPECT_EQ(
        outcomeOf(check),
        (Outcome{DatabaseFault::Damaged,
                 "The database file " + file +
                     " is damaged (integrity check: On tree page 2 cell 0: Offset 61450 out of "
                     "range 4085..4092). Nothing was written to it; restore it from a backup, "
                     "then try again."}));
    // Reads elsewhere in the file do not notice the damage.
    EXPECT_EQ(outcomeOf([](Database& db) {
                  db.prepare(QStringLiteral("select * from inventory")).run();
              }),
              noFailure);
}

// Notes written in order, the last of them on a page of the file that cannot
// be read, as on a failing disk.
class DamagedRowsTest : public DatabaseFaultTest {
protected:
    void SetUp() override
    {
        DatabaseFaultTest::SetUp();
        {
            Database db(file);
            ImmediateWriteTransaction transaction(db);
            db.execute(QStringLiteral("create table notes (id integer primary key, note text)"));
            Statement add = db.prepare(QStringLiteral("insert into notes (note) values (?)"));
            for (int number = 1; number <= notes; ++number)
                add.run({QStringLiteral("Note %1").arg(number)});
            transaction.commit();
        }
        damageLastPage(file);
    }

    static constexpr int notes = 3000;
};

TEST_F(DamagedRowsTest, ARowTheEngineCannotReadFailsTheStatementInsteadOfEndingItsRows)
{
    qint64 read = 0;
    bool direct = false;
    EXPECT_EQ(outcomeOf([&](Database& db) {
                  direct = db.connection().driverName() == QLatin1String("QSQLITE");
                  Statement rows =
                      db.prepare(QStringLiteral("select note from notes order by id")).run();
                  while (rows.next())
                      ++read;
              }),
              (Outcome{DatabaseFault::Damaged, malformed()}));
    EXPECT_LT(read, notes);
    // Qt's own driver gives the rows before the damage, so that next() is what
    // meets it; through ODBC the driver meets it before the first row is given.
    if (direct) {
        EXPECT_GT(read, 0);
    }
}

// Read unchecked, rows the engine cannot read would pass for none: no staged
// lines to ask about before clearing, no matched item to export.
TEST_F(DamagedRowsTest, WhetherUnreadableRowsAreThereIsDamagedNotNo)
{
    EXPECT_EQ(
        outcomeOf([](Database& db) {
            db.prepare(QStringLiteral("select note from notes where id = ?")).run({notes}).next();
        }),
        (Outcome{DatabaseFault::Damaged, malformed()}));
}

TEST_F(DatabaseTest, AFullTemporaryFolderIsNamedWhenValidateItemsCannotWrite)
{
    const QString staging = dir.filePath(QStringLiteral("brimwell.mdb"));
    Settings settings;
    settings.PM_PATH = dir.path() + QLatin1Char('/');
    workspace::createStagingDatabase(staging, settings);
    {
        Database kelvora(kelvoraFile());
        Database lines(staging);
        ImmediateWriteTransaction kelvoraRows(kelvora);
        ImmediateWriteTransaction stagedLines(lines);
        for (int i = 1; i <= 2000; ++i) {
            const QString customer = QStringLiteral("Customer %1").arg(i);
            kelvora.execute(QStringLiteral("insert into customer (c_number, c_name) values (?, ?)"),
                            {i, customer});
            lines.execute(QStringLiteral("insert into Brimwell (C_Name, Quantity, C_Number, "
                                         "Item_Number) values (?, 1, 0, 0)"),
                          {customer});
        }
        kelvoraRows.commit();
        stagedLines.commit();
    }
    const QString temporary = dir.filePath(QStringLiteral("temporary"));
    ASSERT_TRUE(QDir().mkpath(temporary));

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SQLITE_TMPDIR"), temporary);
    child.setProcessEnvironment(environment);
    child.start(QStringLiteral(HALVANE_VALIDATE_WITH_FULL_TEMP), {staging, temporary});
    ASSERT_TRUE(child.waitForFinished(120000));
    if (child.exitCode() == 77)
        GTEST_SKIP() << "this system lets no process mount a small disk of its own";
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();

    const QByteArray output = child.readAllStandardOutput();
    const QJsonArray boxes = QJsonDocument::fromJson(output).array();
    ASSERT_FALSE(boxes.isEmpty()) << output.toStdString();
    const QJsonArray failure = boxes.last().toArray();
    EXPECT_EQ(failure.at(0).toString(), QStringLiteral("Error"));
    EXPECT_EQ(failure.at(1).toString().toStdString(),
              ("The database file " + QDir::toNativeSeparators(staging) +
               " could not be written (database or disk is full). Make sure its disk, and "
               "the temporary folder " +
               QDir::toNativeSeparators(temporary) +
               " where the database engine keeps its working files, have free space and can "
               "be written, then try again.")
                  .toStdString());
    Database lines(staging);
    EXPECT_FALSE(
        lines.prepare(QStringLiteral("select * from Brimwell where C_Number <> 0")).run().next());
}

TEST(AccessFaults, AreToldApartByWhatItsOdbcDriverSaysWithoutTheDriversNames)
{
    struct Case {
        const char* text;
        DatabaseFault fault;
    };
    const Case cases[] = {
        {"Could not use '(unknown)'; file already in use.", DatabaseFault::InUse},
        {"Cannot update. Database or object is read-only.", DatabaseFault::ReadOnly},
        {"Not enough space on disk.", DatabaseFault::CannotWrite},
        {"Unrecognized database format 'torvex.mdb'.", DatabaseFault::Damaged},
        {"The Microsoft Access database engine cannot find the input table or query 'x'.",
         DatabaseFault::MissingTable},
        {"Too few parameters. Expected 1.", DatabaseFault::MissingColumn},
        {"The changes you requested to the table were not successful because they would create "
         "duplicate values in the index.",
         DatabaseFault::RefusedRow},
        {"Syntax error in FROM clause.", DatabaseFault::Other},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QSqlError error(QStringLiteral("QODBC: Unable to execute statement"),
                              QStringLiteral("[Microsoft][ODBC Microsoft Access Driver] ") + text,
                              QSqlError::StatementError, QStringLiteral("-1305"));
        const DatabaseError failure =
            engineFailure(error, Engine::Access, QStringLiteral("torvex.mdb"));
        EXPECT_EQ(failure.fault(), c.fault) << c.text;
        EXPECT_FALSE(failure.description().contains(QLatin1String("[Microsoft]"))) << c.text;
        if (c.fault == DatabaseFault::Other) {
            EXPECT_EQ(failure.description(), text);
        }
    }
}

TEST(AccessFaults, AreToldApartByTheirCodesInAnyLanguageAndByWordsOnlyWhereNoCodeIsKnown)
{
    // As Qt's ODBC driver gives them: the driver's text with the SQLSTATE after
    // it, and Access's error number as the native code.
    struct Case {
        const char* text;
        const char* states;
        const char* nativeCode;
        DatabaseFault fault;
    };
    const Case cases[] = {
        {"Die Datei konnte nicht gesperrt werden.", "HY000", "-1102", DatabaseFault::InUse},
        {"Le moteur de base de données Microsoft Access ne peut pas ouvrir le fichier "
         "'(inconnu)'. Il est déjà ouvert en mode exclusif par un autre utilisateur.",
         "HY000", "-1032", DatabaseFault::InUse},
        {"Die Operation muss eine aktualisierbare Abfrage verwenden.", "HY000", "-3035",
         DatabaseFault::ReadOnly},
        {"Nicht erkanntes Datenbankformat 'torvex.mdb'.", "HY000", "-1206", DatabaseFault::Damaged},
        {"Das Microsoft Access-Datenbankmodul findet die Eingabetabelle oder -abfrage 'x' nicht.",
         "42S02", "-1305", DatabaseFault::MissingTable},
        {"Zu wenige Parameter. 1 erwartet.", "07002", "-3010", DatabaseFault::MissingColumn},
        {"Les modifications demandées n'ont pas abouti car elles créeraient des doublons.", "23000",
         "-1605", DatabaseFault::RefusedRow},
        // A record before the error, as the driver manager may add one.
        {"Die Datei wird bereits verwendet.", "01000;HY000", "0;-1102", DatabaseFault::InUse},
        // The code decides over words in a name the text quotes.
        {"The Microsoft Access database engine cannot find the input table or query "
         "'corrupt_lines'.",
         "42S02", "-1305", DatabaseFault::MissingTable},
        // Codes the tables do not know: the English words, where there are any.
        {"Not enough space on disk.", "HY000", "-1999", DatabaseFault::CannotWrite},
        {"Could not update; currently locked.", "", "", DatabaseFault::InUse},
        {"Syntaxfehler in der FROM-Klausel.", "42000", "-3506", DatabaseFault::Other},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        QString databaseText = QStringLiteral("[Microsoft][ODBC Microsoft Access Driver] ") + text;
        if (*c.states)
            databaseText += QStringLiteral(", ") + QString::fromLatin1(c.states);
        const QSqlError error(QStringLiteral("QODBC: Unable to execute statement"), databaseText,
                              QSqlError::StatementError, QString::fromLatin1(c.nativeCode));
        const DatabaseError failure =
            engineFailure(error, Engine::Access, QStringLiteral("torvex.mdb"));
        EXPECT_EQ(failure.fault(), c.fault) << c.text;
        if (c.fault == DatabaseFault::InUse) {
            EXPECT_EQ(failure.description().toStdString(),
                      "The database file torvex.mdb is in use by another program; close it there "
                      "and try again")
                << c.text;
        } else {
            // The engine's own text, without the driver's names or the SQLSTATEs.
            EXPECT_TRUE(failure.description().contains(text))
                << failure.description().toStdString();
            EXPECT_FALSE(failure.description().contains(QLatin1String("[Microsoft]"))) << c.text;
            if (*c.states) {
                EXPECT_FALSE(failure.description().contains(QLatin1String(c.states))) << c.text;
            }
        }
    }
}

#include "core/Errors.h"
#include "data/Database.h"
#include "HeldLock.h"
#include "workspace/SchemaWriter.h"

#include <QDir>

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvane;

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
    QSqlQuery query = db.query(QStringLiteral("select c_name from customer where c_number = ?"), {7});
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
    EXPECT_TRUE(failureOf([&] { Database db(text); }).endsWith(QStringLiteral("is not a database file.")));

    const QString empty = dir.filePath(QStringLiteral("empty.mdb"));
    writeFile(empty, "");
    EXPECT_TRUE(failureOf([&] { Database db(empty); }).endsWith(QStringLiteral("is not a database file.")));
}

TEST_F(DatabaseTest, AccessFileIsRecognisedAndExplainedWhenNoDriverOpensIt)
{
    const QString path = dir.filePath(QStringLiteral("torvex.mdb"));
    QByteArray header(2048, '\0');
    header.replace(4, 15, "Standard Jet DB");
    writeFile(path, header);
    const QString message = failureOf([&] { Database db(path); });
    EXPECT_TRUE(message.contains(QStringLiteral("is a Microsoft Access database"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("Convert the file to SQLite")));
}

TEST_F(DatabaseTest, EngineTextReachesTheCaller)
{
    const QString path = dir.filePath(QStringLiteral("torvex.mdb"));
    workspace::createKelvoraDatabase(path);
    Database db(path);
    const QString message = failureOf([&] { db.query(QStringLiteral("select * from nowhere")); });
    EXPECT_TRUE(message.contains(QStringLiteral("no such table: nowhere"))) << message.toStdString();
    EXPECT_TRUE(failureOf([&] { db.requireColumns(QStringLiteral("Customer"), {QStringLiteral("C_PHONE")}); })
                    .startsWith(QStringLiteral("<no failure>")));
    EXPECT_TRUE(failureOf([&] { db.requireColumns(QStringLiteral("customer"), {QStringLiteral("c_fax")}); })
                    .contains(QStringLiteral("The column c_fax is missing from the table customer")));
}

TEST_F(DatabaseTest, TransactionRollsBackUnlessCommitted)
{
    const QString path = dir.filePath(QStringLiteral("torvex.mdb"));
    workspace::createKelvoraDatabase(path);
    Database db(path);
    {
        Transaction transaction(db);
        db.execute(QStringLiteral("insert into customer (c_number) values (1)"));
    }
    EXPECT_FALSE(db.hasRows(QStringLiteral("select * from customer")));
    {
        Transaction transaction(db);
        db.execute(QStringLiteral("insert into customer (c_number) values (2)"));
        transaction.commit();
    }
    EXPECT_TRUE(db.hasRows(QStringLiteral("select * from customer where c_number = ?"), {2}));
}

TEST_F(DatabaseTest, RefusedCommitIsRolledBackAndTheConnectionGoesOn)
{
    const QString path = kelvoraFile();
    Database db(path);
    {
        Transaction transaction(db);
        db.execute(QStringLiteral("insert into customer (c_number) values (1)"));
        const halvane::testing::HeldLock reader(path, halvane::testing::HeldLock::Shared);
        EXPECT_EQ(failureOf([&] { transaction.commit(); }),
                  QStringLiteral("The database file %1 could not save the changes (database is locked). "
                                 "Another program is using the file; close it there and try again.")
                      .arg(QDir::toNativeSeparators(path)));
    }
    EXPECT_FALSE(db.hasRows(QStringLiteral("select * from customer")));
    // No transaction was left open: the next one begins and stores.
    KeepingTransaction next(db);
    db.execute(QStringLiteral("insert into customer (c_number) values (2)"));
    next.finish();
    EXPECT_TRUE(db.hasRows(QStringLiteral("select * from customer where c_number = ?"), {2}));
}

#include "AccessSql.h"
#include "data/Dialect.h"
#include "data/HiddenKey.h"
#include "data/JournalSchema.h"
#include "data/MatchTable.h"

#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;

TEST(AccessSqlCheck, TellsWhatAccessWouldRefuse)
{
    struct Case {
        const char* sql;
        const char* problem; // empty: Access takes it
    };
    const Case cases[] = {
        {"select a, b from t inner join u on u.id = t.id where a = ? and b is null order by a", ""},
        {"insert into t (a, b) values (?, 'x || y; limit 1 :name')", ""},
        {"select @@IDENTITY", ""},
        {"create table t (id COUNTER PRIMARY KEY, a TEXT(50) NOT NULL, b DOUBLE, UNIQUE (a))", ""},
        {"select a from t where a = :a", "a parameter other than '?'"},
        {"select a from t where a = ?1", "a parameter other than '?'"},
        {"select a from t order by a desc limit 1", "LIMIT or OFFSET"},
        {"create table if not exists t (a TEXT)", "IF [NOT] EXISTS"},
        {"select a || b from t", "'||'"},
        {"pragma quick_check", "SQLite-only statement"},
        {"select name from sqlite_master", "SQLite-only statement"},
        {"delete from t where rowid = ?", "SQLite-only statement"},
        {"select coalesce(a, '') from t", "SQLite-only function"},
        {"BEGIN IMMEDIATE", "SQLite's BEGIN"},
        {"select a from t join u on u.id = t.id", "a join without INNER"},
        {"select a is ? from t", "IS with a value"},
        {"create table t (id INTEGER PRIMARY KEY, a TEXT)", "the hidden key id is INTEGER"},
        {"create table t (a TEXT, b)", "the column b has a type Access does not know"},
        {"alter table t add column c BLOB", "the column c has a type Access does not know"},
    };
    for (const Case& c : cases) {
        const QStringList problems = accessSqlProblems(QString::fromUtf8(c.sql));
        if (*c.problem == '\0')
            EXPECT_TRUE(problems.isEmpty()) << c.sql << ": " << problems.join("; ").toStdString();
        else
            EXPECT_TRUE(problems.join("; ").contains(QString::fromUtf8(c.problem)))
                << c.sql << ": " << problems.join("; ").toStdString();
    }
}

TEST(AccessSqlCheck, SchemaChangesHaveAnAccessFormAccessTakes)
{
    QList<EngineStatement> statements{matchTableCreation()};
    for (const SchemaObject& object : journalObjects())
        statements << object.creation;
    for (const EngineStatement& statement : statements) {
        EXPECT_EQ(accessSqlProblems(statement.access).join("; "), QString())
            << statement.access.toStdString();
        // The SQLite form keys the table by SQLite's rowid, which Access lacks.
        EXPECT_FALSE(accessSqlProblems(statement.sqlite).isEmpty())
            << statement.sqlite.toStdString();
    }
    EXPECT_EQ(accessSqlProblems(accessDialect().hiddenKeyAddition(QStringLiteral("QB_Customers")))
                  .join("; "),
              QString());
    EXPECT_EQ(accessDialect().hiddenKeyAddition(QStringLiteral("QB_Customers")),
              QStringLiteral("alter table [QB_Customers] add column id COUNTER constraint "
                             "[halvane_key_QB_Customers] unique"));
}

// The statements only one engine takes: the Access dialect's are ones Access
// takes, the SQLite dialect's ones it would refuse.
TEST(AccessSqlCheck, EachDialectsOwnStatementsAreForItsEngine)
{
    const auto ownStatements = [](const Dialect& dialect) {
        QStringList statements = dialect.connectionSetup() << dialect.insertedKeyQuery();
        for (const std::optional<QString>& statement :
             {dialect.sessionNaming(), dialect.integrityCheck(), dialect.lockingBegin(),
              dialect.tableHolders(), dialect.valueIndexQuery()}) {
            if (statement)
                statements << *statement;
        }
        return statements;
    };
    const QStringList access = ownStatements(accessDialect());
    for (const QString& statement : access)
        EXPECT_EQ(accessSqlProblems(statement).join("; "), QString()) << statement.toStdString();
    const QStringList sqlite = ownStatements(sqliteDialect());
    for (const QString& statement : sqlite)
        EXPECT_FALSE(accessSqlProblems(statement).isEmpty()) << statement.toStdString();
}

#include "data/Database.h"
#include "data/Dialect.h"

namespace halvane {

namespace {

// A database server reached through ODBC: SQL Server at an office, PostgreSQL
// in the tests. They take the SQL the program shares alike; only the query for
// an inserted row's key and the statement that locks a table differ.
class ServerDialect final : public Dialect {
public:
    ServerDialect(QString insertedKeyQuery, QString serializable, QString tableLock)
        : m_insertedKeyQuery(std::move(insertedKeyQuery)), m_serializable(std::move(serializable)),
          m_tableLock(std::move(tableLock))
    {
    }

    Engine engine() const override { return Engine::Server; }

    Statement prepare(Database& database, const QString& sql) const override
    {
        return database.prepare(sql);
    }
    // Halvane keeps no staging tables on a server; its own tables there are
    // made by the server's set-up.
    const QString& formOf(const EngineStatement& statement) const override
    {
        return statement.access;
    }

    // Several workstations write at once. Serializable: what a transaction
    // checks before it writes (a row still as the export left it, a number
    // not in use) holds at its commit, or the server stops it as a conflict,
    // to be tried again. Set for the session, as a statement inside the
    // transaction may run in a savepoint of the driver's.
    std::optional<QString> connectionSetup() const override { return m_serializable; }
    QVariant boundValue(const QVariant& value) const override { return value; }
    // PostgreSQL refuses a parameter of no type; any type tells null.
    QString boundIsNull() const override
    {
        return QStringLiteral("cast(? as varchar(255)) is null");
    }

    // Never asked: the hidden key is the staging tables', which are never on a server.
    QString hiddenKeyDefinition() const override { return {}; }
    bool keyIsRowNumber() const override { return false; }
    QString hiddenKeyAddition(const QString&) const override { return {}; }
    QString insertedKeyQuery() const override { return m_insertedKeyQuery; }

    // The server keeps its own files sound; a transaction it cannot finish is
    // rolled back whole.
    std::optional<QString> integrityCheck() const override { return std::nullopt; }
    // The server locks the rows a statement writes, until the commit.
    std::optional<QString> lockingBegin() const override { return std::nullopt; }
    std::optional<QString> tableLock(const QString& table) const override
    {
        return m_tableLock.arg(table);
    }

    bool writesFoundNumbersAtOnce() const override { return false; }
    bool indexesStagedLines() const override { return false; }
    std::optional<QString> valueIndexQuery() const override { return std::nullopt; }

private:
    QString m_insertedKeyQuery;
    QString m_serializable;
    QString m_tableLock;
};

} // namespace

const Dialect& serverDialect(QSqlDriver::DbmsType server)
{
    // Asked only after an insert into a table with an identity column:
    // PostgreSQL's lastval() is then that column's value; SQL Server's
    // @@IDENTITY is the session's, as Access's is.
    // A table lock that lets readers in and keeps every other writer out:
    // PostgreSQL's SHARE ROW EXCLUSIVE is the weakest mode that excludes
    // itself, and comes before the transaction's first read, which fixes its
    // view of the data; SQL Server's update lock on the whole table, held to
    // the end.
    // SQL Server's isolation statement sets the session's.
    static const ServerDialect postgresql(
        QStringLiteral("select lastval()"),
        QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL SERIALIZABLE"),
        QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE"));
    static const ServerDialect sqlServer(
        QStringLiteral("select @@IDENTITY"),
        QStringLiteral("SET TRANSACTION ISOLATION LEVEL SERIALIZABLE"),
        QStringLiteral("select count(*) from %1 with (tablock, updlock, holdlock)"));
    return server == QSqlDriver::PostgreSQL ? postgresql : sqlServer;
}

} // namespace halvane

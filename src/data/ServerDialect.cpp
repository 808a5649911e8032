#include "data/Database.h"
#include "data/Dialect.h"

#include <algorithm>

namespace halvane {

namespace {

// The statements in which the servers differ.
struct ServerStatements {
    // Its arguments the table, the columns, the values and the key column.
    QString keyGivingInsert;
    // Its arguments the table, the columns, the rows of values, the key
    // column and the columns as what it gives back names them, each after
    // insertedPrefix.
    QString rowsGivingInsert;
    QString insertedPrefix;
    QStringList connectionSetup;
    std::optional<QString> sessionNaming;
    QString tableLock;
    QString tableHolders;
    std::optional<QString> keyedLookups;
    // Its argument the columns.
    std::optional<QString> updateGiving;
    // Its argument a column's type: the list bound for that column.
    std::optional<QString> boundListOf;
    std::optional<QString> rowsHold;
    QString rowsRelease;
    std::optional<QString> rowsHolders;
};

// A database server reached through ODBC: SQL Server at an office, PostgreSQL
// in the tests. They take the SQL the program shares alike; only the insert
// that gives its rows' keys, the session's set-up and a table's locks differ.
class ServerDialect final : public Dialect {
public:
    explicit ServerDialect(ServerStatements statements) : m_statements(std::move(statements)) {}

    Engine engine() const override { return Engine::Server; }

    // Halvane keeps no staging tables on a server; its own tables there are
    // made by the server's set-up.
    const QString& formOf(const EngineStatement& statement) const override
    {
        return statement.access;
    }

    // Several workstations write at once. Serializable: what a transaction
    // checks before it writes (a row still as the export left it, a number
    // not in use) holds at its commit, or the server stops it as a conflict,
    // to be tried again. Halvane's own limits on waiting for another's locks
    // and on one statement's run, in place of any the server sets (a time
    // limit shorter than another workstation's export would fail a
    // workstation waiting its turn). Set for the session, as a statement
    // inside the transaction may run in a savepoint of the driver's.
    QStringList connectionSetup() const override { return m_statements.connectionSetup; }
    std::optional<QString> sessionNaming() const override { return m_statements.sessionNaming; }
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
    // Never asked: an insert gives its keys itself.
    QString insertedKeyQuery() const override { return {}; }
    // Each statement is a round trip and, through psqlODBC, a savepoint of
    // its own. SQL Server takes up to 2,100 parameters and 1,000 rows of
    // values a statement.
    int rowsPerInsert(int columns) const override
    {
        return std::clamp(2000 / std::max(columns, 1), 1, 1000);
    }
    std::optional<QString> keyGivingInsert(const QString& table, const QString& columns,
                                           const QString& values,
                                           const QString& keyColumn) const override
    {
        return m_statements.keyGivingInsert.arg(table, columns, values, keyColumn);
    }
    std::optional<QString> rowsGivingInsert(const QString& table, const QStringList& columns,
                                            const QString& rows,
                                            const QString& keyColumn) const override
    {
        QStringList inserted;
        for (const QString& column : columns)
            inserted << m_statements.insertedPrefix + column;
        return m_statements.rowsGivingInsert.arg(table, columns.join(u", "), rows, keyColumn,
                                                 inserted.join(u", "));
    }

    // The server keeps its own files sound; a transaction it cannot finish is
    // rolled back whole.
    std::optional<QString> integrityCheck() const override { return std::nullopt; }
    // The server locks the rows a statement writes, until the commit.
    std::optional<QString> lockingBegin() const override { return std::nullopt; }
    std::optional<QString> tableLock(const QString& table) const override
    {
        return m_statements.tableLock.arg(table);
    }
    std::optional<QString> tableHolders() const override { return m_statements.tableHolders; }
    std::optional<QString> keyedLookups() const override { return m_statements.keyedLookups; }
    std::optional<QString> updateGiving(const QString& columns) const override
    {
        if (!m_statements.updateGiving)
            return std::nullopt;
        return m_statements.updateGiving->arg(columns);
    }
    std::optional<QString> rowsOfLists(const QStringList& types) const override
    {
        if (!m_statements.boundListOf)
            return std::nullopt;
        QStringList lists;
        for (const QString& type : types)
            lists << m_statements.boundListOf->arg(type);
        return QStringLiteral("unnest(%1)").arg(lists.join(u", "));
    }
    // PostgreSQL's text of an array, each element quoted, read back as the
    // column's type; a number as precise as it is held.
    QVariant boundList(const QVariantList& values) const override
    {
        QStringList elements;
        for (const QVariant& value : values) {
            if (value.isNull()) {
                elements << QStringLiteral("NULL");
                continue;
            }
            QString text =
                value.typeId() == QMetaType::Double
                    ? QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest)
                    : value.toString();
            text.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
            elements << u'"' + text + u'"';
        }
        return QString(u'{' + elements.join(u',') + u'}');
    }
    std::optional<QString> rowsHold() const override { return m_statements.rowsHold; }
    QString rowsRelease() const override { return m_statements.rowsRelease; }
    std::optional<QString> rowsHolders() const override { return m_statements.rowsHolders; }

    bool writesFoundNumbersAtOnce() const override { return false; }
    bool indexesStagedLines() const override { return false; }
    std::optional<QString> valueIndexQuery() const override { return std::nullopt; }

private:
    ServerStatements m_statements;
};

} // namespace

const Dialect& serverDialect(QSqlDriver::DbmsType server)
{
    // An insert gives its own rows' keys: lastval() and @@IDENTITY answer
    // the last key the session was given anywhere, another table's where a
    // trigger on the table inserts elsewhere. SQL Server refuses OUTPUT
    // without INTO on a table with a trigger, so its keys go through a table
    // variable, the row counts of the batch's other statements held back.
    // A table lock that lets readers in and keeps every other writer out:
    // PostgreSQL's SHARE ROW EXCLUSIVE is the weakest mode that excludes
    // itself, and comes before the transaction's first read, which fixes its
    // view of the data; SQL Server's update lock on the whole table, held to
    // the end.
    // Rows an export changes are held, on PostgreSQL, by advisory locks of
    // the session, taken before its transaction begins: a serializable
    // transaction that waited for a row lock would see the holder's commit
    // as a conflict, and one that begins once the holder let go sees it
    // committed. Their class is the table's name hashed, in the form that
    // takes two 32-bit numbers, apart from any of another program's; each
    // taken as the ordered keys come. SQL Server locks the table.
    // PostgreSQL's serializable transaction holds as read what it scanned: a
    // whole table scanned, a page of rows looked up several to the page. An
    // export holding its rows looks them up by key and reads its on-hand
    // values from its own updates, so that exports of other items do not
    // meet; an update of many items a statement joins their list to the
    // table a row at a time, never merging it with the whole index or
    // reading pages of rows, so that it holds as read what updates of one
    // item each would. Its list is an array bound as its text.
    // SQL Server's OUTPUT without INTO is refused on a table with a
    // trigger: it reads them as it did.
    // SQL Server's isolation statement sets the session's.
    // PostgreSQL names a session by its application_name, which any login may
    // read of another's; SQL Server records the client's computer itself. The
    // holders of a table lock are those of a mode that keeps the dialect's own
    // lock out: readers do not (SQL Server's list needs VIEW SERVER STATE).
    static const ServerDialect postgresql(ServerStatements{
        QStringLiteral("insert into %1 (%2) values (%3) returning %4"),
        QStringLiteral("insert into %1 (%2) values %3 returning %4, %5"),
        QString(),
        {QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL SERIALIZABLE"),
         QStringLiteral("SET lock_timeout = '%1min'").arg(serverLockWaitMinutes),
         QStringLiteral("SET statement_timeout = '%1min'").arg(serverStatementLimitMinutes)},
        QStringLiteral("select set_config('application_name', ?, false)"),
        QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE"),
        QStringLiteral("select distinct a.application_name, a.usename from pg_locks l join "
                       "pg_stat_activity a on a.pid = l.pid where l.locktype = 'relation' and "
                       "l.granted and l.database = (select oid from pg_database where datname = "
                       "current_database()) and l.relation = to_regclass(cast(? as text)) and "
                       "l.pid <> pg_backend_pid() and l.mode not in ('AccessShareLock', "
                       "'RowShareLock') order by 1, 2"),
        QStringLiteral("select set_config('enable_seqscan', 'off', true), "
                       "set_config('enable_bitmapscan', 'off', true), "
                       "set_config('enable_hashjoin', 'off', true), "
                       "set_config('enable_mergejoin', 'off', true)"),
        QStringLiteral(" returning %1"),
        QStringLiteral("cast(? as %1[])"),
        QStringLiteral("select pg_advisory_lock(hashtext(cast(? as text)), h.k) from (select "
                       "u.k from unnest(cast(array[%1] as integer[])) as u(k) order by u.k) h"),
        QStringLiteral("select pg_advisory_unlock_all()"),
        QStringLiteral("select distinct a.application_name, a.usename from pg_locks l join "
                       "pg_stat_activity a on a.pid = l.pid where l.locktype = 'advisory' and "
                       "l.granted and l.database = (select oid from pg_database where datname = "
                       "current_database()) and l.classid = cast(hashtext(cast(? as text)) as "
                       "oid) and l.pid <> pg_backend_pid() order by 1, 2")});
    static const ServerDialect sqlServer(ServerStatements{
        QStringLiteral("set nocount on; declare @keys table (k bigint); insert into %1 (%2) "
                       "output inserted.%4 into @keys values (%3); set nocount off; "
                       "select k from @keys"),
        // The keys' table takes its columns' types from the table itself, so
        // that the values come back as stored; made afresh, as a batch whose
        // rows were read need not have run its last statement.
        QStringLiteral("set nocount on; if object_id('tempdb..#halvane_keys') is not null drop "
                       "table #halvane_keys; select top 0 cast(%4 as bigint) as halvane_key, %2 "
                       "into #halvane_keys from %1; insert into %1 (%2) output inserted.%4, %5 "
                       "into #halvane_keys values %3; set nocount off; select * from "
                       "#halvane_keys"),
        QStringLiteral("inserted."),
        {QStringLiteral("SET TRANSACTION ISOLATION LEVEL SERIALIZABLE"),
         QStringLiteral("SET LOCK_TIMEOUT %1").arg(serverLockWaitMinutes * 60 * 1000)},
        std::nullopt,
        QStringLiteral("select count(*) from %1 with (tablock, updlock, holdlock)"),
        QStringLiteral("select distinct s.host_name, s.login_name from sys.dm_tran_locks l join "
                       "sys.dm_exec_sessions s on s.session_id = l.request_session_id where "
                       "l.resource_type = 'OBJECT' and l.resource_database_id = db_id() and "
                       "l.resource_associated_entity_id = object_id(?) and l.request_status = "
                       "'GRANT' and l.request_session_id <> @@SPID and l.request_mode not in "
                       "('IS', 'S', 'Sch-S') order by 1, 2"),
        std::nullopt,
        std::nullopt,
        std::nullopt,
        std::nullopt,
        QString(),
        std::nullopt});
    return server == QSqlDriver::PostgreSQL ? postgresql : sqlServer;
}

} // namespace halvane

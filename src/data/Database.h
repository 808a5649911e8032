#pragma once

#include "core/Errors.h"
#include "data/Dialect.h"
#include "data/Statement.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

namespace halvane {

// The SQL a statement is written in, and so the engines it may go to.
enum class SqlFor {
    // The SQL the program shares, which every engine takes.
    AnyEngine,
    // SQL only SQLite accepts (its PRAGMAs and schema tables): refused on any
    // other engine, so that none of it reaches an Access file.
    SqliteOnly,
    // One of the database's dialect's own statements, in its engine's SQL.
    ThisEngine,
};

// One open database: a file, or a database on a server. A file's engine is
// chosen by what the file is, never by its name: SQLite by its header, Access
// (Jet/ACE) through ODBC where the system has an Access driver. A location
// that names a server ("odbc:...", see ServerLocation.h) is opened through
// ODBC. What differs between the engines is asked of the database's dialect.
// Every value reaches SQL as a bound parameter.
// Every failure throws DatabaseError, classified (see engineFailure).
class Database {
public:
    explicit Database(const QString& location);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The file's path, or the server's Data Path as messages show it.
    const QString& location() const { return m_location; }
    Engine engine() const { return m_dialect->engine(); }
    const Dialect& dialect() const { return *m_dialect; }
    QSqlDatabase connection() const;

    // The statement sql, written in the SQL that text names, to be run()
    // with its values (once, as in prepare(sql).run(values), or once per row)
    // and its rows read.
    Statement prepare(const QString& sql, SqlFor text = SqlFor::AnyEngine);
    // Runs sql once with values bound in order.
    void execute(const QString& sql, const QVariantList& values = {},
                 SqlFor text = SqlFor::AnyEngine);
    // An insert of one row into table, a parameter for each of columns, whose
    // run() gives back the key of the row it added (Statement::insertedRowKey).
    Statement prepareInsert(const QString& table, const QStringList& columns);
    // Inserts rows, each a value for each of columns, as few statements as
    // the engine takes them in.
    void insertRows(const QString& table, const QStringList& columns,
                    const QList<QVariantList>& rows);
    // The row at a position, a value for each column.
    using RowAt = std::function<QVariantList(qsizetype)>;
    // Inserts count rows, each rowAt its position, handing keyOf each row's
    // position and the key it got (as Statement::insertedRowKey gives it):
    // many rows a statement where the engine gives their keys back, a row a
    // statement elsewhere.
    void insertRowsGivingKeys(const QString& table, const QStringList& columns, qsizetype count,
                              const RowAt& rowAt,
                              const std::function<void(qsizetype, const QVariant&)>& keyOf);
    // The number a "select count(*) ..." statement gives.
    qint64 count(const QString& sql, const QVariantList& values = {});

    // The column that holds the keys of a table's inserted rows
    // (Statement::insertedRowKey), as written into statements: SQLite's
    // rowid, by the name of the column that stands for it where the table has
    // one; elsewhere the column the engine numbers (Access's AutoNumber, a
    // server's identity column), else the table's primary key where that is a
    // single column, whose value the insert gives; empty where it has neither.
    QString rowKeyColumn(const QString& table);

    // The columns of a table or view, or nothing when the file has none of
    // that name; fails with the engine's fault when the file cannot be read.
    std::optional<QSqlRecord> columnsOf(const QString& table);

    // Fails with a message naming the file when the table or a column is absent,
    // and with the engine's fault when the file cannot be read.
    void requireColumns(const QString& table, const QStringList& columns);

    // Refuses a file the engine finds damaged, naming it; a file whose engine
    // has no check a connection can run passes.
    void requireIntact();

    void begin();
    // A transaction that takes the write lock at once, so that another
    // program's lock fails it before anything is written; an ordinary one
    // where the engine locks as it writes.
    void beginImmediate();
    // In a transaction, before it reads: keeps other writers out of tables
    // until it ends, so that what it reads of them holds. Every transaction
    // locks in the same order, whatever the caller's, so that no two wait for
    // each other. Nothing where the transaction holds the whole file. On a
    // server it waits its turn as long as serverLockWaitMinutes, and then
    // fails naming who held the table.
    void lockTables(QStringList tables);
    // Outside a transaction, so that the one begun next sees what those who
    // held them before committed: keeps the rows of table whose keys are
    // given from every other connection holding them, until releaseRows,
    // across transactions; taken in key order, so that no two wait for each
    // other. False, holding nothing, where the engine has no such lock, and
    // lockTables keeps the table instead. On a server it waits its turn as
    // long as serverLockWaitMinutes, and then fails naming who held them.
    bool holdRows(const QString& table, QList<qint64> keys);
    // Lets go of every row holdRows held.
    void releaseRows();
    // In a transaction on rows holdRows held: has the engine find rows by
    // their keys, so that the transaction meets no other that changes other
    // rows of the same tables. Nothing where the engine needs nothing.
    void lookUpByKeys();
    // Runs sql, in which %1 stands for a list of parameters, with the values
    // before, then some of values, a few hundred at a time; each statement,
    // just run, handed to read.
    void runOverList(const QString& sql, const QVariantList& before, const QVariantList& values,
                     SqlFor text, const std::function<void(Statement&)>& read);
    // A refused commit is rolled back, so the connection stays usable, and
    // fails naming the file.
    void commit();
    void rollback();

private:
    friend class Statement;
    // The key of the row that insert, just run, added.
    QVariant insertedRowKey(Statement& insert);
    // A table's key column, unescaped, and whether the engine numbers it.
    struct RowKey {
        QString column;
        bool numberedByEngine = false;
    };
    RowKey rowKey(const QString& table);
    // Runs, over count rows, the inserts insertOf writes around rows of
    // values (in text's SQL), as many rows a statement as the engine takes;
    // each, just run, handed to ran with its rows and the first's position.
    void insertInBatches(
        const QStringList& columns, qsizetype count, const RowAt& rowAt, SqlFor text,
        const std::function<QString(const QString&)>& insertOf,
        const std::function<void(Statement&, const QList<QVariantList>&, qsizetype)>& ran);
    // The key the engine gave the row last inserted, by the dialect's query.
    QVariant lastInsertedKey();
    void openFile(const QString& filePath);
    void openServer(const QString& dataPath);
    // Runs the dialect's setup on the new connection; fails closing it.
    void setUpConnection(QSqlDatabase& db);
    // The failure for a lock on table (escaped as the lock statement wrote it)
    // that others held for longer than a workstation waits its turn, naming them.
    DatabaseError heldTableFailure(const QString& table, const QString& escaped);
    // Who holds what held names, by the dialect's query, for a failed wait.
    QString holdersNamed(const std::optional<QString>& query, const QString& held);
    // Closes a connection that failed to open or to be set up.
    void discardConnection(QSqlDatabase& db);
    DatabaseError failure(const QSqlError& error) const;

    QString m_location;
    QString m_connectionName;
    const Dialect* m_dialect = &sqliteDialect();
    // A transaction begun with SQLite's own statement is ended with SQLite's own.
    bool m_sqliteTransaction = false;
    // Asks the engine for the last inserted row's key where the driver cannot
    // tell it; prepared once, as it runs after every journalled row.
    std::optional<Statement> m_insertedKeyQuery;
    // Each table's row key, as rowKey found it.
    QHash<QString, RowKey> m_rowKeys;
};

// The ODBC connection string that opens the Access file at filePath, the
// path braced as ODBC requires so that no character of it is read as syntax.
QString accessConnectionString(const QString& filePath);

// Begins holding the write lock (beginImmediate), so that another program's
// lock fails it before anything is written; rolls back unless committed.
class ImmediateWriteTransaction {
public:
    explicit ImmediateWriteTransaction(Database& database);
    ~ImmediateWriteTransaction();
    ImmediateWriteTransaction(const ImmediateWriteTransaction&) = delete;
    ImmediateWriteTransaction& operator=(const ImmediateWriteTransaction&) = delete;
    void commit();

private:
    Database& m_database;
    bool m_open = true;
};

// Rows of a table held (Database::holdRows) for as long as it lives.
class HeldRows {
public:
    HeldRows(Database& database, const QString& table, const QList<qint64>& keys);
    ~HeldRows();
    HeldRows(const HeldRows&) = delete;
    HeldRows& operator=(const HeldRows&) = delete;
    // False where the engine has no lock of rows, and the table is to be locked.
    bool held() const { return m_held; }

private:
    Database& m_database;
    bool m_held;
};

// Batches the writes of one command on the staging file: begins without the
// write lock (begin), and commits on finish() and when destroyed, also while
// a failure unwinds, so that what was written before a failure stays
// written, as if each row had been stored on its own.
// A refused commit stores none of the batch and leaves no transaction open.
class BatchCommittedOnUnwind {
public:
    explicit BatchCommittedOnUnwind(Database& database);
    ~BatchCommittedOnUnwind();
    BatchCommittedOnUnwind(const BatchCommittedOnUnwind&) = delete;
    BatchCommittedOnUnwind& operator=(const BatchCommittedOnUnwind&) = delete;
    void finish();

private:
    Database& m_database;
    bool m_open = true;
};

} // namespace halvane

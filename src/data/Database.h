#pragma once

#include "core/Errors.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace halvane {

// One open database file. The engine is chosen by what the file is, never by
// its name: SQLite by its header, Access (Jet/ACE) through ODBC where the
// system has an Access driver. Every value reaches SQL as a bound parameter.
// Every failure throws DatabaseError, classified (see engineFailure).
class Database {
public:
    explicit Database(const QString& filePath);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // For tests: SQLite files opened from now on go through Qt's ODBC driver
    // with this ODBC driver (for example "SQLite3"), so that the ODBC path an
    // Access file takes runs where no Access engine exists. Empty: directly.
    static void openSqliteThroughOdbc(const QString& odbcDriver);

    const QString& filePath() const { return m_filePath; }
    QSqlDatabase connection() const;

    // Prepares sql, binds values in order, executes; the query is positioned
    // before the first row.
    QSqlQuery query(const QString& sql, const QVariantList& values = {});
    void execute(const QString& sql, const QVariantList& values = {});
    // For statements run once per row: prepare once, then run() with each row's values.
    QSqlQuery prepare(const QString& sql);
    static void run(QSqlQuery& prepared, const QVariantList& values);
    bool hasRows(const QString& sql, const QVariantList& values = {});

    // Fails with a message naming the file when the table or a column is absent,
    // and with the engine's fault when the file cannot be read.
    void requireColumns(const QString& table, const QStringList& columns);

    // Refuses a file the engine finds damaged, naming it. SQLite's quick check
    // reads every page; other engines have no such check and pass.
    void requireIntact();

    void begin();
    // A transaction that takes the write lock at once, so that another
    // program's lock fails it before anything is written. Engines without
    // such a transaction begin an ordinary one.
    void beginImmediate();
    // A refused commit is rolled back, so the connection stays usable, and
    // fails naming the file.
    void commit();
    void rollback();

private:
    DatabaseError failure(const QSqlError& error) const;

    QString m_filePath;
    QString m_connectionName;
};

// The ODBC connection string that opens the Access file at filePath, the
// path braced as ODBC requires so that no character of it is read as syntax.
QString accessConnectionString(const QString& filePath);

// Rolls back unless committed; takes the write lock when it begins.
class Transaction {
public:
    explicit Transaction(Database& database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& m_database;
    bool m_open = true;
};

// Batches the writes of one command on the staging file: commits on finish()
// and when destroyed, also while a failure unwinds, so that what was written
// before a failure stays written, as if each row had been stored on its own.
// A refused commit stores none of the batch and leaves no transaction open.
class KeepingTransaction {
public:
    explicit KeepingTransaction(Database& database);
    ~KeepingTransaction();
    KeepingTransaction(const KeepingTransaction&) = delete;
    KeepingTransaction& operator=(const KeepingTransaction&) = delete;
    void finish();

private:
    Database& m_database;
    bool m_open = true;
};

} // namespace halvane

#pragma once

#include <QSqlDriver>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace halvane {

// The engine a database belongs to. The SQL the program shares goes to any;
// what differs between them is asked of the database's Dialect. A SQLite file
// opened through ODBC is still SQLite underneath; Server is a database server
// reached through ODBC (SQL Server, PostgreSQL).
enum class Engine { SQLite, Access, Server };

// A statement written for each engine where their SQL differs (schema
// changes); the SQLite form is one only SQLite accepts.
struct EngineStatement {
    QString sqlite;
    QString access;
};

// What differs between the engines, and nothing else: answers to named
// questions and the texts of the statements only one engine takes. A dialect
// holds no connection and no state; Database chooses one when it opens a file.
// Code elsewhere asks it rather than testing the engine; where an answer
// chooses a way of working only SQLite has (rebuilding a table for its key,
// Validate's set-based writer, a report's index look-up), that SQLite-only
// code stays beside the code that chooses it.
class Dialect {
public:
    virtual ~Dialect() = default;

    // For the classification of the engine's faults and for messages.
    virtual Engine engine() const = 0;

    // The form of statement this engine takes.
    virtual const QString& formOf(const EngineStatement& statement) const = 0;

    // The statements every new connection runs before anything else, in order.
    virtual QStringList connectionSetup() const = 0;
    // The statement that names the connection's session as the workstation
    // it serves, so that another workstation kept waiting can be told whom it
    // waits for; the name is its one bound value. None where the engine knows
    // no sessions, or names the client's computer itself.
    virtual std::optional<QString> sessionNaming() const = 0;
    // The value as the engine's driver takes it as a parameter.
    virtual QVariant boundValue(const QVariant& value) const = 0;
    // The test that a parameter is null, for a parameter nothing else in the
    // statement gives a type.
    virtual QString boundIsNull() const = 0;

    // The hidden key's column in a new table.
    virtual QString hiddenKeyDefinition() const = 0;
    // Whether a table's key is the engine's own row number under a declared
    // column's name (SQLite's rowid): read from the table's declaration and
    // given by rebuilding the table. Otherwise it is a column the engine
    // numbers (an AutoNumber), which the driver reports and a statement adds.
    virtual bool keyIsRowNumber() const = 0;
    // The statement that adds the hidden key to table, numbering its rows,
    // where the key is not the row number.
    virtual QString hiddenKeyAddition(const QString& table) const = 0;
    // The query for the key the engine gave the row last inserted, where the
    // driver cannot tell it.
    virtual QString insertedKeyQuery() const = 0;
    // The insert into table of columns, with values, written so that it gives
    // the value its rows got in keyColumn, a row each; none where the engine
    // cannot, and insertedKeyQuery is asked afterwards.
    virtual std::optional<QString> keyGivingInsert(const QString& table, const QString& columns,
                                                   const QString& values,
                                                   const QString& keyColumn) const = 0;

    // The insert into table of columns, with rows of values (each
    // parenthesized, comma-separated), written so that it gives a row for
    // each row added: its value in keyColumn, then its columns as stored, in
    // no promised order. None where the engine cannot, and rows go one an
    // insert.
    virtual std::optional<QString> rowsGivingInsert(const QString& table,
                                                    const QStringList& columns, const QString& rows,
                                                    const QString& keyColumn) const = 0;

    // How many rows of columns values one insert may add: 1 where the engine
    // takes a row a statement.
    virtual int rowsPerInsert(int columns) const = 0;

    // The statement that checks the whole file: one problem a row, "ok" alone
    // when intact. None where the engine has none a connection can run.
    virtual std::optional<QString> integrityCheck() const = 0;
    // The statement that begins a transaction holding the write lock; none
    // where the engine locks as it writes.
    virtual std::optional<QString> lockingBegin() const = 0;
    // The statement that keeps other writers out of table until the
    // transaction ends, letting readers in; none where the lock on the whole
    // file does that.
    virtual std::optional<QString> tableLock(const QString& table) const = 0;
    // The statement that gives the session a lock of its own on rows of a
    // table, which it holds through its transactions until rowsRelease, and
    // which another session taking the same rows waits for: its bound values
    // the table's name, then the rows' keys, for which %1 stands as a list of
    // parameters; taken in key order. None where the engine has no such
    // lock, and the table is locked instead.
    virtual std::optional<QString> rowsHold() const = 0;
    // Lets go of every row rowsHold took.
    virtual QString rowsRelease() const = 0;
    // As tableHolders, for the rows rowsHold takes of a table, named by the
    // one bound value.
    virtual std::optional<QString> rowsHolders() const = 0;
    // The statement that, in a transaction, has the engine find rows through
    // an index where it would read the whole table, and each row of a list
    // joined to a table by its key rather than by reading the table's index
    // from end to end, as a merge of the two would: a serializable
    // transaction that reads a whole table conflicts with every other that
    // writes to it, other rows or not. None where the engine needs none.
    virtual std::optional<QString> keyedLookups() const = 0;
    // What an update ends with to give back, a row for each row it changed,
    // the new values of columns; none where the engine has no such form.
    virtual std::optional<QString> updateGiving(const QString& columns) const = 0;
    // A table of rows for a statement to join, one for each position of
    // lists bound one a column, so that one statement changes many rows: its
    // columns typed as given (the engine's types), each list bound as
    // boundList makes it. None where the engine binds no lists, and the
    // statement goes once a row.
    virtual std::optional<QString> rowsOfLists(const QStringList& types) const = 0;
    // The values as one bound list for rowsOfLists.
    virtual QVariant boundList(const QVariantList& values) const = 0;
    // The query for the sessions that hold a lock on a table which keeps
    // tableLock waiting, the table's name (as written into tableLock) its one
    // bound value: a row for each, the name the session goes by and its login.
    // None where the engine cannot tell.
    virtual std::optional<QString> tableHolders() const = 0;

    // Whether Validate items can write the numbers it found in one set-based
    // statement once the walk is done, rather than line by line.
    virtual bool writesFoundNumbersAtOnce() const = 0;
    // Whether the staged lines keep indexes of their own on the columns the
    // lists read by.
    virtual bool indexesStagedLines() const = 0;
    // The query that finds whether an index orders a table's column byte for
    // byte, given the table and the column; none where the engine cannot tell,
    // and a report reads the table whole.
    virtual std::optional<QString> valueIndexQuery() const = 0;
};

// How long a workstation waits its turn for a lock another holds on a
// database server, and how long one statement may run there, whatever limits
// the server itself sets: long enough for the exports of every workstation
// before it, and bounded, so that one stuck holding its locks is found out.
inline constexpr int serverLockWaitMinutes = 2;
inline constexpr int serverStatementLimitMinutes = 5;

const Dialect& sqliteDialect();
const Dialect& accessDialect();
const Dialect& serverDialect(QSqlDriver::DbmsType server);

} // namespace halvane

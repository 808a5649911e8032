#pragma once

#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace halvane {

class Database;

// One SQL statement on an open database file, made by Database: run with its
// values bound in order, then its rows read one at a time. Every failure
// throws DatabaseError naming the file, a read the engine cannot go on with
// (a damaged page, a failing disk) included: next() never ends as if the rows
// had run out when they had not.
class Statement {
public:
    Statement(Statement&&) = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds values in order and executes; the rows begin before the first.
    void run(const QVariantList& values = {}) &;
    // The same on a statement just prepared, which it gives back run, as in
    // database.prepare(sql).run(values).
    Statement run(const QVariantList& values = {}) &&;
    // Moves to the next row: false once the rows have run out.
    bool next();
    QVariant value(int column) const { return m_query.value(column); }
    QVariant value(const QString& column) const { return m_query.value(column); }
    // The columns the statement gives, by name and position.
    QSqlRecord record() const { return m_query.record(); }
    // How many rows the statement, just run, changed.
    int numRowsAffected() const { return m_query.numRowsAffected(); }
    // Lets go of the rows not read, so that the file is not held for them.
    void finish() { m_query.finish(); }
    // The key the row this insert (Database::prepareInsert), just run, added
    // has; null where its table has no key.
    QVariant insertedRowKey();

private:
    friend class Database;
    // Where an insert's key is found once it has run.
    enum class InsertedKey {
        // The table has none.
        None,
        // The statement's one row.
        Given,
        // The value of a parameter, which keyParameter names.
        Bound,
        // The engine, asked afterwards.
        AskedOf,
    };
    // Prepares sql; the statement reads nothing before it is run.
    Statement(Database& database, const QString& sql);
    [[noreturn]] void fail() const;

    Database& m_database;
    QSqlQuery m_query;
    InsertedKey m_insertedKey = InsertedKey::None;
    int m_keyParameter = -1;
};

} // namespace halvane

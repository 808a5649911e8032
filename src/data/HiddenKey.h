#pragma once

#include "data/Database.h"

#include <QString>
#include <QStringList>

namespace halvane {

// Staging rows are edited and deleted by a hidden key, id, so that one of two
// identical rows is touched on its own: SQLite's INTEGER PRIMARY KEY, which
// names the rowid, or Access's AutoNumber (COUNTER), as the file's dialect
// declares it.

// The statement, for each engine, that makes table with the key in front of
// columns (their definitions, as the engines share them).
EngineStatement keyedTableCreation(const QString& table, const QString& columns);

// True when table's id column is that key; fails naming the table when it has
// an id column that is something else.
bool hasHiddenKey(Database& database, const QString& table);

// Gives table the key, keeping every row. SQLite cannot add a key column, so
// the table is rebuilt with the key in front of its columns, keeping every
// row in its order, every column with its type, default and NOT NULL, and the
// table's indexes and triggers; an earlier primary key becomes a UNIQUE
// constraint. Access adds the AutoNumber column with the dialect's statement,
// numbering the rows there.
// Runs inside the caller's transaction.
void addHiddenKey(Database& database, const QString& table);

} // namespace halvane

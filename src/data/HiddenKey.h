#pragma once

#include <QString>

namespace halvane {

class Database;

// Staging rows are edited and deleted by a hidden key, id INTEGER PRIMARY KEY,
// so that one of two identical rows is touched on its own.

// True when table's id column is that key; fails naming the table when it has
// an id column that is something else.
bool hasHiddenKey(Database& database, const QString& table);

// Rebuilds table with the key in front of its columns, keeping every row in
// its order, every column with its type, default and NOT NULL, and the
// table's indexes and triggers; an earlier primary key becomes a UNIQUE
// constraint. Runs inside the caller's transaction.
void addHiddenKey(Database& database, const QString& table);

} // namespace halvane

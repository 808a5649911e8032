#pragma once

#include "data/Database.h"

namespace halvane {

// Kelvora's database file: the data path followed directly by "torvex.mdb".
// The backslash that ends the data path (blanks after it aside) separates the
// folder from the file on every system; elsewhere than on Windows any other
// backslash belongs to a folder's name.
QString kelvoraFilePath(const QString& dataPath);

// Where Kelvora's database is: the file in the data path's folder, or the
// server database the data path names (ServerLocation.h).
QString kelvoraLocation(const QString& dataPath);

// Kelvora's database at location (Database::location()) as a message names
// it: "Kelvora's file ..." or "Kelvora's database on the server odbc:...".
QString kelvoraNamed(const QString& location);

// Kelvora's database, opened for one command. Halvane never creates it or any
// of its tables.
class KelvoraStore {
public:
    explicit KelvoraStore(const QString& dataPath);

    Database& database() { return m_database; }

private:
    Database m_database;
};

} // namespace halvane

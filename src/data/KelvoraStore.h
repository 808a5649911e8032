#pragma once

#include "data/Database.h"

namespace halvane {

// Kelvora's database file: the data path followed directly by "torvex.mdb".
// The data path ends in a backslash, which is a folder separator here on every
// system.
QString kelvoraFilePath(const QString& dataPath);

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

#pragma once

#include "core/Session.h"
#include "data/Database.h"

namespace halvane {

class Operator;

// getPath's rule for the data path: unless the blank-trimmed path already ends
// in a backslash, it becomes the trimmed path followed by one.
QString normalisedDataPath(const QString& path);

// Halvane's own database: the staged sales lines, customers and inventory
// items, and the settings row.
class StagingStore {
public:
    // Opens the file, checks that it is intact and has the tables the start-up
    // relies on.
    explicit StagingStore(const QString& dbFile);

    Database& database() { return m_database; }

    // Loads the settings row; a missing row or a null outside Select_Group fails.
    Settings getPath();
    // Writes every setting back to the settings row.
    void saveSettings(const Settings& settings);

    bool hasSalesLines();
    bool hasCustomers();
    bool hasInventory();

    void clearEntries(Operator& op);
    void clearEntriesCust(Operator& op);
    void clearEntriesInv(Operator& op);

private:
    Database m_database;
};

} // namespace halvane

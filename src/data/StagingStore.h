#pragma once

#include "core/Session.h"
#include "data/Database.h"

namespace halvane {

class Operator;

// getPath's rule for the data path: unless the blank-trimmed path already ends
// in a backslash, it becomes the trimmed path followed by one. A path that
// names a server is kept as trimmed.
QString normalisedDataPath(const QString& path);

// Halvane's own database: the staged sales lines, customers and inventory
// items, and the settings row.
class StagingStore {
public:
    // Opens the file, checks that it is intact and has the tables the program
    // relies on, and gives the staged tables the hidden row key where the file
    // lacks it, and the table of remembered matches and the export journal
    // where they are missing.
    explicit StagingStore(const QString& dbFile);

    Database& database() { return m_database; }
    // What opening added to the file, for the operator; empty when nothing.
    const QString& schemaNotice() const { return m_schemaNotice; }

    // Loads the settings row; a missing row, a null outside Select_Group or a
    // value its column cannot hold fails naming the column.
    Settings getPath();
    // Writes every setting back to the settings row getPath read; fails,
    // saying what to do, when that row is no longer there.
    void saveSettings(const Settings& settings);

    bool hasSalesLines();
    bool hasCustomers();
    bool hasInventory();
    qint64 customerCount();
    qint64 inventoryCount();

    void clearEntries(Operator& op);
    void clearEntriesCust(Operator& op);
    void clearEntriesInv(Operator& op);

private:
    Database m_database;
    QString m_schemaNotice;
    // The hidden key of the settings row getPath read; null before it has.
    QVariant m_settingsRowKey;
};

} // namespace halvane

#pragma once

#include <QString>
#include <QStringList>

namespace halvane {

class Database;

// The settings row's columns, in the order the row is written back.
const QStringList& settingsColumns();

// Checks that the staging file has the four tables with every column the
// program reads, and fails naming what is missing. Staged tables without the
// hidden row key get it, all in one transaction, keeping every row. Returns
// what was added, for the operator, or the empty text when nothing was.
QString prepareStagingSchema(Database& database);

// Gives a settings row of an older file the settings added since, each set to
// no, in one transaction; a file that has them is only read.
void addSettingsColumns(Database& database);

// Indexes the staged lines by customer and by item, so that an edit list
// grouped by either shows its first page at once however many lines there
// are. Only SQLite files take them. A file that cannot take them now (locked
// or read-only) is left as it is: its lists are the same, only read whole.
void indexStagedLines(Database& database);

// While it lives, the staged lines have none of those indexes, so that many
// lines go in without the indexes being kept up at every row; it builds them
// again, whole, when it ends. Failing to take them away only makes the
// loading slower.
class StagedLinesUnindexed {
public:
    explicit StagedLinesUnindexed(Database& database);
    ~StagedLinesUnindexed();
    StagedLinesUnindexed(const StagedLinesUnindexed&) = delete;
    StagedLinesUnindexed& operator=(const StagedLinesUnindexed&) = delete;

private:
    Database& m_database;
};

} // namespace halvane

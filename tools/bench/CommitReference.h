#pragma once

#include <QString>

namespace halvane {
class Database;
}

namespace halvane::bench {

struct CommitComparison {
    qint64 batchedRows = 0;
    double batchedSeconds = 0;
    qint64 committedRows = 0;
    double committedSeconds = 0;
};

// Writes the staged sales lines again into scratchFile, a copy of the staging
// file removed afterwards: all of them through the import's own writer, one
// transaction, then the first committedRows of them with one commit per row.
CommitComparison compareCommits(Database& staging, const QString& scratchFile,
                                qint64 committedRows);

} // namespace halvane::bench

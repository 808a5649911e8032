#pragma once

#include <QString>

namespace halvane {
class Database;
}

namespace halvane::bench {

struct ReferenceMatching {
    qint64 lines = 0;
    double seconds = 0;
    qint64 customersFound = 0;
    qint64 itemsFound = 0;
};

// Matching as it was before the in-memory indexes: for each of the first
// `lines` staged sales lines one query for its customer by name and one for
// its item by description, case-blind, values bound. Only the lookups are
// timed; nothing is written.
ReferenceMatching matchByQueryPerLine(Database& staging, const QString& kelvoraFile, qint64 lines);

} // namespace halvane::bench

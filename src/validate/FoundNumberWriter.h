#pragma once

#include "data/Statement.h"
#include "validate/KelvoraIndex.h"

#include <optional>

namespace halvane {

class Database;
class LineMatcher;
struct SalesLine;

// Writes the Kelvora numbers that Validate items finds into the staged lines.
// A line found nothing keeps its numbers; a line that found one number gets
// its other one as read, a null as 0. Where the dialect writes them at once
// (SQLite) they go once the walk is done, per customer and item rather than
// per line, rewriting only the lines whose numbers change; elsewhere (Access)
// line by line.
class FoundNumberWriter {
public:
    FoundNumberWriter(Database& staging, ItemMatch mode);

    // Whether line() writes at once, so that the walk must read every line first.
    bool writesPerLine() const { return m_lineUpdate.has_value(); }
    // What the walk found for one line; nullopt where it found nothing.
    void line(const SalesLine& line, std::optional<qint64> customer, std::optional<qint64> item);
    // After the last line, which matcher looked up with all the others.
    void finish(const LineMatcher& matcher);

private:
    Database& m_staging;
    ItemMatch m_mode;
    std::optional<Statement> m_lineUpdate;
};

} // namespace halvane

#pragma once

#include "data/MatchTable.h"
#include "validate/MatchKeys.h"

#include <QHash>

namespace halvane {

class Database;
struct Settings;

// The remembered matches that apply under the settings' matching modes, read
// once and keyed as the modes compare, so that a row another tool wrote
// applies as soon as its text compares equal. Where two rows share a key the
// newest wins. A mode is compared by its meaning: a match made under UPC
// setting 2 applies under any other UPC setting too.
class MatchMemory {
public:
    MatchMemory(Database& staging, const Settings& settings);

    const RememberedMatch* customer(const MatchKey& key) const;
    const RememberedMatch* item(const MatchKey& key) const;

private:
    QHash<MatchKey, RememberedMatch> m_customers;
    QHash<MatchKey, RememberedMatch> m_items;
};

// Whether match was made under a mode that means what the settings' mode
// means. A match whose mode is no number names no mode and applies under none.
bool appliesUnder(const RememberedMatch& match, const Settings& settings);

// The key match stands for under its own mode; none where it names no mode.
std::optional<MatchKey> rememberedKey(const RememberedMatch& match);

// Remembers that the staged text qbText, as the current mode of kind compares
// it, is the Kelvora record kelvoraNumber, under that mode's list position.
void rememberMatch(Database& staging, const Settings& settings, MatchKind kind,
                   const QString& qbText, qint64 kelvoraNumber);

// Forgets match and takes the number it can have given off the staged lines,
// and for an item off the staged inventory items too: those whose key under
// the match's mode is its key and whose number is its number. The next
// validation matches them afresh, and where the mode finds that number it
// gives it back. A match of no mode was never used and takes nothing off.
void forgetMatchAndItsNumbers(Database& staging, const RememberedMatch& match);

} // namespace halvane

#pragma once

#include "validate/MatchKeys.h"

#include <QList>

namespace halvane {

class Database;
struct Settings;

// One QuickBooks customer or item that the staged lines name and Kelvora
// does not hold, as the matching mode compares it.
struct UnmatchedKey {
    MatchKey key;
    QString stagedText; // as the first of its lines holds it, to remember it by
    qint64 lines = 0;
    double quantity = 0;
};

// What Validate items left at 0: each distinct key once, with the number of
// its lines and their total quantity, most lines first (then the larger
// quantity, then the text). Keys that a remembered match already covers are
// left out: the next validation gives their lines the number.
struct UnmatchedLists {
    QList<UnmatchedKey> customers;
    QList<UnmatchedKey> items;
};

UnmatchedLists unmatchedKeys(Database& staging, const Settings& settings);

} // namespace halvane

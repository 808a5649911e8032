#pragma once

#include "data/ExportJournal.h"

#include <QStringList>

namespace halvane {

class Database;

// Kelvora's rows that no longer stand as the export left them, each named
// for the operator: a written row gone or edited, a replaced on-hand value changed,
// a created customer with sales. A deducted on-hand value is in the way only
// when its item is gone. Empty when the export can be undone exactly.
QStringList rowsInTheWay(Database& kelvora, const JournalEntry& entry);

// Whether Kelvora holds what the export wrote. Its rows, found by their keys
// and values, decide; an export that only changed on-hand values is found by
// them. Kelvora's commit is atomic, so a part is as good as the whole.
bool exportInKelvora(Database& kelvora, const JournalEntry& entry);

} // namespace halvane

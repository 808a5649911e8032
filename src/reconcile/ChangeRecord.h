#pragma once

#include "reconcile/ChangeComparison.h"

namespace halvane {

class Database;

// The staging table the edit list "QuickBooks Changes Since Export" reads:
// each line that differs, by sale, as Kelvora has it and as QuickBooks has it
// now (part 1), then the range's quantities day by day (part 2). Each check
// replaces what the last wrote.
inline const QString changesTable = QStringLiteral("QB_Changes");

void recordChanges(Database& staging, const ChangeFindings& findings);

// "quantity changed, item changed": how the line differs, as the list says it.
QString changeText(const LineChange& change);

} // namespace halvane

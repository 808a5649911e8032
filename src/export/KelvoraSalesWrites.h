#pragma once

#include "data/ExportJournal.h"

#include <QHash>
#include <QList>

namespace halvane {

class Database;

// Writes the lines into item_tracking, each noting the key of its Kelvora row.
void writeTracking(Database& kelvora, QList<JournalTrackingRow>& lines);

// Takes each item's quantity off its on-hand value in one change, in item
// number order, so that two exports meet an item's row in the same order.
void deductSales(Database& kelvora, const QHash<qint64, double>& deductions);

} // namespace halvane

#pragma once

#include "data/ExportJournal.h"

#include <QHash>
#include <QList>
#include <optional>

namespace halvane {

class Database;

// The columns of item_tracking a sales line is written into, and the line's
// values for them, in that order.
const QStringList& trackingColumns();
QVariantList trackingValues(const JournalTrackingRow& line);

// Writes the lines into item_tracking, each noting the key of its Kelvora row.
void writeTracking(Database& kelvora, QList<JournalTrackingRow>& lines);

// Takes each item's quantity off its on-hand value in one change, in item
// number order, so that two exports meet an item's row in the same order.
void deductSales(Database& kelvora, const QHash<qint64, double>& deductions);

// As deductSales, giving each item it changed with its on-hand value before
// and after, read from the changes themselves, so that nothing else of the
// inventory is read; none, changing nothing, where the engine's update gives
// back nothing.
std::optional<QList<JournalOnHand>>
deductSalesGivingOnHand(Database& kelvora, const QHash<qint64, double>& deductions);

// Deducts as deductSales, giving each item it changed with its on-hand value
// before and after: from the changes themselves where the engine gives them
// back, else read before and after.
QList<JournalOnHand> deductRecordingOnHand(Database& kelvora,
                                           const QHash<qint64, double>& deductions);

// Sets every on-hand value to 0, then each item's in onHand to its value.
void replaceOnHand(Database& kelvora, const QHash<qint64, double>& onHand);

} // namespace halvane

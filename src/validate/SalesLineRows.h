#pragma once

#include "data/RowColumns.h"
#include "validate/MatchKeys.h"

namespace halvane {

// A staged sales line as matching reads it.
struct SalesLine {
    qint64 id;
    qint64 customerNumber;
    qint64 itemNumber;
    QString customerName;
    StagedItem item;
    double quantity;
};

// A staged inventory item as matching reads it.
struct StagedInventoryItem {
    qint64 id;
    StagedItem item;
};

extern const RowColumns<SalesLine> salesLineColumns;
// Only the texts a line is matched by; its id, numbers and quantity read as 0.
extern const RowColumns<SalesLine> salesLineKeyColumns;
extern const RowColumns<StagedInventoryItem> inventoryItemColumns;

} // namespace halvane

// A million lines are read into one list: growing it moves them instead of copying.
Q_DECLARE_TYPEINFO(halvane::SalesLine, Q_RELOCATABLE_TYPE);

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

extern const RowColumns<SalesLine> salesLineColumns;

} // namespace halvane

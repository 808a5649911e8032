#include "validate/SalesLineRows.h"

namespace halvane {

const RowColumns<SalesLine> salesLineColumns{
    {"id", &SalesLine::id},
    {"C_Number", &SalesLine::customerNumber},
    {"Item_Number", &SalesLine::itemNumber},
    {"C_Name", &SalesLine::customerName},
    {"Item_Description", &SalesLine::item, &StagedItem::description},
    {"Item_Name", &SalesLine::item, &StagedItem::itemName},
    {"Full_Name", &SalesLine::item, &StagedItem::fullName},
    {"Quantity", &SalesLine::quantity},
};

const RowColumns<SalesLine> salesLineKeyColumns{
    {"C_Name", &SalesLine::customerName},
    {"Item_Description", &SalesLine::item, &StagedItem::description},
    {"Item_Name", &SalesLine::item, &StagedItem::itemName},
    {"Full_Name", &SalesLine::item, &StagedItem::fullName},
};

const RowColumns<StagedInventoryItem> inventoryItemColumns{
    {"id", &StagedInventoryItem::id},
    {"Item_Description", &StagedInventoryItem::item, &StagedItem::description},
    {"Item_Name", &StagedInventoryItem::item, &StagedItem::itemName},
    {"Full_Name", &StagedInventoryItem::item, &StagedItem::fullName},
};

} // namespace halvane

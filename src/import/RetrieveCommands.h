#pragma once

namespace halvane {

struct CommandContext;

// Retrieve Customers: offers to clear QB_Customers, stages every QuickBooks
// customer and reports how many were stored.
void retrieveCustomers(CommandContext& ctx);

// Get Inventory On Hand: offers to clear QB_Inventory, stages QuickBooks'
// inventory items and reports how many were stored.
void getInventoryOnHand(CommandContext& ctx);

} // namespace halvane

#pragma once

namespace halvane {

struct CommandContext;
class ItemIndex;

// Validate items: gives every staged sales line the Kelvora customer and item
// numbers found by the matching modes, then, with inventory processing on,
// every staged inventory item its item number.
void validateItems(CommandContext& ctx);

// The staged inventory items' part of Validate items.
void validateInventory(CommandContext& ctx, const ItemIndex& items);

} // namespace halvane

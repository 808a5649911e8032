#pragma once

namespace halvane {

struct CommandContext;
class KelvoraLookups;

// Validate items: gives every staged sales line the Kelvora customer and item
// numbers found by the matching modes, then, with inventory processing on,
// every staged inventory item its item number. Kelvora's file is opened only
// when something is staged to be looked up.
void validateItems(CommandContext& ctx);

// The staged inventory items' part of Validate items.
void validateInventory(CommandContext& ctx, KelvoraLookups& kelvora);

} // namespace halvane

#pragma once

namespace halvane {

struct CommandContext;
class LineMatcher;

// Validate items: gives every staged sales line the Kelvora customer and item
// numbers found by the matching modes, then, with inventory processing on,
// every staged inventory item its item number. Kelvora's file is opened only
// when something is staged to be looked up. Where the modes find nothing a
// remembered match supplies the number; the remembered matches that name a
// number Kelvora no longer holds are listed in one box before the last.
void validateItems(CommandContext& ctx);

// The staged inventory items' part of Validate items.
void validateInventory(CommandContext& ctx, LineMatcher& matcher);

} // namespace halvane

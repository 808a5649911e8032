#pragma once

namespace halvane {

struct CommandContext;

// Undo Last Export: shows what the newest export not yet undone wrote and, on
// Yes, takes it back out of Kelvora in one transaction: its tracking rows
// removed, on-hand values restored, created customers and their history rows
// removed. Where Kelvora changed since so that no exact undo is possible, it
// changes nothing and names the rows in the way.
void undoLastExport(CommandContext& ctx);

} // namespace halvane

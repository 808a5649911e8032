#pragma once

#include <QString>

namespace halvane {

struct CommandContext;

// Export Items to Kelvora: one sales tracking row per line with both Kelvora
// numbers, optionally deducting shipped quantities and replacing Kelvora's
// inventory on hand; then offers to clear the staged data. The writes land in
// Kelvora whole or not at all.
void exportItems(CommandContext& ctx);

// The invoice number stored for a staged reference: the number it reads as,
// rounded down, or 0 when it reads as none.
qint64 invoiceNumber(const QString& invoiceRef);

} // namespace halvane

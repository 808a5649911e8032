#pragma once

#include <QString>

namespace halvane {

struct CommandContext;

// What Export Items does when its question about clearing is answered No.
enum class AfterExport {
    KeepStaged,         // every staged line stays
    ClearLinesThatWent, // the lines whose QuickBooks line is now in Kelvora go; the others stay
};

// Export Items to Kelvora: one sales tracking row per line with both Kelvora
// numbers, optionally deducting shipped quantities and replacing Kelvora's
// inventory on hand; then offers to clear the staged data, and does afterNo
// when the operator declines. The writes land in Kelvora whole or not at all.
void exportItemsThen(CommandContext& ctx, AfterExport afterNo);
// As the window runs it: No keeps every staged line.
void exportItems(CommandContext& ctx);

// The invoice number stored for a staged reference: the number it reads as,
// rounded down, or 0 when it reads as none.
qint64 invoiceNumber(const QString& invoiceRef);

} // namespace halvane

#pragma once

#include <QString>

namespace halvane {

struct CommandContext;

enum class ImportDataOutcome { Completed, InvalidFromDate, InvalidToDate };

// The Import Data command from the date checks to the completion message.
// On an invalid date nothing is read or written; the caller moves the focus.
ImportDataOutcome importData(CommandContext& ctx, const QString& fromText, const QString& toText);

// Clear previous entries: asks, then clears the staged lines and inventory.
void clearPreviousEntries(CommandContext& ctx);

} // namespace halvane

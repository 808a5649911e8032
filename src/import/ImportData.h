#pragma once

#include <QDate>
#include <QString>

namespace halvane {

struct CommandContext;
class Operator;

enum class ImportDataOutcome { Completed, InvalidFromDate, InvalidToDate };

// A range of dates as the operator typed them for a command that reads
// QuickBooks by date; refused says which date was not one, told in its box.
struct OperatorDateRange {
    QDate from{};
    QDate to{};
    ImportDataOutcome refused = ImportDataOutcome::Completed;
};
OperatorDateRange readOperatorDateRange(Operator& op, const QString& fromText,
                                        const QString& toText);

// The Import Data command from the date checks to the completion message.
// On an invalid date nothing is read or written; the caller moves the focus.
ImportDataOutcome importData(CommandContext& ctx, const QString& fromText, const QString& toText);

// Clear previous entries: asks, then clears the staged lines and inventory.
void clearPreviousEntries(CommandContext& ctx);

} // namespace halvane

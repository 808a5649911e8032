#pragma once

#include "import/ImportData.h"
#include "reconcile/ChangeComparison.h"

#include <QString>

namespace halvane {

struct CommandContext;

inline const QString quickBooksChangesTitle = QStringLiteral("Check QuickBooks Changes");

// Check QuickBooks Changes: asks QuickBooks for the invoices and credit memos
// of fromText to toText as they are now (dates as Import Data takes them) and
// compares every line the export journal says went with them, writing what
// differs for the edit list "QuickBooks Changes Since Export". Writes nothing
// to Kelvora. On an invalid date nothing is asked or written.
ImportDataOutcome checkQuickBooksChanges(CommandContext& ctx, const QString& fromText,
                                         const QString& toText);

// What a check found, for the corrections offered after its list.
struct QuickBooksChanges {
    ImportDataOutcome outcome = ImportDataOutcome::Completed;
    ChangeFindings findings;
    QString company; // the journal's name of it: empty where Kelvora is a file
};

// The check as above, keeping what it found.
QuickBooksChanges findQuickBooksChanges(CommandContext& ctx, const QString& fromText,
                                        const QString& toText);

} // namespace halvane

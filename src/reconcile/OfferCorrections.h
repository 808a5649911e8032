#pragma once

#include "reconcile/CheckQuickBooksChanges.h"

namespace halvane {

struct CommandContext;

inline const QString sendCorrectionsQuestion = QStringLiteral("Send the corrections to Kelvora ?");

// After the list of what a check found: where a difference can be corrected,
// asks whether to send the corrections (No by default, with the counts), and
// on Yes sends them in one export. Says what went, and what is left for a
// person, in the command's outcome.
void offerCorrections(CommandContext& ctx, const QuickBooksChanges& changes);

} // namespace halvane

#pragma once

#include "data/ExportJournal.h"

namespace halvane {

class ImmediateWriteTransaction;

// Kelvora's commit and the journal are kept in step by the order of writes:
// the journal's pending state is committed first, Kelvora's transaction next,
// the final state last. A failure before Kelvora's commit leaves Kelvora
// untouched and takes the pending state back; a failure after it, or a crash
// anywhere, leaves a pending state that settleUnfinishedExports resolves by
// looking at Kelvora.

// The entry of an export into kelvoraFile that starts now; one into a server
// gets a key of its own there.
JournalEntry newExportEntry(ExportKind kind, const QString& kelvoraFile);

// Commits the export's writes in kelvora, recorded in the journal as entry.
// An entry that writes nothing is not recorded.
void commitExport(ImmediateWriteTransaction& kelvora, ExportJournal& journal,
                  const JournalEntry& entry);

// Commits the writes that undo entry in kelvora and records it as undone.
void commitUndo(ImmediateWriteTransaction& kelvora, ExportJournal& journal,
                const JournalEntry& entry);

// True when the entry holds nothing that Kelvora would show.
bool writesNothing(const JournalEntry& entry);

} // namespace halvane

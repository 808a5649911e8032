#pragma once

#include <QtGlobal>

namespace halvane {

struct CommandOutcome;
class Operator;
class StagingStore;

// The journal's exports and undos whose outcome in Kelvora is not recorded (a
// crash or failure between the journal's writes and Kelvora's commit) are
// settled by looking at Kelvora's file while holding its write lock, and the
// operator is told what was found. A live export holds that lock until its
// commit, so an entry of one still under way is left alone, as is an entry
// whose Kelvora file cannot be read; they stay for the next look.

// At start-up: each entry left unsettled is told in an information box;
// false then.
bool settleUnfinishedExports(StagingStore& staging, Operator& op);

// Before a command writes to Kelvora: an entry left unsettled fails the
// command, saying what stands in the way and how to settle it by hand.
void requireSettledExports(StagingStore& staging, Operator& op);

// Before an undo that would take out the export with journal entry id (0
// where none is left): an entry whose state Halvane does not write that is
// newer fails it, naming the entry and how to settle it, as that entry may
// be the last export.
void requireReadableEntriesAfter(StagingStore& staging, qint64 id);

// For Validate items, which reads Kelvora and writes none of it: each entry
// waiting to be settled is told and needs attention, and is left as it is.
void tellUnsettledExports(StagingStore& staging, Operator& op, CommandOutcome& outcome);

// What the operator found in Kelvora about the oldest unsettled export or undo.
enum class FoundInKelvora {
    Went,    // it reached Kelvora
    NotSent, // it did not
};

// Settles the oldest unsettled entry, or entry of a state Halvane does not
// write, as the operator found it, once they have looked at Kelvora, for an
// entry whose Kelvora file cannot be read; an entry Halvane can settle by
// looking is settled so instead. Fails while Kelvora's file is in use, as an
// export may still be under way; for a Kelvora on a server, while the
// server's record of exported lines cannot be read, and where that record
// says otherwise.
void settleExportByHand(StagingStore& staging, Operator& op, FoundInKelvora found);

} // namespace halvane

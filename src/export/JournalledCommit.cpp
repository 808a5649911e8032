#include "export/JournalledCommit.h"

#include "core/Errors.h"
#include "data/Database.h"
#include "data/KelvoraStore.h"
#include "data/ServerLocation.h"
#include "export/ConflictRetry.h"

#include <QFileInfo>
#include <QUuid>

namespace halvane {

namespace {

// A commit the server refused for a conflict is tried again only when the
// journal no longer holds its entry as pending or undoing: otherwise the next
// check against Kelvora settles that entry first.
void throwIfConflictStays(const Failure& refused, bool journalRestored)
{
    const auto* error = dynamic_cast<const DatabaseError*>(&refused);
    if (!journalRestored && error && error->fault() == DatabaseFault::Conflict)
        throw UnretryableConflict(error->description());
}

// Once Kelvora has committed, the journal's last write failing loses nothing:
// the entry stays unsettled and the next check against Kelvora completes it.
void recordFinalState(ExportJournal& journal, const JournalEntry& entry, ExportState state,
                      const QString& done)
{
    try {
        journal.setState(entry.id, state);
    } catch (const JournalEntryGone&) {
        throw; // no later check can complete an entry that is gone
    } catch (const Failure& failure) {
        throw Failure(QStringLiteral("%1, but the export journal in the staging file could not "
                                     "record it (%2). Halvane checks the journal against "
                                     "%3 before the next export or undo and at its next "
                                     "start, and completes it then.")
                          .arg(done, failure.description(), kelvoraNamed(entry.kelvoraFile)));
    }
}

// Kelvora now holds the export, but its entry was taken out meanwhile (by
// another program judging it a leftover): it is recorded again, so that no row
// in Kelvora goes unlisted and the double-export guard still knows its lines.
void recordExported(ExportJournal& journal, const JournalEntry& entry)
{
    const QString done = QStringLiteral("The export reached Kelvora");
    try {
        recordFinalState(journal, entry, ExportState::Exported, done);
        return;
    } catch (const JournalEntryGone&) {
    }
    JournalEntry again = entry;
    again.id = journal.addPending(entry);
    recordFinalState(journal, again, ExportState::Exported, done);
    throw Failure(QStringLiteral("The export reached %1, but another Halvane took its entry out "
                                 "of the export journal while it was under way and may have said "
                                 "that it did not take place. It did: the journal lists it again "
                                 "as exported, and Undo Last Export can take it back.")
                      .arg(kelvoraNamed(entry.kelvoraFile)));
}

// A commit whose answer was lost with the connection may have reached the
// server: its entry is left as it is for the next check against Kelvora.
void throwIfOutcomeLost(const Failure& failure, const JournalEntry& entry)
{
    const auto* error = dynamic_cast<const DatabaseError*>(&failure);
    if (!error || error->fault() != DatabaseFault::Unreachable)
        return;
    throw Failure(error->description() +
                  QStringLiteral(" Whether the change reached %1 is not known yet: Halvane looks "
                                 "there before the next export or undo and at its next start, "
                                 "and records it then.")
                      .arg(kelvoraNamed(entry.kelvoraFile)));
}

} // namespace

JournalEntry newExportEntry(ExportKind kind, const QString& kelvoraFile)
{
    JournalEntry entry;
    entry.kind = kind;
    if (namesServer(kelvoraFile))
        entry.exportKey = QUuid::createUuid().toString(QUuid::WithoutBraces);
    entry.exportedAt = QDateTime::currentDateTime();
    // The working folder may change before an undo; the file may not. A
    // server's Data Path is no path.
    entry.kelvoraFile =
        namesServer(kelvoraFile) ? kelvoraFile : QFileInfo(kelvoraFile).absoluteFilePath();
    return entry;
}

bool writesNothing(const JournalEntry& entry)
{
    return entry.tracking.isEmpty() && entry.onHand.isEmpty() && entry.customers.isEmpty() &&
           entry.history.isEmpty();
}

void commitExport(ImmediateWriteTransaction& kelvora, ExportJournal& journal,
                  const JournalEntry& entry)
{
    if (writesNothing(entry)) {
        kelvora.commit();
        return;
    }
    JournalEntry recorded = entry;
    recorded.id = journal.addPending(entry);
    try {
        kelvora.commit();
    } catch (const Failure& failure) {
        throwIfOutcomeLost(failure, recorded);
        bool removed = true;
        try {
            journal.remove(recorded.id);
        } catch (const Failure&) {
            // Left pending; the check against Kelvora finds nothing and removes it.
            removed = false;
        }
        throwIfConflictStays(failure, removed);
        throw;
    }
    recordExported(journal, recorded);
}

void commitUndo(ImmediateWriteTransaction& kelvora, ExportJournal& journal,
                const JournalEntry& entry)
{
    journal.setState(entry.id, ExportState::Undoing);
    try {
        kelvora.commit();
    } catch (const Failure& failure) {
        throwIfOutcomeLost(failure, entry);
        bool restored = true;
        try {
            journal.setState(entry.id, ExportState::Exported);
        } catch (const Failure&) {
            // Left undoing; the check against Kelvora finds the export in place.
            restored = false;
        }
        throwIfConflictStays(failure, restored);
        throw;
    }
    recordFinalState(journal, entry, ExportState::Undone,
                     QStringLiteral("The export was undone in Kelvora"));
}

} // namespace halvane

#include "export/UnfinishedExports.h"

#include "core/CommandOutcome.h"
#include "core/Errors.h"
#include "core/Operator.h"
#include "data/Database.h"
#include "data/KelvoraStore.h"
#include "data/ServerLocation.h"
#include "data/StagingStore.h"
#include "export/ExportDescription.h"
#include "export/KelvoraComparison.h"
#include "export/ServerCorrectionRecord.h"
#include "export/ServerLineRecord.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <optional>
#include <variant>

namespace halvane {

namespace {

const QString journalTitle = QStringLiteral("Export Journal");

QString kelvoraOf(const JournalEntry& entry)
{
    return kelvoraNamed(entry.kelvoraFile);
}

// "Entry 7 of the export journal, the export of items of 12/15/2026 at 09:12,
// has the state "sent", which Halvane does not write"
QString unknownState(const JournalEntry& entry)
{
    return QStringLiteral("Entry %1 of the export journal, %2, has the state \"%3\", which "
                          "Halvane does not write")
        .arg(QString::number(entry.id), exportName(entry), entry.storedState);
}

// Records what Kelvora shows of the entry and says so, for the operator.
QString settle(ExportJournal& journal, const JournalEntry& entry, bool inKelvora)
{
    const QString kelvora = kelvoraOf(entry);
    if (entry.state == ExportState::Unknown) {
        const QString opening = unknownState(entry) + QStringLiteral(". ");
        journal.settle(entry.id, inKelvora ? ExportState::Exported : ExportState::Undone);
        return opening + (inKelvora ? QStringLiteral("%1 holds what it wrote, so the export "
                                                     "journal now lists it as exported.")
                                    : QStringLiteral("%1 does not hold what it would have "
                                                     "written, so the export journal now lists "
                                                     "it as undone."))
                             .arg(kelvora);
    }
    if (entry.state == ExportState::Pending) {
        const QString opening =
            QStringLiteral("Halvane stopped during %1 before it could record whether the export "
                           "reached Kelvora. ")
                .arg(exportName(entry));
        if (inKelvora) {
            journal.settle(entry.id, ExportState::Exported);
            return opening + QStringLiteral("%1 holds what it wrote, so the export journal "
                                            "now lists it as exported.")
                                 .arg(kelvora);
        }
        journal.remove(entry.id);
        return opening + QStringLiteral("%1 does not hold what it would have written, so "
                                        "it did not take place; the export journal no longer "
                                        "lists it. Export again if it is still wanted.")
                             .arg(kelvora);
    }
    const QString opening = QStringLiteral("Halvane stopped while undoing %1, before it could "
                                           "record whether the undo reached Kelvora. ")
                                .arg(exportName(entry));
    if (inKelvora) {
        journal.settle(entry.id, ExportState::Exported);
        return opening + QStringLiteral("%1 still holds what the export wrote, so the "
                                        "export journal lists it as exported; use Undo Last "
                                        "Export again if it should still be undone.")
                             .arg(kelvora);
    }
    journal.settle(entry.id, ExportState::Undone);
    return opening + QStringLiteral("%1 no longer holds what the export wrote, so the "
                                    "export journal now lists it as undone.")
                         .arg(kelvora);
}

// An entry that one look at Kelvora could not settle.
struct Unsettled {
    JournalEntry entry;
    bool inUse; // Kelvora is there but held: an export may still be under way
    QString why;
};

Unsettled unsettledBy(const JournalEntry& entry, const DatabaseError& error)
{
    if (error.fault() == DatabaseFault::InUse)
        return {entry, true,
                QStringLiteral("Whether %1 reached Kelvora is not recorded yet, and %2 is in "
                               "use: an export or undo into it may still be under way, from this "
                               "or another workspace, or another program holds it. Halvane looks "
                               "again before the next export or undo and at its next start.")
                    .arg(exportName(entry), kelvoraOf(entry))};
    return {entry, false,
            QStringLiteral("Whether %1 reached Kelvora is not recorded, and %2 could not be "
                           "read to find out (%3). Halvane looks again before the next export or "
                           "undo and at its next start.")
                .arg(exportName(entry), kelvoraOf(entry), error.description())};
}

// Looks at Kelvora for the entry under Kelvora's write lock and records what
// it found before letting go of the lock. The message for the operator, empty
// when the entry had been settled meanwhile; the reason when it cannot settle.
std::variant<QString, Unsettled> lookAtKelvora(ExportJournal& journal, const JournalEntry& entry)
{
    std::unique_ptr<Database> kelvora;
    std::optional<ImmediateWriteTransaction> writeLock; // released before kelvora is closed
    try {
        kelvora = std::make_unique<Database>(entry.kelvoraFile);
        kelvora->requireIntact();
        // A live export holds this lock from its first write to its commit;
        // nothing is written under it, so it ends in a rollback.
        writeLock.emplace(*kelvora);
    } catch (const DatabaseError& error) {
        return unsettledBy(entry, error);
    }
    if (journal.stateOf(entry.id) != entry.state)
        return QString(); // its own export finished it, or another Halvane settled it
    bool inKelvora = false;
    try {
        inKelvora = exportInKelvora(*kelvora, entry);
    } catch (const DatabaseError& error) {
        return unsettledBy(entry, error);
    }
    try {
        return settle(journal, entry, inKelvora);
    } catch (const JournalEntryGone&) {
        // An export whose commit failed takes its entry out after letting go
        // of the lock, and may do so just before this does.
        return QString();
    }
}

struct Settling {
    qsizetype settled = 0;
    QList<Unsettled> left; // oldest first
};

// Settles each of entries that Kelvora can tell about, telling the operator
// after Kelvora's lock is let go, so that no message box holds it.
Settling settleWhatCan(StagingStore& staging, Operator& op, const QList<JournalEntry>& entries)
{
    ExportJournal journal(staging.database());
    Settling settling;
    for (const JournalEntry& entry : entries) {
        auto look = lookAtKelvora(journal, entry);
        if (auto* unsettled = std::get_if<Unsettled>(&look)) {
            settling.left << *unsettled;
            continue;
        }
        ++settling.settled;
        if (const QString& found = std::get<QString>(look); !found.isEmpty())
            op.inform(found, journalTitle);
    }
    return settling;
}

QString settleStep(const QString& workspace, const char* found)
{
    return QStringLiteral("  halvane-run --workspace \"%1\" settle-export %2")
        .arg(QDir::toNativeSeparators(workspace), QLatin1String(found));
}

QString workspaceOf(StagingStore& staging)
{
    return QFileInfo(staging.database().location()).absolutePath();
}

// How the operator records what they found in Kelvora about entry, in the
// workspace of the staging file: "look in Kelvora whether ..., then record ...".
QString settlingByHand(const JournalEntry& entry, const QString& workspace)
{
    const bool undo = entry.state == ExportState::Undoing;
    return QStringLiteral("look in Kelvora whether %1, then record what you found by running, in "
                          "this workspace,\r\n%2\r\nwhen %3, or\r\n%4\r\nwhen %5.")
        .arg(undo ? QStringLiteral("the undo took out what the export wrote")
                  : QStringLiteral("what the export wrote is there"),
             settleStep(workspace, "went"),
             undo ? QStringLiteral("it did") : QStringLiteral("it is"),
             settleStep(workspace, "not-sent"),
             undo ? QStringLiteral("what the export wrote is still there")
                  : QStringLiteral("it is not"));
}

// How an entry whose state Halvane does not write is settled.
QString settlingUnknownState(const JournalEntry& entry, const QString& workspace)
{
    return QStringLiteral("Where Halvane can read Kelvora, settle-export settles the entry by "
                          "what Kelvora holds; otherwise %1")
        .arg(settlingByHand(entry, workspace));
}

// What the operator can do about an entry left unsettled in the journal of
// the staging file in workspace.
QString whatToDo(const Unsettled& unsettled, const QString& workspace)
{
    if (unsettled.inUse)
        return QStringLiteral("Exports and undos wait until it is settled: try again once the "
                              "export under way has finished or the program holding Kelvora "
                              "has let it go.");
    const QString readable = namesServer(unsettled.entry.kelvoraFile)
                                 ? QStringLiteral("the database server can be reached")
                                 : QStringLiteral("Kelvora's file is in its place and can be read");
    return QStringLiteral("Exports and undos wait until it is settled. Once %1, try again. If it "
                          "cannot be, %2")
        .arg(readable, settlingByHand(unsettled.entry, workspace));
}

// Where Kelvora is on a server, the server's record of exported lines tells
// by the export's key whether Kelvora holds its lines: the operator's finding
// is recorded only once that record has been read, and only where it agrees.
void requireServerRecordAgrees(const JournalEntry& entry, FoundInKelvora found)
{
    qint64 recorded = 0;
    try {
        Database kelvora(entry.kelvoraFile);
        requireServerSetUp(kelvora);
        recorded = entry.kind == ExportKind::Corrections
                       ? recordedCorrectionsOf(kelvora, entry.exportKey)
                       : recordedLinesOf(kelvora, entry.exportKey);
    } catch (const Failure& failure) {
        throw Failure(QStringLiteral("Whether %1 reached Kelvora is written in the record of "
                                     "exported lines in %2, and that record could not be read "
                                     "(%3), so your finding is not recorded: try again once the "
                                     "server can be reached.")
                          .arg(exportName(entry), kelvoraOf(entry), failure.description()));
    }
    const bool sentLines =
        !entry.exportKey.isEmpty() &&
        std::any_of(entry.tracking.begin(), entry.tracking.end(),
                    [](const JournalTrackingRow& row) { return !row.txnLineId.isEmpty(); });
    if (!sentLines)
        return; // the record holds QuickBooks lines only
    const bool undo = entry.state == ExportState::Undoing;
    const bool foundThere = (found == FoundInKelvora::Went) != undo;
    if (foundThere == (recorded > 0))
        return;
    throw Failure(QStringLiteral("The record of exported lines in %1 holds %2 of %3 under its "
                                 "key, so what the export wrote is %4 in Kelvora. Your finding is "
                                 "not recorded: look in Kelvora again, then record what you find.")
                      .arg(kelvoraOf(entry), lineCount(recorded), exportName(entry),
                           recorded > 0 ? QStringLiteral("still") : QStringLiteral("not")));
}

// The operator's word, recorded: the message saying so.
QString recordByHand(ExportJournal& journal, const JournalEntry& entry, FoundInKelvora found)
{
    const bool went = found == FoundInKelvora::Went;
    const QString name = exportName(entry);
    if (entry.state != ExportState::Undoing && went) {
        journal.settle(entry.id, ExportState::Exported);
        return QStringLiteral("As you found, %1 reached %2; the export journal now "
                              "lists it as exported.")
            .arg(name, kelvoraOf(entry));
    }
    if (entry.state == ExportState::Pending) {
        journal.remove(entry.id);
        return QStringLiteral("As you found, %1 did not reach %2; the export "
                              "journal no longer lists it. Export again if it is still "
                              "wanted.")
            .arg(name, kelvoraOf(entry));
    }
    // An entry of unknown state stays listed: what it was is not known.
    if (entry.state == ExportState::Unknown) {
        journal.settle(entry.id, ExportState::Undone);
        return QStringLiteral("As you found, %1 does not hold what %2 wrote; the export journal "
                              "now lists it as undone.")
            .arg(kelvoraOf(entry), name);
    }
    journal.settle(entry.id, went ? ExportState::Undone : ExportState::Exported);
    return went ? QStringLiteral("As you found, the undo of %1 reached %2; the "
                                 "export journal now lists it as undone.")
                      .arg(name, kelvoraOf(entry))
                : QStringLiteral("As you found, the undo of %1 did not reach %2; "
                                 "the export journal lists the export as exported again.")
                      .arg(name, kelvoraOf(entry));
}

} // namespace

bool settleUnfinishedExports(StagingStore& staging, Operator& op)
{
    const QList<Unsettled> left =
        settleWhatCan(staging, op, ExportJournal(staging.database()).unsettled()).left;
    for (const Unsettled& unsettled : left)
        op.inform(unsettled.why, journalTitle);
    return left.isEmpty();
}

void requireSettledExports(StagingStore& staging, Operator& op)
{
    const QList<Unsettled> left =
        settleWhatCan(staging, op, ExportJournal(staging.database()).unsettled()).left;
    if (left.isEmpty())
        return;
    QStringList reasons;
    for (const Unsettled& unsettled : left)
        reasons << unsettled.why;
    throw Failure(reasons.join(QStringLiteral("\r\n\r\n")) + QStringLiteral("\r\n\r\n") +
                  whatToDo(left.first(), workspaceOf(staging)));
}

void requireReadableEntriesAfter(StagingStore& staging, qint64 id)
{
    for (const JournalEntry& entry : ExportJournal(staging.database()).unreadable()) {
        if (entry.id > id)
            throw Failure(unknownState(entry) +
                          QStringLiteral(", so whether Kelvora holds what it wrote is not known, "
                                         "and Undo Last Export cannot tell which export is the "
                                         "last. Nothing was changed. ") +
                          settlingUnknownState(entry, workspaceOf(staging)));
    }
}

void tellUnsettledExports(StagingStore& staging, Operator& op, CommandOutcome& outcome)
{
    ExportJournal journal(staging.database());
    for (const JournalEntry& entry : journal.unsettled()) {
        outcome.needsAttention(QStringLiteral("%1 waits to be settled").arg(exportName(entry)));
        op.inform(QStringLiteral("Whether %1 reached Kelvora is not recorded yet: it waits to be "
                                 "settled (it may still be under way, or Halvane stopped before "
                                 "recording it). The next export or undo looks at %2 first and "
                                 "settles it, or fails saying what stands in the way.")
                      .arg(exportName(entry), kelvoraOf(entry)),
                  journalTitle);
    }
    for (const JournalEntry& entry : journal.unreadable()) {
        outcome.needsAttention(QStringLiteral("%1 waits to be settled").arg(exportName(entry)));
        op.inform(unknownState(entry) +
                      QStringLiteral(": it waits to be settled, and Undo Last Export with it. ") +
                      settlingUnknownState(entry, workspaceOf(staging)),
                  journalTitle);
    }
}

void settleExportByHand(StagingStore& staging, Operator& op, FoundInKelvora found)
{
    ExportJournal journal(staging.database());
    QList<JournalEntry> entries = journal.unsettled() + journal.unreadable();
    std::sort(entries.begin(), entries.end(),
              [](const JournalEntry& a, const JournalEntry& b) { return a.id < b.id; });
    const Settling settling = settleWhatCan(staging, op, entries);
    if (settling.left.isEmpty()) {
        op.inform(settling.settled > 0
                      ? QStringLiteral("Halvane could look at Kelvora and settled the "
                                       "export journal by what it holds; your finding was not "
                                       "needed.")
                      : QStringLiteral("Every export and undo in the export journal is settled; "
                                       "nothing was changed."),
                  journalTitle);
        return;
    }
    const Unsettled& oldest = settling.left.first();
    if (oldest.inUse)
        throw Failure(oldest.why + QStringLiteral(" While Kelvora is in use, your finding is not "
                                                  "recorded: try again once it is free."));
    if (namesServer(oldest.entry.kelvoraFile))
        requireServerRecordAgrees(oldest.entry, found);
    op.inform(recordByHand(journal, oldest.entry, found), journalTitle);
}

} // namespace halvane

#include "export/UnfinishedExports.h"

#include "core/Errors.h"
#include "core/Operator.h"
#include "data/Database.h"
#include "data/KelvoraStore.h"
#include "data/ServerLocation.h"
#include "data/StagingStore.h"
#include "export/ExportDescription.h"
#include "export/KelvoraComparison.h"

#include <QDir>
#include <QFileInfo>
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

// Records what Kelvora shows of the entry and says so, for the operator.
QString settle(ExportJournal& journal, const JournalEntry& entry, bool inKelvora)
{
    const QString kelvora = kelvoraOf(entry);
    if (entry.state == ExportState::Pending) {
        const QString opening =
            QStringLiteral("Halvane stopped during %1 before it could record whether the export "
                           "reached Kelvora. ")
                .arg(exportName(entry));
        if (inKelvora) {
            journal.setState(entry.id, ExportState::Exported);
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
        journal.setState(entry.id, ExportState::Exported);
        return opening + QStringLiteral("%1 still holds what the export wrote, so the "
                                        "export journal lists it as exported; use Undo Last "
                                        "Export again if it should still be undone.")
                             .arg(kelvora);
    }
    journal.setState(entry.id, ExportState::Undone);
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
    std::optional<Transaction> writeLock; // released before kelvora is closed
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

// Settles every entry Kelvora can tell about, telling the operator after
// Kelvora's lock is let go, so that no message box holds it.
Settling settleWhatCan(StagingStore& staging, Operator& op)
{
    ExportJournal journal(staging.database());
    Settling settling;
    for (const JournalEntry& entry : journal.unsettled()) {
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

// What the operator can do about an entry left unsettled in the journal of
// the staging file in workspace.
QString whatToDo(const Unsettled& unsettled, const QString& workspace)
{
    if (unsettled.inUse)
        return QStringLiteral("Exports and undos wait until it is settled: try again once the "
                              "export under way has finished or the program holding Kelvora "
                              "has let it go.");
    const bool undo = unsettled.entry.state == ExportState::Undoing;
    const QString readable = namesServer(unsettled.entry.kelvoraFile)
                                 ? QStringLiteral("the database server can be reached")
                                 : QStringLiteral("Kelvora's file is in its place and can be read");
    return QStringLiteral("Exports and undos wait until it is settled. Once %6, try again. If it "
                          "cannot be, look in "
                          "Kelvora whether %1, then record what you found by running, in this "
                          "workspace,\r\n%2\r\nwhen %3, or\r\n%4\r\nwhen %5.")
        .arg(undo ? QStringLiteral("the undo took out what the export wrote")
                  : QStringLiteral("what the export wrote is there"),
             settleStep(workspace, "went"),
             undo ? QStringLiteral("it did") : QStringLiteral("it is"),
             settleStep(workspace, "not-sent"),
             undo ? QStringLiteral("what the export wrote is still there")
                  : QStringLiteral("it is not"),
             readable);
}

// The operator's word, recorded: the message saying so.
QString recordByHand(ExportJournal& journal, const JournalEntry& entry, FoundInKelvora found)
{
    const bool went = found == FoundInKelvora::Went;
    const QString name = exportName(entry);
    if (entry.state == ExportState::Pending) {
        if (!went) {
            journal.remove(entry.id);
            return QStringLiteral("As you found, %1 did not reach %2; the export "
                                  "journal no longer lists it. Export again if it is still "
                                  "wanted.")
                .arg(name, kelvoraOf(entry));
        }
        journal.setState(entry.id, ExportState::Exported);
        return QStringLiteral("As you found, %1 reached %2; the export journal now "
                              "lists it as exported.")
            .arg(name, kelvoraOf(entry));
    }
    journal.setState(entry.id, went ? ExportState::Undone : ExportState::Exported);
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
    const QList<Unsettled> left = settleWhatCan(staging, op).left;
    for (const Unsettled& unsettled : left)
        op.inform(unsettled.why, journalTitle);
    return left.isEmpty();
}

void requireSettledExports(StagingStore& staging, Operator& op)
{
    const QList<Unsettled> left = settleWhatCan(staging, op).left;
    if (left.isEmpty())
        return;
    QStringList reasons;
    for (const Unsettled& unsettled : left)
        reasons << unsettled.why;
    throw Failure(reasons.join(QStringLiteral("\r\n\r\n")) + QStringLiteral("\r\n\r\n") +
                  whatToDo(left.first(), QFileInfo(staging.database().location()).absolutePath()));
}

void settleExportByHand(StagingStore& staging, Operator& op, FoundInKelvora found)
{
    const Settling settling = settleWhatCan(staging, op);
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
    ExportJournal journal(staging.database());
    op.inform(recordByHand(journal, oldest.entry, found), journalTitle);
}

} // namespace halvane

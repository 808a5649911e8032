/*
 * Sends corrected tracking rows to Kelvora, with the on-hand changes they cause, in one
 * transaction that ends by committing the journal entry. The checks and the per-item sums are done
 * once beforehand. Only the claim, the writes and the commit sit in the block that is retried on a
 * conflict.
 */
#include "export/ExportCorrections.h"

#include "core/CommandContext.h"
#include "core/Session.h"
#include "data/KelvoraStore.h"
#include "data/StagingStore.h"
#include "export/ConflictRetry.h"
#include "export/JournalledCommit.h"
#include "export/KelvoraSalesWrites.h"
#include "export/ServerCorrectionRecord.h"
#include "export/UnfinishedExports.h"

namespace halvane {

CorrectionsSent exportCorrections(CommandContext& ctx, CorrectionRows corrections)
{
    Database& staging = ctx.staging.database();
    requireSettledExports(ctx.staging, ctx.op);
    ExportJournal journal(staging);
    KelvoraStore kelvora(ctx.session.settings.PM_PATH);
    Database& target = kelvora.database();
    target.requireIntact();
    std::optional<ServerCorrectionRecord> record =
        ServerCorrectionRecord::of(target, staging, corrections.company);
    target.requireColumns(QStringLiteral("item_tracking"), trackingColumns());
    const bool deduct = ctx.session.settings.DEDUCT_SALES;
    QHash<qint64, double> deductions;
    if (deduct) {
        target.requireColumns(QStringLiteral("inventory"),
                              {QStringLiteral("item_number"), QStringLiteral("inventory_onhand")});
        // Summed before the rows are moved into the entry below. An item's rows net out: -5 taken
        // back and 8 sent again leave 3 to deduct.
        for (const JournalTrackingRow& row : std::as_const(corrections.rows))
            deductions[row.itemNumber] += row.quantity;
    }

    JournalEntry entry = newExportEntry(ExportKind::Corrections, target.location());
    entry.tracking = std::move(corrections.rows);
    retryOnConflict([&] {
        ImmediateWriteTransaction transaction(target);
        if (deduct)
            target.lockTables({QStringLiteral("inventory")});
        // First, so that a workstation sending the same correction at the
        // same moment stops one of them before either has written a row.
        if (record)
            record->claim(entry, corrections.versions);
        writeTracking(target, entry.tracking);
        // Without deduction the sums are empty. Assigning, not appending, means a retry replaces
        // what the attempt before it recorded.
        entry.onHand = deductRecordingOnHand(target, deductions);
        commitExport(transaction, journal, entry);
    });
    return {entry.tracking.size(), entry.onHand.size()};
}

} // namespace halvane

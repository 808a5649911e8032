#include "export/UndoLastExport.h"

#include "core/CommandContext.h"
#include "core/CommandOutcome.h"
#include "core/Operator.h"
#include "core/RunningTotal.h"
#include "data/KelvoraStore.h"
#include "data/ServerLocation.h"
#include "data/StagingStore.h"
#include "export/ConflictRetry.h"
#include "export/ExportDescription.h"
#include "export/JournalledCommit.h"
#include "export/KelvoraComparison.h"
#include "export/OnHandRecord.h"
#include "export/ServerCorrectionRecord.h"
#include "export/ServerLineRecord.h"
#include "export/UnfinishedExports.h"

#include <algorithm>

namespace halvane {

namespace {

const QString undoTitle = QStringLiteral("Undo Last Export");
// A refusal names this many rows and counts the rest.
constexpr qsizetype rowsNamed = 12;

QString whatItWrote(const JournalEntry& entry)
{
    QStringList parts;
    if (!entry.tracking.isEmpty()) {
        RunningTotal quantity;
        for (const JournalTrackingRow& row : entry.tracking)
            quantity.add(row.quantity);
        parts << QStringLiteral("%1 sales lines with a total quantity of %2")
                     .arg(entry.tracking.size())
                     .arg(quantity.text());
    }
    if (!entry.onHand.isEmpty())
        parts << QStringLiteral("the on-hand quantity of %1 items").arg(entry.onHand.size());
    if (!entry.customers.isEmpty()) {
        QList<qint64> numbers;
        for (const JournalCustomer& customer : entry.customers)
            numbers << customer.number;
        parts << QStringLiteral("%1 customers (%2) with their sales history")
                     .arg(entry.customers.size())
                     .arg(numberRanges(numbers));
    }
    return parts.join(QStringLiteral("; "));
}

bool deducted(const JournalOnHand& row)
{
    return !row.deducted.isNull();
}

// Names only what this export did.
QString whatUndoingDoes(const JournalEntry& entry)
{
    QStringList parts;
    if (!entry.tracking.isEmpty() || !entry.customers.isEmpty())
        parts << QStringLiteral("removes what it added");
    if (std::any_of(entry.onHand.begin(), entry.onHand.end(), deducted))
        parts << QStringLiteral("gives back the on-hand quantities it deducted");
    if (!std::all_of(entry.onHand.begin(), entry.onHand.end(), deducted))
        parts << QStringLiteral("puts back the on-hand quantities it changed");
    return parts.join(QStringLiteral(" and "));
}

// The tables undoing entry changes after checking them.
QStringList tablesChanged(const JournalEntry& entry)
{
    QStringList tables;
    if (!entry.onHand.isEmpty())
        tables << QStringLiteral("inventory");
    if (!entry.customers.isEmpty())
        tables << QStringLiteral("customer");
    return tables;
}

QString undoQuestion(const JournalEntry& entry)
{
    const QString name = exportName(entry);
    return QStringLiteral("Undo %1 into %2 ?\r\n\r\nIt wrote %3. Undoing %4.")
        .arg(name, shownLocation(entry.kelvoraFile), whatItWrote(entry), whatUndoingDoes(entry));
}

// The first rowsNamed problems, one a line, and a count of the rest.
QString fewNamed(QStringList problems)
{
    const qsizetype more = problems.size() - rowsNamed;
    if (more > 0) {
        problems.resize(rowsNamed);
        problems << QStringLiteral("... and %1 more.").arg(more);
    }
    return problems.join(QStringLiteral("\r\n"));
}

QString refusal(const JournalEntry& entry, const QStringList& inTheWay)
{
    return QStringLiteral("Kelvora changed after %1, so it cannot be undone exactly:\r\n\r\n%2"
                          "\r\n\r\nNothing was changed. Utilities > Export History lists what the "
                          "export wrote: correct Kelvora by hand from that list, or put the rows "
                          "named above back as the export left them and undo again.")
        .arg(exportName(entry), fewNamed(inTheWay));
}

QString journalDisagrees(const JournalEntry& entry, const QStringList& unlike)
{
    return QStringLiteral("Halvane cannot undo %1: the export journal in the staging file does "
                          "not agree with itself about what the export deducted, so what the "
                          "undo would give back is not known:\r\n\r\n%2\r\n\r\nThe journal was "
                          "damaged or edited after the export. Nothing was changed; correct "
                          "Kelvora by hand, using the Export History list.")
        .arg(exportName(entry), fewNamed(unlike));
}

// Rows are told apart by the keys the engine gave when they were written; an
// Access table without an AutoNumber gives none.
bool everyRowKeyed(const JournalEntry& entry)
{
    const auto keyed = [](const auto& row) { return !row.kelvoraRow.isNull(); };
    return std::all_of(entry.tracking.begin(), entry.tracking.end(), keyed) &&
           std::all_of(entry.customers.begin(), entry.customers.end(), keyed) &&
           std::all_of(entry.history.begin(), entry.history.end(), keyed);
}

void takeBack(Database& kelvora, const JournalEntry& entry)
{
    const auto removal = [&](const QString& table) {
        return kelvora.prepare(
            QStringLiteral("delete from %1 where %2 = ?").arg(table, kelvora.rowKeyColumn(table)));
    };
    Statement removeTracking = removal(QStringLiteral("item_tracking"));
    for (const JournalTrackingRow& row : entry.tracking)
        removeTracking.run({row.kelvoraRow});
    Statement restoreOnHand = kelvora.prepare(
        QStringLiteral("update inventory set inventory_onhand = ? where item_number = ?"));
    // What other workstations and Kelvora's users changed since stays.
    Statement giveBack = kelvora.prepare(QStringLiteral(
        "update inventory set inventory_onhand = inventory_onhand + ? where item_number = ?"));
    for (const JournalOnHand& row : entry.onHand) {
        if (deducted(row))
            giveBack.run({row.deducted, row.itemNumber});
        else
            restoreOnHand.run({row.before, row.itemNumber});
    }
    Statement removeHistory = removal(QStringLiteral("cust_sales_history"));
    for (const JournalHistoryRow& row : entry.history)
        removeHistory.run({row.kelvoraRow});
    Statement removeCustomer = removal(QStringLiteral("customer"));
    for (const JournalCustomer& customer : entry.customers)
        removeCustomer.run({customer.kelvoraRow});
}

} // namespace

void undoLastExport(CommandContext& ctx)
{
    Operator& op = ctx.op;
    requireSettledExports(ctx.staging, op);
    ExportJournal journal(ctx.staging.database());
    const std::optional<JournalEntry> entry = journal.lastExported();
    requireReadableEntriesAfter(ctx.staging, entry ? entry->id : 0);
    if (!entry) {
        op.inform(QStringLiteral("No export is left to undo."), undoTitle);
        return;
    }
    if (!everyRowKeyed(*entry)) {
        op.inform(QStringLiteral("Halvane cannot undo %1: %2 gave no row keys when the export "
                                 "wrote into it, so the rows it wrote cannot be told from others. "
                                 "Nothing was changed; correct Kelvora by hand, using the Export "
                                 "History list.")
                      .arg(exportName(*entry), kelvoraNamed(entry->kelvoraFile)),
                  undoTitle);
        return;
    }
    if (const QStringList unlike = deductionsUnlikeTheirLines(*entry); !unlike.isEmpty()) {
        ctx.outcome.summary = QStringLiteral("Nothing taken out: the export journal does not "
                                             "agree with itself about %1.")
                                  .arg(exportName(*entry));
        ctx.outcome.needsAttention(
            QStringLiteral("%1 could not be undone").arg(exportName(*entry)));
        op.inform(journalDisagrees(*entry, unlike), undoTitle);
        return;
    }
    if (!op.askNoByDefault(undoQuestion(*entry), undoTitle))
        return;

    Database kelvora(entry->kelvoraFile);
    kelvora.requireIntact();
    requireServerSetUp(kelvora);
    QStringList inTheWay;
    retryOnConflict([&] {
        // Checked inside the transaction, so nothing changes between the check and the writes.
        ImmediateWriteTransaction transaction(kelvora);
        kelvora.lockTables(tablesChanged(*entry));
        inTheWay = rowsInTheWay(kelvora, *entry);
        if (inTheWay.isEmpty()) {
            takeBack(kelvora, *entry);
            takeOutServerLines(kelvora, *entry);
            takeOutServerCorrections(kelvora, *entry);
            commitUndo(transaction, journal, *entry);
        }
    });
    if (!inTheWay.isEmpty()) {
        ctx.outcome.summary =
            QStringLiteral("Nothing taken out: Kelvora changed after %1.").arg(exportName(*entry));
        ctx.outcome.needsAttention(
            QStringLiteral("%1 could not be undone").arg(exportName(*entry)));
        op.inform(refusal(*entry, inTheWay), undoTitle);
        return;
    }
    ctx.outcome.summary =
        QStringLiteral("Took out %1: %2.").arg(exportName(*entry), whatItWrote(*entry));
    op.inform(
        QStringLiteral("Undid %1: Kelvora no longer holds what it wrote.").arg(exportName(*entry)),
        undoTitle);
}

} // namespace halvane

#include "export/ExportItems.h"

#include "core/CommandContext.h"
#include "core/CommandOutcome.h"
#include "core/Numbers.h"
#include "core/Operator.h"
#include "core/RunningTotal.h"
#include "core/Session.h"
#include "core/Text.h"
#include "data/KelvoraStore.h"
#include "data/RowColumns.h"
#include "data/StagingStore.h"
#include "export/ClearAfterExport.h"
#include "export/ConflictRetry.h"
#include "export/ExportDescription.h"
#include "export/JournalledCommit.h"
#include "export/KelvoraSalesWrites.h"
#include "export/OnHandRecord.h"
#include "export/RepeatedLines.h"
#include "export/ServerLineRecord.h"
#include "export/UnfinishedExports.h"

#include <QSet>
#include <cmath>
#include <limits>
#include <optional>

namespace halvane {

namespace {

const QString exportTitle = QStringLiteral("Export Data");

// A staged line as it goes; its invoice number is taken from its reference.
const RowColumns<JournalTrackingRow> stagedLineColumns{
    {"Item_Number", &JournalTrackingRow::itemNumber},
    {"C_Number", &JournalTrackingRow::customerNumber},
    {"Invoice_Date", &JournalTrackingRow::invoiceDate},
    {"Invoice_Ref", &JournalTrackingRow::invoiceRef},
    {"Quantity", &JournalTrackingRow::quantity},
    {"TxnID", &JournalTrackingRow::txnId},
    {"TxnLineID", &JournalTrackingRow::txnLineId},
    {"QB_Company", &JournalTrackingRow::qbCompany},
    {"Full_Name", &JournalTrackingRow::qbItem},
    {"C_Name", &JournalTrackingRow::qbCustomer},
};

struct OnHandRow {
    qint64 itemNumber;
    double quantity;
};

const RowColumns<OnHandRow> onHandColumns{
    {"Item_Number", &OnHandRow::itemNumber},
    {"Quantity_OnHand", &OnHandRow::quantity},
};

// The lines as they go to Kelvora and into the journal, in one list: a
// million of them are held once, not once more as they are written. The
// others are counted in left.
QList<JournalTrackingRow> exportableLines(Database& staging, LinesLeftBehind& left)
{
    QList<JournalTrackingRow> rows;
    // An invoice's lines follow each other, and reading a number the
    // operator's way takes about a microsecond: each reference is read once.
    QString lastRef;
    qint64 lastNumber = invoiceNumber(lastRef);
    forEachRow(staging, stagedLineColumns, QStringLiteral("from Brimwell order by id"),
               [&](JournalTrackingRow&& line) {
                   // A missing number reads as 0, which leaves the line unmatched.
                   if (line.itemNumber == 0 || line.customerNumber == 0) {
                       left.countUnmatched(line.itemNumber != 0, line.customerNumber != 0);
                       return;
                   }
                   if (line.invoiceRef != lastRef) {
                       lastRef = line.invoiceRef;
                       lastNumber = invoiceNumber(lastRef);
                   }
                   line.invoiceNumber = lastNumber;
                   rows.append(std::move(line));
               });
    return rows;
}

// Why no staged QuickBooks inventory can replace Kelvora's, or nothing when some can.
// Replacing with none would set every on-hand quantity to 0.
std::optional<QString> noInventoryToReplace(Database& staging)
{
    if (staging.prepare(QStringLiteral("select * from QB_Inventory where Item_Number <> 0"))
            .run()
            .next())
        return std::nullopt;
    const qint64 items = staging.count(QStringLiteral("select count(*) from QB_Inventory"));
    if (items == 0)
        return QStringLiteral("no QuickBooks inventory is staged");
    return QStringLiteral("none of the %1 QuickBooks inventory items staged has a Kelvora item "
                          "number")
        .arg(items);
}

const QString inventorySteps =
    QStringLiteral("use Tasks > Get Inventory On Hand, then Validate items, before exporting.");

QList<OnHandRow> stagedOnHand(Database& staging)
{
    return readRows(staging, onHandColumns,
                    QStringLiteral("from QB_Inventory where Item_Number <> 0 and "
                                   "Quantity_OnHand > 0 order by id"));
}

// The warnings the deduction gives, shown before anything is written so that
// no write on Kelvora's file waits on the operator.
void warnAboutMissingItems(Database& kelvora, const QList<JournalTrackingRow>& lines, Operator& op)
{
    QSet<qint64> known;
    Statement query = kelvora.prepare(QStringLiteral("select item_number from inventory")).run();
    while (query.next())
        known.insert(query.value(0).toLongLong());
    for (const JournalTrackingRow& line : lines) {
        if (!known.contains(line.itemNumber))
            op.inform(QStringLiteral("Warning - Item Not Found: ") +
                          plainNumber(double(line.itemNumber)),
                      QStringLiteral("Update Inventory"));
    }
}

void noteOnHandLeftAlone(CommandOutcome& outcome, const std::optional<QString>& noInventory)
{
    if (noInventory)
        outcome.needsAttention(QStringLiteral("Kelvora's on-hand quantities left as they are: ") +
                               *noInventory);
}

QString leftBehindText(const LinesLeftBehind& left)
{
    return QStringLiteral("%1 left behind (%2)")
        .arg(counted(left.total(), QStringLiteral("line"), QStringLiteral("lines")),
             left.reasons());
}

// The lines that went and those left behind, with the on-hand values the export
// changed; lines not matched and on-hand values not replaced need a person.
void noteExport(CommandOutcome& outcome, qsizetype sent, const LinesLeftBehind& left,
                qsizetype onHandChanged, const std::optional<QString>& noInventory)
{
    outcome.summary = counted(sent, QStringLiteral("line"), QStringLiteral("lines")) +
                      QStringLiteral(" exported");
    if (left.total() != 0)
        outcome.summary += QStringLiteral(", ") + leftBehindText(left);
    if (const LinesLeftBehind forAPerson = left.needingAPerson(); forAPerson.total() != 0)
        outcome.needsAttention(leftBehindText(forAPerson));
    outcome.summary +=
        QStringLiteral("; ") +
        counted(onHandChanged, QStringLiteral("on-hand value"), QStringLiteral("on-hand values")) +
        QStringLiteral(" changed.");
    noteOnHandLeftAlone(outcome, noInventory);
}

// After an export every staged line with both Kelvora numbers went, or was
// left out because its QuickBooks line is in Kelvora already: clearing those
// leaves the lines a person still has to match.
void clearLinesThatWent(CommandContext& ctx)
{
    Database& staging = ctx.staging.database();
    Statement cleared = staging
                            .prepare(QStringLiteral(
                                "delete from Brimwell where Item_Number <> 0 and C_Number <> 0"))
                            .run();
    const qint64 went = cleared.numRowsAffected();
    const qint64 kept = staging.count(QStringLiteral("select count(*) from Brimwell"));
    const QString stay = kept == 0 ? QStringLiteral("no staged line is left")
                         : kept == 1
                             ? QStringLiteral("1 line that did not go stays staged")
                             : QStringLiteral("%1 lines that did not go stay staged").arg(kept);
    const QString text =
        QStringLiteral("Cleared %1 that went to Kelvora; %2.")
            .arg(counted(went, QStringLiteral("staged line"), QStringLiteral("staged lines")),
                 stay);
    ctx.op.inform(text, QStringLiteral("Clear"));
    ctx.outcome.summary += QLatin1Char(' ') + text;
}

} // namespace

qint64 invoiceNumber(const QString& invoiceRef)
{
    const auto number = localeNumber(invoiceRef);
    if (!number)
        return 0;
    const double whole = std::floor(*number);
    // Kelvora's invoice numbers are 32-bit: a longer run of digits is no invoice number.
    if (whole < std::numeric_limits<qint32>::min() || whole > std::numeric_limits<qint32>::max())
        return 0;
    return qint64(whole);
}

void exportItemsThen(CommandContext& ctx, AfterExport afterNo)
{
    Operator& op = ctx.op;
    const Settings& settings = ctx.session.settings;
    Database& staging = ctx.staging.database();
    requireSettledExports(ctx.staging, op);
    ExportJournal journal(staging);

    const bool anyMatchedItem =
        staging.prepare(QStringLiteral("select * from brimwell where item_number <> 0"))
            .run()
            .next();
    const std::optional<QString> noInventory =
        settings.PROCESS_INVENTORY ? noInventoryToReplace(staging) : std::nullopt;
    const bool replaceInventory = settings.PROCESS_INVENTORY && !noInventory;
    if (!anyMatchedItem) {
        const QString nothingToExport = QStringLiteral(
            "No items were found to export.  Be sure to 'Validate Items' before exporting.");
        const bool anyLine = ctx.staging.hasSalesLines();
        ctx.outcome.summary =
            anyLine ? QStringLiteral("Nothing exported: no staged line has a Kelvora item number.")
                    : QStringLiteral("Nothing exported: no sales line is staged.");
        if (anyLine)
            ctx.outcome.needsAttention(QStringLiteral("no staged line has a Kelvora item number"));
        if (!settings.PROCESS_INVENTORY) {
            op.inform(nothingToExport, exportTitle);
            return;
        }
        if (noInventory) {
            noteOnHandLeftAlone(ctx.outcome, noInventory);
            op.inform(nothingToExport +
                          QStringLiteral("\r\n\r\nThere is no inventory to process either: %1; ")
                              .arg(*noInventory) +
                          inventorySteps,
                      exportTitle);
            return;
        }
        if (!op.ask(QStringLiteral("No items were found to export. OK to process inventory ?"),
                    exportTitle))
            return;
    } else if (!op.ask(QStringLiteral("OK to export validated items to Kelvora ?"), exportTitle)) {
        return;
    }

    KelvoraStore kelvora(settings.PM_PATH);
    Database& target = kelvora.database();
    target.requireIntact();
    std::optional<ServerLineRecord> serverLines = ServerLineRecord::of(target, staging);
    LinesLeftBehind left;
    QList<JournalTrackingRow> lines = exportableLines(staging, left);
    const RepeatedLinesChoice repeats = leaveOutRepeatedLines(
        lines, journal, op,
        serverLines ? serverLines->exportedLines() : QHash<QString, QList<QDateTime>>{},
        serverLines ? serverLines->linesOtherWorkstationsSent() : QHash<QString, QString>{});
    left.alreadyExported = repeats.alreadyExported;
    left.stagedTwice = repeats.stagedTwice;
    if (anyMatchedItem) {
        op.status(QString());
        target.requireColumns(QStringLiteral("item_tracking"), trackingColumns());
    }
    const bool deduct = settings.DEDUCT_SALES && !lines.isEmpty();
    if (deduct || replaceInventory)
        target.requireColumns(QStringLiteral("inventory"),
                              {QStringLiteral("item_number"), QStringLiteral("inventory_onhand")});
    if (deduct)
        warnAboutMissingItems(target, lines, op);
    const QList<OnHandRow> onHand = replaceInventory ? stagedOnHand(staging) : QList<OnHandRow>{};

    RunningTotal quantityShipped;
    for (const JournalTrackingRow& line : lines)
        quantityShipped.add(line.quantity);
    RunningTotal inventoryTotal;
    // An item staged twice takes its last row's value, as updates in turn gave it.
    QHash<qint64, double> onHandByItem;
    for (const OnHandRow& row : onHand) {
        inventoryTotal.add(row.quantity);
        onHandByItem.insert(row.itemNumber, row.quantity);
    }

    qsizetype sent = 0;
    qsizetype onHandChanged = 0;
    {
        QHash<qint64, double> deductions;
        if (deduct)
            for (const JournalTrackingRow& line : lines)
                deductions[line.itemNumber] += line.quantity;
        JournalEntry entry = newExportEntry(ExportKind::Items, target.location());
        entry.tracking = std::move(lines);
        // Workstations deducting from other items do not wait for each other.
        // Replacing every on-hand value keeps the whole table.
        const HeldRows deducted(target, QStringLiteral("inventory"),
                                replaceInventory ? QList<qint64>{} : deductions.keys());
        retryOnConflict([&] {
            ImmediateWriteTransaction transaction(target);
            if (replaceInventory || (deduct && !deducted.held()))
                target.lockTables({QStringLiteral("inventory")});
            else
                target.lookUpByKeys();
            // First, so that a line another workstation sends at the same
            // moment stops one of them before either has written Kelvora's rows.
            if (serverLines)
                serverLines->claim(entry, repeats.sentAgain);
            writeTracking(target, entry.tracking);
            if (replaceInventory) {
                const OnHandRecord onHandRecord(target, true, deductions);
                deductSales(target, deductions);
                replaceOnHand(target, onHandByItem);
                entry.onHand = onHandRecord.changes();
            } else {
                entry.onHand = deductRecordingOnHand(target, deductions);
            }
            // Kelvora's write lock is held by now (on Access since the first
            // write): an export that got in since the question has committed.
            // On a server, the record's unique key has refused such lines already.
            refuseLinesSentMeanwhile(entry.tracking, journal, repeats);
            commitExport(transaction, journal, entry);
        });
        sent = entry.tracking.size();
        onHandChanged = entry.onHand.size();
    }
    noteExport(ctx.outcome, sent, left, onHandChanged, noInventory);

    if (replaceInventory)
        op.inform(QStringLiteral("Inventory Export Complete.  Total Inventory: ") +
                      inventoryTotal.text(),
                  QStringLiteral("Export Inventory to Kelvora"));
    else if (noInventory)
        op.inform(QStringLiteral("Kelvora's on-hand quantities were left as they are: %1. To "
                                 "replace them with QuickBooks' quantities, ")
                          .arg(*noInventory) +
                      inventorySteps,
                  QStringLiteral("Export Inventory to Kelvora"));
    if (askToClearAfterExport(op, quantityShipped.text(), sent, left))
        ctx.staging.clearEntries(op);
    else if (afterNo == AfterExport::ClearLinesThatWent)
        clearLinesThatWent(ctx);
}

void exportItems(CommandContext& ctx)
{
    exportItemsThen(ctx, AfterExport::KeepStaged);
}

} // namespace halvane

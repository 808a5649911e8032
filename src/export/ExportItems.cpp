#include "export/ExportItems.h"

#include "core/CommandContext.h"
#include "core/Numbers.h"
#include "core/Operator.h"
#include "core/RunningTotal.h"
#include "core/Session.h"
#include "core/Text.h"
#include "data/KelvoraStore.h"
#include "data/RowColumns.h"
#include "data/StagingStore.h"
#include "export/ExportDescription.h"
#include "export/JournalledCommit.h"
#include "export/OnHandRecord.h"
#include "export/UnfinishedExports.h"

#include <QSet>
#include <cmath>
#include <limits>

namespace halvane {

namespace {

const QString exportTitle = QStringLiteral("Export Data");

// A staged line as it reads, with the reference its invoice number is taken from.
struct StagedLine {
    JournalTrackingRow tracking;
    QString invoiceRef;
};

const RowColumns<StagedLine> stagedLineColumns{
    {"Item_Number", &StagedLine::tracking, &JournalTrackingRow::itemNumber},
    {"C_Number", &StagedLine::tracking, &JournalTrackingRow::customerNumber},
    {"Invoice_Date", &StagedLine::tracking, &JournalTrackingRow::invoiceDate},
    {"Invoice_Ref", &StagedLine::invoiceRef},
    {"Quantity", &StagedLine::tracking, &JournalTrackingRow::quantity},
    {"TxnID", &StagedLine::tracking, &JournalTrackingRow::txnId},
    {"TxnLineID", &StagedLine::tracking, &JournalTrackingRow::txnLineId},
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
// million of them are held once, not once more as they are written.
QList<JournalTrackingRow> exportableLines(Database& staging)
{
    QList<JournalTrackingRow> rows;
    // An invoice's lines follow each other, and reading a number the
    // operator's way takes about a microsecond: each reference is read once.
    QString lastRef;
    qint64 lastNumber = invoiceNumber(lastRef);
    forEachRow(staging, stagedLineColumns, QStringLiteral("from Brimwell order by id"),
               [&](StagedLine&& line) {
                   // A missing number reads as 0, which leaves the line unmatched.
                   if (line.tracking.itemNumber == 0 || line.tracking.customerNumber == 0)
                       return;
                   if (line.invoiceRef != lastRef) {
                       lastRef = line.invoiceRef;
                       lastNumber = invoiceNumber(lastRef);
                   }
                   line.tracking.invoiceNumber = lastNumber;
                   rows.append(std::move(line.tracking));
               });
    return rows;
}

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
    QSqlQuery query = kelvora.query(QStringLiteral("select item_number from inventory"));
    while (Database::next(query))
        known.insert(query.value(0).toLongLong());
    for (const JournalTrackingRow& line : lines) {
        if (!known.contains(line.itemNumber))
            op.inform(QStringLiteral("Warning - Item Not Found: ") +
                          plainNumber(double(line.itemNumber)),
                      QStringLiteral("Update Inventory"));
    }
}

// Lines whose QuickBooks line already went to Kelvora, and was not undone,
// go again only when the operator says so.
void leaveOutRepeatedLines(QList<JournalTrackingRow>& lines, ExportJournal& journal, Operator& op)
{
    const QHash<QString, QList<QDateTime>> exported = journal.exportedLines();
    qsizetype repeated = 0;
    QList<QDateTime> moments;
    for (const JournalTrackingRow& line : lines) {
        const auto found = exported.constFind(line.txnLineId);
        if (found == exported.constEnd())
            continue;
        ++repeated;
        moments << *found;
    }
    if (repeated == 0)
        return;
    const QString question =
        QStringLiteral("%1 of the %2 lines to export already went to Kelvora, on %3.\r\n\r\n"
                       "Export them again ?\r\n\r\nYes exports all %2 lines; No leaves those %1 "
                       "out and exports the other %4.")
            .arg(repeated)
            .arg(lines.size())
            .arg(exportMoments(moments))
            .arg(lines.size() - repeated);
    if (op.askNoByDefault(question, exportTitle))
        return;
    lines.removeIf(
        [&](const JournalTrackingRow& line) { return exported.contains(line.txnLineId); });
}

// Writes the lines into item_tracking, each noting the key of its Kelvora row.
void writeTracking(Database& kelvora, QList<JournalTrackingRow>& lines, bool deductSales)
{
    QSqlQuery append = kelvora.prepare(QStringLiteral(
        "insert into item_tracking (item_number, c_number, invoice_date, invoice_number, "
        "quantity_shipped) values (?, ?, ?, ?, ?)"));
    QSqlQuery deduct = kelvora.prepare(QStringLiteral(
        "update inventory set inventory_onhand = inventory_onhand - ? where item_number = ?"));
    for (JournalTrackingRow& line : lines) {
        Database::run(append, {line.itemNumber, line.customerNumber, line.invoiceDate,
                               line.invoiceNumber, line.quantity});
        line.kelvoraRow = kelvora.insertedRowKey(append);
        if (deductSales)
            Database::run(deduct, {line.quantity, line.itemNumber});
    }
}

void replaceOnHand(Database& kelvora, const QList<OnHandRow>& rows)
{
    kelvora.execute(QStringLiteral("Update Inventory set inventory_onhand = 0"));
    QSqlQuery update = kelvora.prepare(
        QStringLiteral("Update Inventory set inventory_onhand = ? where item_number = ?"));
    for (const OnHandRow& row : rows)
        Database::run(update, {row.quantity, row.itemNumber});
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

void exportItems(CommandContext& ctx)
{
    Operator& op = ctx.op;
    const Settings& settings = ctx.session.settings;
    Database& staging = ctx.staging.database();
    requireSettledExports(ctx.staging, op);
    ExportJournal journal(staging);

    const bool anyMatchedItem =
        staging.hasRows(QStringLiteral("select * from brimwell where item_number <> 0"));
    if (!anyMatchedItem) {
        if (!settings.PROCESS_INVENTORY) {
            op.inform(QStringLiteral("No items were found to export.  Be sure to 'Validate Items' "
                                     "before exporting."),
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
    QList<JournalTrackingRow> lines =
        anyMatchedItem ? exportableLines(staging) : QList<JournalTrackingRow>{};
    leaveOutRepeatedLines(lines, journal, op);
    if (anyMatchedItem) {
        op.status(QString());
        target.requireColumns(QStringLiteral("item_tracking"),
                              {QStringLiteral("item_number"), QStringLiteral("c_number"),
                               QStringLiteral("invoice_date"), QStringLiteral("invoice_number"),
                               QStringLiteral("quantity_shipped")});
    }
    const bool deduct = settings.DEDUCT_SALES && !lines.isEmpty();
    if (deduct || settings.PROCESS_INVENTORY)
        target.requireColumns(QStringLiteral("inventory"),
                              {QStringLiteral("item_number"), QStringLiteral("inventory_onhand")});
    if (deduct)
        warnAboutMissingItems(target, lines, op);
    const QList<OnHandRow> onHand =
        settings.PROCESS_INVENTORY ? stagedOnHand(staging) : QList<OnHandRow>{};

    RunningTotal quantityShipped;
    for (const JournalTrackingRow& line : lines)
        quantityShipped.add(line.quantity);
    RunningTotal inventoryTotal;
    for (const OnHandRow& row : onHand)
        inventoryTotal.add(row.quantity);

    {
        Transaction transaction(target);
        QSet<qint64> deducted;
        if (deduct)
            for (const JournalTrackingRow& line : lines)
                deducted.insert(line.itemNumber);
        const OnHandRecord onHandRecord(target, settings.PROCESS_INVENTORY, deducted);
        JournalEntry entry = newExportEntry(ExportKind::Items, target.filePath());
        entry.tracking = std::move(lines);
        writeTracking(target, entry.tracking, deduct);
        if (settings.PROCESS_INVENTORY)
            replaceOnHand(target, onHand);
        entry.onHand = onHandRecord.changes();
        commitExport(transaction, journal, entry);
    }

    if (settings.PROCESS_INVENTORY)
        op.inform(QStringLiteral("Inventory Export Complete.  Total Inventory: ") +
                      inventoryTotal.text(),
                  QStringLiteral("Export Inventory to Kelvora"));
    if (op.ask(QStringLiteral("End of Export.  Total Qty Shipped: ") + quantityShipped.text() +
                   QStringLiteral("\r\n\r\nOK to clear entries ?"),
               QStringLiteral("Export to Kelvora")))
        ctx.staging.clearEntries(op);
}

} // namespace halvane

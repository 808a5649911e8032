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

#include <QSet>
#include <cmath>
#include <limits>

namespace halvane {

namespace {

const QString exportTitle = QStringLiteral("Export Data");

struct TrackingRow {
    qint64 itemNumber;
    qint64 customerNumber;
    QVariant invoiceDate;
    QString invoiceRef;
    double quantity;
};

const RowColumns<TrackingRow> trackingColumns{
    {"Item_Number", &TrackingRow::itemNumber},   {"C_Number", &TrackingRow::customerNumber},
    {"Invoice_Date", &TrackingRow::invoiceDate}, {"Invoice_Ref", &TrackingRow::invoiceRef},
    {"Quantity", &TrackingRow::quantity},
};

struct OnHandRow {
    qint64 itemNumber;
    double quantity;
};

const RowColumns<OnHandRow> onHandColumns{
    {"Item_Number", &OnHandRow::itemNumber},
    {"Quantity_OnHand", &OnHandRow::quantity},
};

QList<TrackingRow> exportableLines(Database& staging)
{
    QList<TrackingRow> rows =
        readRows(staging, trackingColumns, QStringLiteral("from Brimwell order by id"));
    // A missing number reads as 0, which leaves the line unmatched.
    rows.removeIf(
        [](const TrackingRow& row) { return row.itemNumber == 0 || row.customerNumber == 0; });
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
void warnAboutMissingItems(Database& kelvora, const QList<TrackingRow>& lines, Operator& op)
{
    QSet<qint64> known;
    QSqlQuery query = kelvora.query(QStringLiteral("select item_number from inventory"));
    while (query.next())
        known.insert(query.value(0).toLongLong());
    for (const TrackingRow& line : lines) {
        if (!known.contains(line.itemNumber))
            op.inform(QStringLiteral("Warning - Item Not Found: ") +
                          plainNumber(double(line.itemNumber)),
                      QStringLiteral("Update Inventory"));
    }
}

void writeTracking(Database& kelvora, const QList<TrackingRow>& lines, bool deductSales)
{
    QSqlQuery append = kelvora.prepare(QStringLiteral(
        "insert into item_tracking (item_number, c_number, invoice_date, invoice_number, "
        "quantity_shipped) values (?, ?, ?, ?, ?)"));
    QSqlQuery deduct = kelvora.prepare(QStringLiteral(
        "update inventory set inventory_onhand = inventory_onhand - ? where item_number = ?"));
    for (const TrackingRow& line : lines) {
        Database::run(append, {line.itemNumber, line.customerNumber, line.invoiceDate,
                               invoiceNumber(line.invoiceRef), line.quantity});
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
    const QList<TrackingRow> lines = anyMatchedItem ? exportableLines(staging) : QList<TrackingRow>{};
    if (anyMatchedItem) {
        op.status(QString());
        target.requireColumns(QStringLiteral("item_tracking"),
                              {QStringLiteral("item_number"), QStringLiteral("c_number"),
                               QStringLiteral("invoice_date"), QStringLiteral("invoice_number"),
                               QStringLiteral("quantity_shipped")});
    }
    const bool deduct = settings.DEDUCT_SALES && !lines.isEmpty();
    if (deduct || settings.PROCESS_INVENTORY)
        target.requireColumns(QStringLiteral("inventory"), {QStringLiteral("item_number"),
                                                            QStringLiteral("inventory_onhand")});
    if (deduct)
        warnAboutMissingItems(target, lines, op);
    const QList<OnHandRow> onHand =
        settings.PROCESS_INVENTORY ? stagedOnHand(staging) : QList<OnHandRow>{};

    RunningTotal quantityShipped;
    for (const TrackingRow& line : lines)
        quantityShipped.add(line.quantity);
    RunningTotal inventoryTotal;
    for (const OnHandRow& row : onHand)
        inventoryTotal.add(row.quantity);

    {
        Transaction transaction(target);
        writeTracking(target, lines, deduct);
        if (settings.PROCESS_INVENTORY)
            replaceOnHand(target, onHand);
        transaction.commit();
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

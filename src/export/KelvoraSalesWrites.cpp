#include "export/KelvoraSalesWrites.h"

#include "data/Database.h"

#include <algorithm>
#include <functional>

namespace halvane {

void writeTracking(Database& kelvora, QList<JournalTrackingRow>& lines)
{
    kelvora.insertRowsGivingKeys(
        QStringLiteral("item_tracking"),
        {QStringLiteral("item_number"), QStringLiteral("c_number"), QStringLiteral("invoice_date"),
         QStringLiteral("invoice_number"), QStringLiteral("quantity_shipped")},
        lines.size(),
        [&](qsizetype i) {
            const JournalTrackingRow& line = lines.at(i);
            return QVariantList{line.itemNumber, line.customerNumber, line.invoiceDate,
                                line.invoiceNumber, line.quantity};
        },
        [&](qsizetype i, const QVariant& key) { lines[i].kelvoraRow = key; });
}

namespace {

const QString deduction = QStringLiteral(
    "update inventory set inventory_onhand = inventory_onhand - ? where item_number = ?");

// Each item's deduction, in item number order.
void inItemOrder(const QHash<qint64, double>& deductions,
                 const std::function<void(qint64, double)>& deduct)
{
    QList<qint64> items = deductions.keys();
    std::sort(items.begin(), items.end());
    for (const qint64 item : std::as_const(items))
        deduct(item, deductions.value(item));
}

} // namespace

void deductSales(Database& kelvora, const QHash<qint64, double>& deductions)
{
    Statement deduct = kelvora.prepare(deduction);
    inItemOrder(deductions, [&](qint64 item, double quantity) { deduct.run({quantity, item}); });
}

std::optional<QList<JournalOnHand>> deductSalesGivingOnHand(Database& kelvora,
                                                            const QHash<qint64, double>& deductions)
{
    const std::optional<QString> giving =
        kelvora.dialect().updateGiving(QStringLiteral("inventory_onhand"));
    if (!giving)
        return std::nullopt;
    Statement deduct = kelvora.prepare(deduction + *giving, SqlFor::ThisEngine);
    QList<JournalOnHand> changed;
    inItemOrder(deductions, [&](qint64 item, double quantity) {
        deduct.run({quantity, item});
        // An item Kelvora does not have changes nothing, nor does nothing deducted.
        if (deduct.next() && quantity != 0) {
            const QVariant after = deduct.value(0);
            changed << JournalOnHand{item,
                                     after.isNull() ? after : QVariant(after.toDouble() + quantity),
                                     after, quantity};
        }
        deduct.finish();
    });
    return changed;
}

} // namespace halvane

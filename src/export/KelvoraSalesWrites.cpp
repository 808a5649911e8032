#include "export/KelvoraSalesWrites.h"

#include "data/Database.h"

#include <algorithm>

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

void deductSales(Database& kelvora, const QHash<qint64, double>& deductions)
{
    Statement deduct = kelvora.prepare(QStringLiteral(
        "update inventory set inventory_onhand = inventory_onhand - ? where item_number = ?"));
    QList<qint64> items = deductions.keys();
    std::sort(items.begin(), items.end());
    for (const qint64 item : std::as_const(items))
        deduct.run({deductions.value(item), item});
}

} // namespace halvane

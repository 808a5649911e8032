#include "export/OnHandRecord.h"

#include "core/Text.h"
#include "data/Database.h"

#include <algorithm>
#include <cmath>

namespace halvane {

OnHandRecord::OnHandRecord(Database& kelvora, bool everyItem,
                           const QHash<qint64, double>& deductions)
    : m_kelvora(kelvora), m_everyItem(everyItem), m_deductions(deductions), m_before(read())
{
}

QList<JournalOnHand> OnHandRecord::changes() const
{
    const QMap<qint64, QVariant> after = read();
    QList<JournalOnHand> changed;
    for (auto it = m_before.constBegin(); it != m_before.constEnd(); ++it) {
        const QVariant now = after.value(it.key());
        if (now == it.value())
            continue;
        // A replaced value is put back as it was; a deduction is given back.
        const QVariant deducted = m_everyItem ? QVariant() : QVariant(m_deductions.value(it.key()));
        changed << JournalOnHand{it.key(), it.value(), now, deducted};
    }
    return changed;
}

QMap<qint64, QVariant> OnHandRecord::read() const
{
    QMap<qint64, QVariant> onHand;
    const auto keep = [&](Statement& query) {
        while (query.next())
            onHand.insert(query.value(0).toLongLong(), query.value(1));
    };
    if (m_everyItem) {
        Statement query =
            m_kelvora.prepare(QStringLiteral("select item_number, inventory_onhand from inventory"))
                .run();
        keep(query);
        return onHand;
    }
    QVariantList items;
    for (auto it = m_deductions.cbegin(); it != m_deductions.cend(); ++it)
        items << it.key();
    m_kelvora.runOverList(QStringLiteral("select item_number, inventory_onhand from inventory "
                                         "where item_number in (%1)"),
                          {}, items, SqlFor::AnyEngine, keep);
    return onHand;
}

QStringList deductionsUnlikeTheirLines(const JournalEntry& entry)
{
    // Summed as the export summed them, so that the same lines give the same value.
    QHash<qint64, double> shipped;
    for (const JournalTrackingRow& line : entry.tracking)
        shipped[line.itemNumber] += line.quantity;
    QStringList unlike;
    for (const JournalOnHand& row : entry.onHand) {
        if (row.deducted.isNull())
            continue;
        const double deducted = row.deducted.toDouble();
        const double lines = shipped.value(row.itemNumber);
        // A file of another engine may round the last binary digit.
        if (std::abs(deducted - lines) <=
            1e-9 * std::max({1.0, std::abs(deducted), std::abs(lines)}))
            continue;
        unlike << QStringLiteral("Item %1: the journal says the export deducted %2, but the "
                                 "sales lines it wrote of the item ship %3.")
                      .arg(row.itemNumber)
                      .arg(plainNumber(deducted), plainNumber(lines));
    }
    return unlike;
}

} // namespace halvane

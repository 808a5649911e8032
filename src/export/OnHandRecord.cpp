#include "export/OnHandRecord.h"

#include "data/Database.h"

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
    if (!m_everyItem && m_deductions.isEmpty())
        return onHand;
    Statement query =
        m_kelvora.query(QStringLiteral("select item_number, inventory_onhand from inventory"));
    while (query.next()) {
        const qint64 item = query.value(0).toLongLong();
        if (m_everyItem || m_deductions.contains(item))
            onHand.insert(item, query.value(1));
    }
    return onHand;
}

} // namespace halvane

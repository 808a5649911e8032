#include "export/OnHandRecord.h"

#include "data/Database.h"

namespace halvane {

OnHandRecord::OnHandRecord(Database& kelvora, bool everyItem, const QSet<qint64>& items)
    : m_kelvora(kelvora), m_everyItem(everyItem), m_items(items), m_before(read())
{
}

QList<JournalOnHand> OnHandRecord::changes() const
{
    const QMap<qint64, QVariant> after = read();
    QList<JournalOnHand> changed;
    for (auto it = m_before.constBegin(); it != m_before.constEnd(); ++it) {
        const QVariant now = after.value(it.key());
        if (now != it.value())
            changed << JournalOnHand{it.key(), it.value(), now};
    }
    return changed;
}

QMap<qint64, QVariant> OnHandRecord::read() const
{
    QMap<qint64, QVariant> onHand;
    Statement query =
        m_kelvora.query(QStringLiteral("select item_number, inventory_onhand from inventory"));
    while (query.next()) {
        const qint64 item = query.value(0).toLongLong();
        if (m_everyItem || m_items.contains(item))
            onHand.insert(item, query.value(1));
    }
    return onHand;
}

} // namespace halvane

#pragma once

#include "data/ExportJournal.h"

#include <QMap>
#include <QSet>

namespace halvane {

class Database;

// Kelvora's on-hand quantities as they stood before an export changed them,
// so that the journal holds each changed value before and after.
class OnHandRecord {
public:
    // Reads the quantity of every item, or only of those in items.
    OnHandRecord(Database& kelvora, bool everyItem, const QSet<qint64>& items);

    // The items whose quantity differs now, each with both values.
    QList<JournalOnHand> changes() const;

private:
    QMap<qint64, QVariant> read() const;

    Database& m_kelvora;
    bool m_everyItem;
    QSet<qint64> m_items;
    QMap<qint64, QVariant> m_before;
};

} // namespace halvane

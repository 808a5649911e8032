#pragma once

#include "data/ExportJournal.h"

#include <QHash>
#include <QMap>

namespace halvane {

class Database;

// Kelvora's on-hand quantities as they stood before an export changed them,
// so that the journal holds each changed value before and after, and what a
// deduction took off.
class OnHandRecord {
public:
    // Reads the quantity of every item, whose value the export replaces, or
    // only of those it deducts from, each with the quantity it deducts.
    OnHandRecord(Database& kelvora, bool everyItem, const QHash<qint64, double>& deductions);

    // The items whose quantity differs now, each with both values.
    QList<JournalOnHand> changes() const;

private:
    QMap<qint64, QVariant> read() const;

    Database& m_kelvora;
    bool m_everyItem;
    QHash<qint64, double> m_deductions;
    QMap<qint64, QVariant> m_before;
};

} // namespace halvane

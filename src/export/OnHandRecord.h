#pragma once

#include "data/ExportJournal.h"

#include <QHash>
#include <QMap>
#include <QStringList>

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

// The deductions entry records that the sales lines it wrote do not add up
// to, each naming its item: a journal damaged or edited since the export,
// which an undo must not believe. Empty where every deduction is what its
// item's lines shipped.
QStringList deductionsUnlikeTheirLines(const JournalEntry& entry);

} // namespace halvane

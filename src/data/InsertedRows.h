#pragma once

#include <QList>
#include <QSqlRecord>
#include <QVariant>

namespace halvane {

// One row an insert gave back: the key the engine gave it, then its columns
// as stored.
struct InsertedRow {
    QVariant key;
    QVariantList values;
};

// The keys of the rows sent to an insert, in the order they were sent, from
// the rows it gave back in an order the engine does not promise, whose
// columns record describes. Rows are told apart by their values, each sent
// value read as the engine stores its column; rows alike in every column are
// alike to whoever reads them by key, and take each other's keys.
QList<QVariant> keysInSentOrder(const QList<QVariantList>& sent, QList<InsertedRow> inserted,
                                const QSqlRecord& record);

} // namespace halvane

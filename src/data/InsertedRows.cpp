#include "data/InsertedRows.h"

#include <QSqlField>
#include <algorithm>
#include <numeric>

namespace halvane {

namespace {

// The value as its column holds it, where it converts; as sent otherwise.
QVariant asStored(const QVariant& value, QMetaType column)
{
    QVariant stored = value;
    if (value.isNull() || !column.isValid() || !stored.convert(column))
        return value;
    return stored;
}

// A row's values in an order every row of both lists shares: null first,
// values of one type by their own order, others by their text.
bool before(const QVariantList& a, const QVariantList& b)
{
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i) {
        const QVariant& x = a.at(i);
        const QVariant& y = b.at(i);
        if (x.isNull() != y.isNull())
            return x.isNull();
        if (x.isNull())
            continue;
        const QPartialOrdering order = QVariant::compare(x, y);
        if (order == QPartialOrdering::Less)
            return true;
        if (order == QPartialOrdering::Greater)
            return false;
        if (order == QPartialOrdering::Unordered) {
            const int text = x.toString().compare(y.toString());
            if (text != 0)
                return text < 0;
        }
    }
    return a.size() < b.size();
}

QList<qsizetype> sortedPositions(qsizetype count, const auto& rowAt)
{
    QList<qsizetype> positions(count);
    std::iota(positions.begin(), positions.end(), 0);
    std::stable_sort(positions.begin(), positions.end(),
                     [&](qsizetype a, qsizetype b) { return before(rowAt(a), rowAt(b)); });
    return positions;
}

} // namespace

QList<QVariant> keysInSentOrder(const QList<QVariantList>& sent, QList<InsertedRow> inserted,
                                const QSqlRecord& record)
{
    QList<QVariantList> stored;
    stored.reserve(sent.size());
    for (const QVariantList& row : sent) {
        QVariantList values;
        for (qsizetype i = 0; i < row.size(); ++i)
            values << asStored(row.at(i), record.field(int(i) + 1).metaType());
        stored << values;
    }
    // Both sorted alike, the n-th sent row is the n-th inserted, or one alike to it.
    const QList<qsizetype> sentOrder = sortedPositions(
        stored.size(), [&](qsizetype i) -> const QVariantList& { return stored.at(i); });
    const QList<qsizetype> insertedOrder = sortedPositions(
        inserted.size(), [&](qsizetype i) -> const QVariantList& { return inserted.at(i).values; });
    QList<QVariant> keys(stored.size());
    for (qsizetype n = 0; n < std::min(sentOrder.size(), insertedOrder.size()); ++n)
        keys[sentOrder.at(n)] = inserted.at(insertedOrder.at(n)).key;
    return keys;
}

} // namespace halvane

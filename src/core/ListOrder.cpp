#include "core/ListOrder.h"

namespace halvane {

namespace {

// Where a kind of value stands in a list: null, then numbers and dates, then texts.
int rank(const QVariant& value)
{
    if (value.isNull())
        return 0;
    return value.typeId() == QMetaType::QString ? 2 : 1;
}

} // namespace

int ListOrder::compare(const QString& a, const QString& b) const
{
    // Long sorted lists compare many equal texts; those need no collation.
    if (a == b)
        return 0;
    const int collated = m_collator.compare(a, b);
    return collated != 0 ? collated : a.compare(b);
}

int ListOrder::compare(const QVariant& a, const QVariant& b) const
{
    const int rankA = rank(a);
    const int rankB = rank(b);
    if (rankA != rankB)
        return rankA - rankB;
    if (rankA == 2) // texts, read in place rather than converted
        return compare(*static_cast<const QString*>(a.constData()),
                       *static_cast<const QString*>(b.constData()));
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less)
        return -1;
    return order == QPartialOrdering::Greater ? 1 : 0;
}

} // namespace halvane

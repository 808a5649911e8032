#include "core/ListOrder.h"

namespace halvane {

namespace {

constexpr int textRank = 2;

// Where a kind of value stands in a list: null, then numbers and dates, then texts.
int rank(const QVariant& value)
{
    if (value.isNull())
        return 0;
    return value.typeId() == QMetaType::QString ? textRank : 1;
}

// A text read in place rather than converted.
const QString& textOf(const QVariant& value)
{
    return *static_cast<const QString*>(value.constData());
}

int compareByValue(const QVariant& a, const QVariant& b)
{
    const QPartialOrdering order = QVariant::compare(a, b);
    if (order == QPartialOrdering::Less)
        return -1;
    return order == QPartialOrdering::Greater ? 1 : 0;
}

} // namespace

ListOrder::ListOrder() : m_byCode(m_collator.locale().language() == QLocale::C) {}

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
    if (rankA == textRank)
        return compare(textOf(a), textOf(b));
    return compareByValue(a, b);
}

ListOrderKey ListOrder::key(const QVariant& value) const
{
    const int valueRank = rank(value);
    std::optional<QCollatorSortKey> collated;
    if (valueRank == textRank && !m_byCode)
        collated = m_collator.sortKey(textOf(value));
    return ListOrderKey(value, valueRank, std::move(collated));
}

int ListOrder::compare(const ListOrderKey& a, const ListOrderKey& b) const
{
    if (a.m_rank != b.m_rank)
        return a.m_rank - b.m_rank;
    if (a.m_rank != textRank)
        return compareByValue(a.m_value, b.m_value);
    const QString& textA = textOf(a.m_value);
    const QString& textB = textOf(b.m_value);
    if (textA == textB)
        return 0;
    const int collated = a.m_collated ? a.m_collated->compare(*b.m_collated) : 0;
    return collated != 0 ? collated : textA.compare(textB);
}

} // namespace halvane

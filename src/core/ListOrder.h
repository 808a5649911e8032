#pragma once

#include <QCollator>
#include <QString>
#include <QVariant>
#include <optional>

namespace halvane {

class ListOrder;

// A value made ready to be compared many times in a list's order: a text's
// collation is worked out once, so that comparing two keys compares bytes.
class ListOrderKey {
private:
    friend class ListOrder;
    ListOrderKey(QVariant value, int rank, std::optional<QCollatorSortKey> collated)
        : m_value(std::move(value)), m_rank(rank), m_collated(std::move(collated))
    {
    }

    QVariant m_value;
    int m_rank;
    std::optional<QCollatorSortKey> m_collated; // texts outside the C locale
};

// The order of a list as an operator reads it: texts alphabetically by the
// locale's collation, so that letter case and accents count only between
// texts that are otherwise the same ("acme", "Alpha", "Beta Ltd", "Éclair",
// "zinc works"). Texts the collation holds equal are ordered by character
// code, so only equal texts sit side by side. Empty (null) values come first,
// then numbers and dates by value, then texts, as the databases order them.
class ListOrder {
public:
    ListOrder();

    // Negative, zero or positive as a comes before, with or after b.
    int compare(const QString& a, const QString& b) const;
    int compare(const QVariant& a, const QVariant& b) const;

    // Keys compare as their values do, only faster.
    ListOrderKey key(const QVariant& value) const;
    int compare(const ListOrderKey& a, const ListOrderKey& b) const;

private:
    QCollator m_collator; // the default locale's, made when the order is
    bool m_byCode;        // the C locale collates by character code alone
};

} // namespace halvane

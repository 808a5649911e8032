#pragma once

#include <QCollator>
#include <QString>
#include <QVariant>

namespace halvane {

// The order of a list as an operator reads it: texts alphabetically by the
// locale's collation, so that letter case and accents count only between
// texts that are otherwise the same ("acme", "Alpha", "Beta Ltd", "Éclair",
// "zinc works"). Texts the collation holds equal are ordered by character
// code, so only equal texts sit side by side. Empty (null) values come first,
// then numbers and dates by value, then texts, as the databases order them.
class ListOrder {
public:
    // Negative, zero or positive as a comes before, with or after b.
    int compare(const QString& a, const QString& b) const;
    int compare(const QVariant& a, const QVariant& b) const;

private:
    QCollator m_collator; // the default locale's, made when the order is
};

} // namespace halvane

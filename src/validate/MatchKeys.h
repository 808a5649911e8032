#pragma once

#include "validate/KelvoraIndex.h"

#include <QHashFunctions>
#include <QString>
#include <QVariant>
#include <optional>

namespace halvane {

// What identifies a staged item for matching.
struct StagedItem {
    QString description;
    QString itemName;
    QString fullName;
};

} // namespace halvane

Q_DECLARE_TYPEINFO(halvane::StagedItem, Q_RELOCATABLE_TYPE);

namespace halvane {

// A staged customer or item as the matching mode compares it: the text of the
// name and description modes and of the phone mode, or the number of the two
// number modes. An item name that is no number keeps its text as staged; the
// mode itself cannot look it up, but a remembered match can.
struct MatchKey {
    QString text;
    std::optional<double> number;

    bool operator==(const MatchKey&) const = default;
};

size_t qHash(const MatchKey& key, size_t seed = 0);

// A number as keys hold it: -0.0 and 0.0 compare equal in SQL and must hash alike.
double numberKey(double value);

// A Kelvora number column's value, where it holds a number. A text there (a
// SQLite file can hold '' or 'N/A' in any column) equals no number in SQL, so
// it is none, as a null is.
std::optional<double> storedNumber(const QVariant& value);

// The customer name upper-cased, or in phone mode without its blanks around.
MatchKey customerKey(CustomerMatch mode, const QString& customerName);

// The one text of a staged item that mode matches it by: its description, or
// in the number modes its item name. Items that share it match alike.
const QString& matchedText(ItemMatch mode, const StagedItem& item);

// The description upper-cased; in the number modes the item name as a number,
// rounded to a whole one in item-number mode, where a number outside the
// 32-bit range counts as no number.
MatchKey itemKey(ItemMatch mode, const StagedItem& item);

} // namespace halvane

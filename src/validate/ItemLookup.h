#pragma once

#include <QString>
#include <optional>

namespace halvane {

class ItemIndex;
class Operator;
struct Settings;

// What identifies a staged item for matching.
struct StagedItem {
    QString description;
    QString itemName;
    QString fullName;
};

// The Kelvora item number for a staged item by the index's mode. In the two
// number modes a name that is not a number gets no lookup and, with item
// warnings on, a warning box.
std::optional<qint64> lookUpItem(const ItemIndex& items, const StagedItem& item,
                                 const Settings& settings, Operator& op);

} // namespace halvane

#include "validate/ItemLookup.h"

#include "core/Numbers.h"
#include "core/Operator.h"
#include "core/Session.h"
#include "validate/KelvoraIndex.h"

namespace halvane {

std::optional<qint64> lookUpItem(const ItemIndex& items, const StagedItem& item,
                                 const Settings& settings, Operator& op)
{
    if (items.mode() == ItemMatch::Description)
        return items.findDescription(item.description);

    const bool byItemNumber = items.mode() == ItemMatch::ItemNumber;
    std::optional<double> key = localeNumber(item.itemName);
    if (key && byItemNumber) {
        // Outside the 32-bit range an item number cannot exist: treated as not numeric.
        const auto whole = toInt32HalfEven(*key);
        key = whole ? std::optional<double>(*whole) : std::nullopt;
    }
    if (!key) {
        if (settings.WARNING_ITEM)
            op.inform((byItemNumber ? QStringLiteral("Non-numeric Item Number: ")
                                    : QStringLiteral("Non-numeric UPC Number: ")) +
                          item.fullName,
                      item.itemName);
        return std::nullopt;
    }
    return items.findNumber(*key);
}

} // namespace halvane

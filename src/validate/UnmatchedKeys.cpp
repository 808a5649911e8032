#include "validate/UnmatchedKeys.h"

#include "core/ListOrder.h"
#include "core/Session.h"
#include "validate/MatchMemory.h"
#include "validate/SalesLineRows.h"

#include <algorithm>

namespace halvane {

namespace {

// Counts the lines of each key in the order the keys first appear.
class KeyTally {
public:
    void add(const MatchKey& key, const QString& stagedText, double quantity)
    {
        auto position = m_positions.constFind(key);
        if (position == m_positions.constEnd()) {
            position = m_positions.insert(key, m_keys.size());
            m_keys.append({key, stagedText, 0, 0});
        }
        UnmatchedKey& tally = m_keys[*position];
        ++tally.lines;
        tally.quantity += quantity;
    }

    QList<UnmatchedKey> largestFirst() &&
    {
        const ListOrder order;
        std::stable_sort(m_keys.begin(), m_keys.end(),
                         [&order](const UnmatchedKey& a, const UnmatchedKey& b) {
                             if (a.lines != b.lines)
                                 return a.lines > b.lines;
                             if (a.quantity != b.quantity)
                                 return a.quantity > b.quantity;
                             return order.compare(a.stagedText, b.stagedText) < 0;
                         });
        return std::move(m_keys);
    }

private:
    QHash<MatchKey, qsizetype> m_positions;
    QList<UnmatchedKey> m_keys;
};

} // namespace

UnmatchedLists unmatchedKeys(Database& staging, const Settings& settings)
{
    const CustomerMatch customerMode = customerMatch(settings.CUST_VALIDATE);
    const ItemMatch itemMode = itemMatch(settings.ITEM_VALIDATE);
    const MatchMemory memory(staging, settings);
    KeyTally customers;
    KeyTally items;
    for (const SalesLine& line :
         readRows(staging, salesLineColumns,
                  QStringLiteral("from Brimwell where C_Number = 0 or Item_Number = 0 or "
                                 "C_Number is null or Item_Number is null order by id"))) {
        if (line.customerNumber == 0) {
            const MatchKey key = customerKey(customerMode, line.customerName);
            if (!memory.customer(key))
                customers.add(key, line.customerName, line.quantity);
        }
        if (line.itemNumber == 0) {
            const MatchKey key = itemKey(itemMode, line.item);
            if (!memory.item(key))
                items.add(key,
                          itemMode == ItemMatch::Description ? line.item.description
                                                             : line.item.itemName,
                          line.quantity);
        }
    }
    return {std::move(customers).largestFirst(), std::move(items).largestFirst()};
}

} // namespace halvane

#include "validate/KelvoraIndex.h"

#include "core/Numbers.h"
#include "core/Session.h"
#include "core/Text.h"
#include "data/KelvoraStore.h"
#include "validate/MatchKeys.h"

namespace halvane {

namespace {

template <typename Key>
std::optional<qint64> lookUp(const QHash<Key, qint64>& index, const Key& key)
{
    const auto found = index.constFind(key);
    if (found == index.constEnd())
        return std::nullopt;
    return *found;
}

// Keeps the first row's number where keys repeat.
template <typename Key> void insertFirst(QHash<Key, qint64>& index, const Key& key, qint64 number)
{
    if (!index.contains(key))
        index.insert(key, number);
}

} // namespace

std::optional<CustomerMatch> namedCustomerMatch(const QString& mode)
{
    const auto number = localeNumber(mode);
    if (!number)
        return std::nullopt;
    return *number == 1 ? CustomerMatch::Phone : CustomerMatch::Name;
}

std::optional<ItemMatch> namedItemMatch(const QString& mode)
{
    const auto number = localeNumber(mode);
    if (!number)
        return std::nullopt;
    if (*number == 0)
        return ItemMatch::Description;
    if (*number == 1)
        return ItemMatch::ItemNumber;
    return ItemMatch::Upc;
}

CustomerMatch customerMatch(const QString& setting)
{
    return namedCustomerMatch(setting).value_or(CustomerMatch::Name);
}

ItemMatch itemMatch(const QString& setting)
{
    return namedItemMatch(setting).value_or(ItemMatch::Upc);
}

int listPosition(CustomerMatch mode)
{
    return static_cast<int>(mode);
}

int listPosition(ItemMatch mode)
{
    return static_cast<int>(mode);
}

CustomerIndex::CustomerIndex(Database& kelvora, CustomerMatch mode) : m_mode(mode)
{
    kelvora.requireColumns(
        QStringLiteral("customer"),
        {QStringLiteral("c_number"), QStringLiteral("c_name"), QStringLiteral("c_phone")});
    Statement query =
        kelvora.prepare(QStringLiteral("select c_number, c_name, c_phone from customer")).run();
    const int keyColumn = mode == CustomerMatch::Phone ? 2 : 1;
    while (query.next()) {
        const QVariant key = query.value(keyColumn);
        if (key.isNull())
            continue;
        const QString text = key.toString();
        insertFirst(m_numbers, mode == CustomerMatch::Phone ? text : customerNameKey(text),
                    query.value(0).toLongLong());
    }
}

std::optional<qint64> CustomerIndex::find(const QString& customerName) const
{
    return lookUp(m_numbers, customerKey(m_mode, customerName).text);
}

ItemIndex::ItemIndex(Database& kelvora, ItemMatch mode) : m_mode(mode)
{
    // Only the column the mode compares is needed beside the item number.
    const QString keyColumn = mode == ItemMatch::Description  ? QStringLiteral("description")
                              : mode == ItemMatch::ItemNumber ? QStringLiteral("item_number")
                                                              : QStringLiteral("upc_number");
    kelvora.requireColumns(QStringLiteral("inventory"), {QStringLiteral("item_number"), keyColumn});
    Statement query =
        kelvora.prepare(QStringLiteral("select item_number, %1 from inventory").arg(keyColumn))
            .run();
    while (query.next()) {
        const qint64 itemNumber = query.value(0).toLongLong();
        const QVariant key = query.value(1);
        if (mode == ItemMatch::Description) {
            if (!key.isNull())
                insertFirst(m_byDescription, key.toString().toUpper(), itemNumber);
        } else if (const auto number = storedNumber(key)) {
            insertFirst(m_byNumber, numberKey(*number), itemNumber);
        }
    }
}

std::optional<qint64> ItemIndex::find(const MatchKey& key) const
{
    if (m_mode == ItemMatch::Description)
        return lookUp(m_byDescription, key.text);
    if (!key.number)
        return std::nullopt;
    return lookUp(m_byNumber, *key.number);
}

KelvoraLookups::KelvoraLookups(const Settings& settings) : m_settings(settings) {}

KelvoraLookups::~KelvoraLookups() = default;

Database& KelvoraLookups::kelvora()
{
    if (!m_store)
        m_store = std::make_unique<KelvoraStore>(m_settings.PM_PATH);
    return m_store->database();
}

const CustomerIndex& KelvoraLookups::customers()
{
    if (!m_customers)
        m_customers.emplace(kelvora(), customerMatch(m_settings.CUST_VALIDATE));
    return *m_customers;
}

const ItemIndex& KelvoraLookups::items()
{
    if (!m_items)
        m_items.emplace(kelvora(), itemMatch(m_settings.ITEM_VALIDATE));
    return *m_items;
}

const QSet<qint64>& KelvoraLookups::customerNumbers()
{
    if (!m_customerNumbers)
        m_customerNumbers = numbers(QStringLiteral("select c_number from customer"));
    return *m_customerNumbers;
}

const QSet<qint64>& KelvoraLookups::itemNumbers()
{
    if (!m_itemNumbers)
        m_itemNumbers = numbers(QStringLiteral("select item_number from inventory"));
    return *m_itemNumbers;
}

QSet<qint64> KelvoraLookups::numbers(const QString& query)
{
    Statement rows = kelvora().prepare(query).run();
    QSet<qint64> found;
    while (rows.next())
        found.insert(rows.value(0).toLongLong());
    return found;
}

} // namespace halvane

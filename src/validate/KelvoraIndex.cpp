#include "validate/KelvoraIndex.h"

#include "core/Numbers.h"
#include "core/Text.h"
#include "data/Database.h"

namespace halvane {

namespace {

std::optional<qint64> settingNumber(const QString& setting)
{
    const auto number = localeNumber(setting);
    if (!number)
        return std::nullopt;
    return toInt32HalfEven(*number);
}

template <typename Key>
std::optional<qint64> lookUp(const QHash<Key, qint64>& index, const Key& key)
{
    const auto found = index.constFind(key);
    if (found == index.constEnd())
        return std::nullopt;
    return *found;
}

// Keeps the first row's number where keys repeat.
template <typename Key>
void insertFirst(QHash<Key, qint64>& index, const Key& key, qint64 number)
{
    if (!index.contains(key))
        index.insert(key, number);
}

// -0.0 and 0.0 compare equal in SQL and must hash alike here.
double numberKey(double value)
{
    return value == 0 ? 0.0 : value;
}

} // namespace

CustomerMatch customerMatch(const QString& setting)
{
    return settingNumber(setting) == 1 ? CustomerMatch::Phone : CustomerMatch::Name;
}

ItemMatch itemMatch(const QString& setting)
{
    const auto number = settingNumber(setting);
    if (number == 0)
        return ItemMatch::Description;
    if (number == 1)
        return ItemMatch::ItemNumber;
    return ItemMatch::Upc;
}

CustomerIndex::CustomerIndex(Database& kelvora, CustomerMatch mode) : m_mode(mode)
{
    kelvora.requireColumns(QStringLiteral("customer"),
                           {QStringLiteral("c_number"), QStringLiteral("c_name"),
                            QStringLiteral("c_phone")});
    QSqlQuery query = kelvora.query(QStringLiteral("select c_number, c_name, c_phone from customer"));
    const int keyColumn = mode == CustomerMatch::Phone ? 2 : 1;
    while (query.next()) {
        const QVariant key = query.value(keyColumn);
        if (key.isNull())
            continue;
        const QString text = key.toString();
        insertFirst(m_numbers, mode == CustomerMatch::Phone ? text : text.toUpper(),
                    query.value(0).toLongLong());
    }
}

std::optional<qint64> CustomerIndex::find(const QString& customerName) const
{
    return lookUp(m_numbers, m_mode == CustomerMatch::Phone ? trimmedBlanks(customerName)
                                                            : customerName.toUpper());
}

ItemIndex::ItemIndex(Database& kelvora, ItemMatch mode) : m_mode(mode)
{
    kelvora.requireColumns(QStringLiteral("inventory"),
                           {QStringLiteral("item_number"), QStringLiteral("description"),
                            QStringLiteral("upc_number")});
    QSqlQuery query = kelvora.query(
        QStringLiteral("select item_number, description, upc_number from inventory"));
    while (query.next()) {
        const qint64 itemNumber = query.value(0).toLongLong();
        const QVariant key = query.value(mode == ItemMatch::Description ? 1
                                         : mode == ItemMatch::ItemNumber ? 0
                                                                          : 2);
        if (key.isNull())
            continue;
        if (mode == ItemMatch::Description)
            insertFirst(m_byDescription, key.toString().toUpper(), itemNumber);
        else
            insertFirst(m_byNumber, numberKey(key.toDouble()), itemNumber);
    }
}

std::optional<qint64> ItemIndex::findDescription(const QString& description) const
{
    return lookUp(m_byDescription, description.toUpper());
}

std::optional<qint64> ItemIndex::findNumber(double number) const
{
    return lookUp(m_byNumber, numberKey(number));
}

} // namespace halvane

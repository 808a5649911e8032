#include "validate/MatchMemory.h"

#include "core/Session.h"
#include "data/RowColumns.h"
#include "validate/SalesLineRows.h"

#include <QDateTime>

namespace halvane {

namespace {

const RememberedMatch* found(const QHash<MatchKey, RememberedMatch>& matches, const MatchKey& key)
{
    const auto match = matches.constFind(key);
    return match == matches.constEnd() ? nullptr : &*match;
}

QHash<MatchKey, RememberedMatch> applyingMatches(Database& staging, const Settings& settings,
                                                 MatchKind kind)
{
    QHash<MatchKey, RememberedMatch> matches;
    for (const RememberedMatch& match : rememberedMatches(staging, kind)) {
        if (appliesUnder(match, settings))
            matches.insert(*rememberedKey(match), match); // newest first: keep the first
    }
    return matches;
}

// The ids of the rows that hold number and whose key, as keyOf gives it, is key.
template <typename Row, typename KeyOf>
QList<qint64> rowsKeyedAs(Database& staging, const RowColumns<Row>& columns, const QString& rest,
                          qint64 number, const MatchKey& key, KeyOf keyOf)
{
    QList<qint64> ids;
    forEachRow(staging, columns, rest,
               [&](const Row& row) {
                   if (keyOf(row) == key)
                       ids << row.id;
               },
               {number});
    return ids;
}

void setToZero(Database& staging, const QString& update, const QList<qint64>& ids)
{
    Statement clear = staging.prepare(update);
    for (const qint64 id : ids)
        clear.run({id});
}

void takeCustomerNumberOff(Database& staging, CustomerMatch mode, const MatchKey& key,
                           qint64 number)
{
    setToZero(staging, QStringLiteral("update Brimwell set C_Number = 0 where id = ?"),
              rowsKeyedAs(
                  staging, salesLineColumns, QStringLiteral("from Brimwell where C_Number = ?"),
                  number, key,
                  [mode](const SalesLine& line) { return customerKey(mode, line.customerName); }));
}

void takeItemNumberOff(Database& staging, ItemMatch mode, const MatchKey& key, qint64 number)
{
    setToZero(staging, QStringLiteral("update Brimwell set Item_Number = 0 where id = ?"),
              rowsKeyedAs(staging, salesLineColumns,
                          QStringLiteral("from Brimwell where Item_Number = ?"), number, key,
                          [mode](const SalesLine& line) { return itemKey(mode, line.item); }));
    setToZero(staging, QStringLiteral("update QB_Inventory set Item_Number = 0 where id = ?"),
              rowsKeyedAs(staging, inventoryItemColumns,
                          QStringLiteral("from QB_Inventory where Item_Number = ?"), number, key,
                          [mode](const StagedInventoryItem& staged) {
                              return itemKey(mode, staged.item);
                          }));
}

} // namespace

MatchMemory::MatchMemory(Database& staging, const Settings& settings)
    : m_customers(applyingMatches(staging, settings, MatchKind::Customer)),
      m_items(applyingMatches(staging, settings, MatchKind::Item))
{
}

const RememberedMatch* MatchMemory::customer(const MatchKey& key) const
{
    return found(m_customers, key);
}

const RememberedMatch* MatchMemory::item(const MatchKey& key) const
{
    return found(m_items, key);
}

bool appliesUnder(const RememberedMatch& match, const Settings& settings)
{
    if (match.kind == MatchKind::Customer)
        return namedCustomerMatch(match.mode) == customerMatch(settings.CUST_VALIDATE);
    return namedItemMatch(match.mode) == itemMatch(settings.ITEM_VALIDATE);
}

std::optional<MatchKey> rememberedKey(const RememberedMatch& match)
{
    if (match.kind == MatchKind::Customer) {
        const auto mode = namedCustomerMatch(match.mode);
        return mode ? std::optional(customerKey(*mode, match.qbText)) : std::nullopt;
    }
    const auto mode = namedItemMatch(match.mode);
    return mode ? std::optional(itemKey(*mode, {match.qbText, match.qbText, QString()}))
                : std::nullopt;
}

void rememberMatch(Database& staging, const Settings& settings, MatchKind kind,
                   const QString& qbText, qint64 kelvoraNumber)
{
    // The mode in force as the dialog stores it, whatever text the setting holds.
    const QString mode = QString::number(kind == MatchKind::Customer
                                             ? listPosition(customerMatch(settings.CUST_VALIDATE))
                                             : listPosition(itemMatch(settings.ITEM_VALIDATE)));
    storeMatch(staging,
               {0, kind, mode, qbText, kelvoraNumber,
                QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"))});
}

void forgetMatchAndItsNumbers(Database& staging, const RememberedMatch& match)
{
    ImmediateWriteTransaction transaction(staging);
    if (const auto key = rememberedKey(match); key && match.kelvoraNumber != 0) {
        if (match.kind == MatchKind::Customer)
            takeCustomerNumberOff(staging, *namedCustomerMatch(match.mode), *key,
                                  match.kelvoraNumber);
        else
            takeItemNumberOff(staging, *namedItemMatch(match.mode), *key, match.kelvoraNumber);
    }
    forgetMatch(staging, match.id);
    transaction.commit();
}

} // namespace halvane

#include "validate/LineMatcher.h"

#include "core/Operator.h"
#include "core/Session.h"

namespace halvane {

namespace {

std::optional<qint64> nonZero(const std::optional<qint64>& number)
{
    return number == 0 ? std::nullopt : number;
}

void warnNotNumeric(ItemMatch mode, const StagedItem& item, Operator& op)
{
    op.inform((mode == ItemMatch::ItemNumber ? QStringLiteral("Non-numeric Item Number: ")
                                             : QStringLiteral("Non-numeric UPC Number: ")) +
                  item.fullName,
              item.itemName);
}

QString staleLine(const RememberedMatch& match)
{
    return QStringLiteral("%1 \"%2\" was matched to Kelvora number %3")
        .arg(match.kind == MatchKind::Customer ? QStringLiteral("Customer")
                                               : QStringLiteral("Item"),
             match.qbText)
        .arg(match.kelvoraNumber);
}

template <typename Lookup>
QList<std::pair<QString, qint64>> numbersFound(const QHash<QString, Lookup>& lookups)
{
    QList<std::pair<QString, qint64>> found;
    for (auto lookup = lookups.cbegin(); lookup != lookups.cend(); ++lookup) {
        if (lookup->number)
            found.append({lookup.key(), *lookup->number});
    }
    return found;
}

} // namespace

LineMatcher::LineMatcher(const Settings& settings, Database& staging)
    : m_settings(settings), m_staging(staging), m_kelvora(settings)
{
}

std::optional<qint64> LineMatcher::customer(const QString& customerName)
{
    auto known = m_customers.constFind(customerName);
    if (known == m_customers.cend())
        known = m_customers.insert(customerName, lookUpCustomer(customerName));
    return known->number;
}

std::optional<qint64> LineMatcher::item(const StagedItem& item, Operator& op)
{
    const ItemMatch mode = m_kelvora.items().mode();
    const QString& text = matchedText(mode, item);
    auto known = m_items.constFind(text);
    if (known == m_items.cend())
        known = m_items.insert(text, lookUpItem(item));
    if (known->notNumeric && m_settings.WARNING_ITEM)
        warnNotNumeric(mode, item, op);
    return known->number;
}

bool LineMatcher::fromMemory(const QString& customerName, const StagedItem& item)
{
    return m_customers.value(customerName).remembered ||
           m_items.value(matchedText(m_kelvora.items().mode(), item)).remembered;
}

QList<std::pair<QString, qint64>> LineMatcher::customersFound() const
{
    return numbersFound(m_customers);
}

QList<std::pair<QString, qint64>> LineMatcher::itemsFound() const
{
    return numbersFound(m_items);
}

LineMatcher::Lookup LineMatcher::lookUpCustomer(const QString& customerName)
{
    const CustomerIndex& customers = m_kelvora.customers();
    if (const auto number = nonZero(customers.find(customerName)))
        return {number};
    const auto remembered =
        heldNumber(memory().customer(customerKey(customers.mode(), customerName)));
    return {remembered, false, remembered.has_value()};
}

LineMatcher::Lookup LineMatcher::lookUpItem(const StagedItem& item)
{
    const ItemIndex& items = m_kelvora.items();
    const MatchKey key = itemKey(items.mode(), item);
    const bool notNumeric = items.mode() != ItemMatch::Description && !key.number;
    if (!notNumeric) {
        if (const auto number = nonZero(items.find(key)))
            return {number};
    }
    const auto remembered = heldNumber(memory().item(key));
    return {remembered, notNumeric, remembered.has_value()};
}

void LineMatcher::reportStaleMatches(Operator& op) const
{
    if (m_stale.isEmpty())
        return;
    QStringList lines;
    for (const RememberedMatch& match : m_stale)
        lines << staleLine(match);
    op.inform(QStringLiteral("These remembered matches name numbers that Kelvora no longer holds, "
                             "so they were not used:\n\n%1\n\nTheir lines keep the numbers they "
                             "had. Open Utilities, Match Unmatched…, forget these matches on "
                             "the Remembered tab and match the lines again.")
                  .arg(lines.join(QLatin1Char('\n'))),
              QStringLiteral("Validate"));
}

const MatchMemory& LineMatcher::memory()
{
    if (!m_memory)
        m_memory.emplace(m_staging, m_settings);
    return *m_memory;
}

std::optional<qint64> LineMatcher::heldNumber(const RememberedMatch* match)
{
    if (!match || match->kelvoraNumber == 0)
        return std::nullopt;
    const QSet<qint64>& held =
        match->kind == MatchKind::Customer ? m_kelvora.customerNumbers() : m_kelvora.itemNumbers();
    if (held.contains(match->kelvoraNumber))
        return match->kelvoraNumber;
    if (!m_staleIds.contains(match->id)) {
        m_staleIds.insert(match->id);
        m_stale << *match;
    }
    return std::nullopt;
}

} // namespace halvane

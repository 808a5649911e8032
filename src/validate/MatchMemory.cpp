#include "validate/MatchMemory.h"

#include "core/Session.h"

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

} // namespace halvane

#pragma once

#include "validate/KelvoraIndex.h"
#include "validate/MatchMemory.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <optional>
#include <utility>

namespace halvane {

class Database;
class Operator;
struct Settings;

// Finds the Kelvora numbers of staged customers and items for one command:
// by the matching mode first, and only where that finds nothing by a
// remembered match. Kelvora's file and the remembered matches are each read
// once, on first use. A number 0 counts as not found, so that it never
// erases an earlier match.
class LineMatcher {
public:
    LineMatcher(const Settings& settings, Database& staging);

    std::optional<qint64> customer(const QString& customerName);
    // In the number modes an item name that is no number gets no lookup by the
    // mode and, with item warnings on, a warning box.
    std::optional<qint64> item(const StagedItem& item, Operator& op);

    // Whether the numbers last given for this customer or this item came
    // from a remembered match.
    bool fromMemory(const QString& customerName, const StagedItem& item);

    // One box listing the remembered matches this command found naming a
    // number Kelvora no longer holds; nothing when there were none.
    void reportStaleMatches(Operator& op) const;

    // The customer names, and the items' matched texts (see matchedText),
    // looked up so far that found a number, each with that number.
    QList<std::pair<QString, qint64>> customersFound() const;
    QList<std::pair<QString, qint64>> itemsFound() const;

private:
    struct Lookup {
        std::optional<qint64> number;
        bool notNumeric = false;
        bool remembered = false;
    };

    Lookup lookUpCustomer(const QString& customerName);
    Lookup lookUpItem(const StagedItem& item);
    const MatchMemory& memory();
    // The match's number where Kelvora still holds it; otherwise noted as stale.
    std::optional<qint64> heldNumber(const RememberedMatch* match);

    const Settings& m_settings;
    Database& m_staging;
    KelvoraLookups m_kelvora;
    std::optional<MatchMemory> m_memory;
    QList<RememberedMatch> m_stale;
    QSet<qint64> m_staleIds;
    // A million lines name a few thousand customers and items: each is looked up once.
    QHash<QString, Lookup> m_customers;
    QHash<QString, Lookup> m_items;
};

} // namespace halvane

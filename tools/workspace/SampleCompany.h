#pragma once

#include "workspace/QbFormat.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace halvane::workspace {

// A reference to a list entry: ListID and FullName, as QuickBooks writes them.
struct QbRef {
    QByteArray listId;
    QString fullName;
};

struct SampleAddress {
    QString addr1; // the company name, as QuickBooks fills it
    QString addr2; // street
    QString addr3; // suite, often empty
    QString city;
    QString state;
    QString postalCode;
    QString country;
};

struct SampleCustomer {
    QbRef ref;
    QString name;                // its own name; a job's full name is Parent:Job
    std::optional<QbRef> parent; // jobs only
    QbMoment created;
    QbMoment modified;
    std::optional<SampleAddress> billAddress;
    QString phone;
    qint64 balanceCents = 0;
    // Kelvora's row for this customer; no name means Kelvora does not know it.
    QString kelvoraName;
    int kelvoraNumber = 0;
};

struct SampleItem {
    QbRef ref; // full name with levels separated by colons
    QString name;
    QbMoment created;
    QbMoment modified;
    QString salesDesc;
    qint64 priceCents = 0;
    qint64 costCents = 0;
    double quantityOnHand = 0;
    int reorderPoint = 0;
    // Kelvora's row for this item; number 0 means Kelvora does not know it.
    int kelvoraNumber = 0;
    QString kelvoraDescription;
    double upcNumber = 0;
    double kelvoraOnHand = 0;
};

// The list entries every record refers to (accounts, terms, tax codes, ...).
struct CompanyRefs {
    QbRef receivables;
    QbRef income;
    QbRef costOfGoods;
    QbRef inventoryAsset;
    QbRef invoiceTemplate;
    QbRef creditMemoTemplate;
    QbRef terms;
    QbRef taxable;
    QbRef nonTaxable;
    QbRef starterKit; // an item group, sold as an invoice line group
};

// The fixed records that make edit lists interesting, and the Kelvora rows
// they deliberately lack. Generated records always match.
struct SampleMisses {
    QStringList customers;           // QuickBooks full names without a Kelvora name match
    QStringList customersWithoutRow; // of those, the ones Kelvora has no row for at all
    QStringList items;               // QuickBooks sales descriptions without a Kelvora match
};
SampleMisses sampleMisses();
int minimumCustomers();
int minimumItems();

// A QuickBooks company's customers and inventory items, with Kelvora's view
// of them, made from a seed. Lists are sorted by full name, as QuickBooks
// returns them.
class SampleCompany {
public:
    SampleCompany(int customers, int items, quint32 seed, const QDate& today);

    const std::vector<SampleCustomer>& customers() const { return m_customers; }
    const std::vector<SampleItem>& items() const { return m_items; }
    const CompanyRefs& refs() const { return m_refs; }
    // The items of refs().starterKit, as indexes into items().
    const std::vector<int>& starterKitItems() const { return m_starterKitItems; }
    // The next free list serial, for entries made later.
    quint32 nextListSerial() const { return m_nextListSerial; }

private:
    void addRefs(const QDate& today);
    void addCustomers(int count, quint32 seed, const QDate& today);
    void addItems(int count, quint32 seed, const QDate& today);
    QbRef newRef(const QString& fullName, const QbMoment& created);

    CompanyRefs m_refs;
    std::vector<SampleCustomer> m_customers;
    std::vector<SampleItem> m_items;
    std::vector<int> m_starterKitItems;
    quint32 m_nextListSerial = 1;
};

} // namespace halvane::workspace

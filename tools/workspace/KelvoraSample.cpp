#include "workspace/KelvoraSample.h"

#include "data/Database.h"
#include "workspace/SampleCompany.h"

#include <algorithm>

namespace halvane::workspace {

namespace {

// Kelvora keeps empty texts where QuickBooks has no value, never null.
QString nonNull(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// Kelvora lists its records by number.
template <typename Record>
std::vector<const Record*> byKelvoraNumber(const std::vector<Record>& records)
{
    std::vector<const Record*> result;
    for (const Record& record : records) {
        if (record.kelvoraNumber != 0)
            result.push_back(&record);
    }
    std::sort(result.begin(), result.end(),
              [](const Record* a, const Record* b) { return a->kelvoraNumber < b->kelvoraNumber; });
    return result;
}

} // namespace

void fillKelvoraDatabase(const QString& path, const SampleCompany& company)
{
    Database database(path);
    ImmediateWriteTransaction transaction(database);
    {
        Statement customer = database.prepare(
            QStringLiteral("insert into customer (c_number, c_name, c_phone, c_address, c_city, "
                           "c_state, c_zip) values (?, ?, ?, ?, ?, ?, ?)"));
        for (const SampleCustomer* c : byKelvoraNumber(company.customers())) {
            const SampleAddress address = c->billAddress.value_or(SampleAddress{});
            customer.run({c->kelvoraNumber, c->kelvoraName, c->phone, nonNull(address.addr2),
                          nonNull(address.city), nonNull(address.state.left(2)),
                          nonNull(address.postalCode)});
        }
        Statement inventory = database.prepare(
            QStringLiteral("insert into inventory (item_number, description, upc_number, "
                           "inventory_onhand) values (?, ?, ?, ?)"));
        for (const SampleItem* item : byKelvoraNumber(company.items()))
            inventory.run({item->kelvoraNumber, item->kelvoraDescription, item->upcNumber,
                           item->kelvoraOnHand});
    }
    transaction.commit();
}

} // namespace halvane::workspace

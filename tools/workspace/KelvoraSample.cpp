#include "workspace/KelvoraSample.h"

#include "core/Errors.h"
#include "data/Database.h"
#include "workspace/SampleCompany.h"

#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace halvane::workspace {

namespace {

// One statement prepared once and run for every row.
class Insert {
public:
    Insert(Database& database, const QString& sql) : m_query(database.connection())
    {
        if (!m_query.prepare(sql))
            fail();
    }

    void run(const QVariantList& values)
    {
        for (qsizetype i = 0; i < values.size(); ++i)
            m_query.bindValue(int(i), values[i]);
        if (!m_query.exec())
            fail();
    }

private:
    [[noreturn]] void fail() const { throw DatabaseError(m_query.lastError().text()); }

    QSqlQuery m_query;
};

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
    Transaction transaction(database);
    {
        Insert customer(database, QStringLiteral("insert into customer (c_number, c_name, c_phone, "
                                                 "c_address, c_city, c_state, c_zip) "
                                                 "values (?, ?, ?, ?, ?, ?, ?)"));
        for (const SampleCustomer* c : byKelvoraNumber(company.customers())) {
            const SampleAddress address = c->billAddress.value_or(SampleAddress{});
            customer.run({c->kelvoraNumber, c->kelvoraName, c->phone, nonNull(address.addr2),
                          nonNull(address.city), nonNull(address.state.left(2)),
                          nonNull(address.postalCode)});
        }
        Insert inventory(database, QStringLiteral("insert into inventory (item_number, "
                                                  "description, upc_number, inventory_onhand) "
                                                  "values (?, ?, ?, ?)"));
        for (const SampleItem* item : byKelvoraNumber(company.items()))
            inventory.run({item->kelvoraNumber, item->kelvoraDescription, item->upcNumber,
                           item->kelvoraOnHand});
    }
    transaction.commit();
}

} // namespace halvane::workspace

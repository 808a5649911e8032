#include "import/StagingBatch.h"

#include "data/Database.h"

namespace halvane {

namespace {
// Staged texts are never null: an absent value is stored as the empty text.
QVariant text(const QString& value)
{
    return value.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(value);
}
} // namespace

StagingBatch::StagingBatch(Database& database) : m_database(database), m_transaction(database) {}

void StagingBatch::finish()
{
    m_transaction.finish();
}

void StagingBatch::append(std::optional<QSqlQuery>& statement, const char* sql,
                          const QVariantList& values)
{
    if (!statement)
        statement = m_database.prepare(QString::fromLatin1(sql));
    Database::run(*statement, values);
}

void StagingBatch::addSalesLine(const LineValues& line)
{
    append(m_salesLine,
           "insert into Brimwell (Invoice_Date, Invoice_Ref, C_Name, Item_Description, Quantity, "
           "C_Number, Item_Number, Price, Description_Ref, Full_Name, Item_Name) "
           "values (?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?)",
           {line.txnDate.isValid() ? QVariant(line.txnDate.toString(Qt::ISODate)) : QVariant(),
            text(line.refNumber), text(line.custName), text(line.itemDesc), line.itemQty,
            line.itemRate, text(line.descRef), text(line.itemFullName), text(line.itemName)});
}

void StagingBatch::addCustomer(const QString& name, const QString& address, const QString& city,
                               const QString& state, const QString& zip)
{
    append(m_customer,
           "insert into QB_Customers (c_name, c_address, c_city, c_state, c_zip) "
           "values (?, ?, ?, ?, ?)",
           {text(name), text(address), text(city), text(state), text(zip)});
}

void StagingBatch::addInventoryItem(const QString& description, const QString& fullName,
                                    const QString& itemName, double quantityOnHand)
{
    append(m_inventoryItem,
           "insert into QB_Inventory (Item_Description, Full_Name, Item_Name, Quantity_OnHand) "
           "values (?, ?, ?, ?)",
           {text(description), text(fullName), text(itemName), quantityOnHand});
}

} // namespace halvane

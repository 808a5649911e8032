#include "import/StagingBatch.h"

#include "core/Errors.h"
#include "data/Database.h"

#include <utility>

namespace halvane {

namespace {
// Staged texts are never null: an absent value is stored as the empty text.
QVariant text(const QString& value)
{
    return value.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(value);
}

QString rowsNotStored(qint64 rows)
{
    return rows == 1 ? QStringLiteral("1 row read from QuickBooks was not stored.")
                     : QStringLiteral("%1 rows read from QuickBooks were not stored.").arg(rows);
}
} // namespace

StagingBatch::StagingBatch(Database& database) : m_database(database), m_transaction(database) {}

qint64 StagingBatch::finish()
{
    const qint64 rows = std::exchange(m_rows, 0);
    try {
        m_transaction.finish();
    } catch (const DatabaseError& refused) {
        // After a failed write the engine may have ended the transaction
        // itself; its reason is already shown, and a second text would only
        // repeat it or say that no transaction was left to commit.
        throw DatabaseError(m_writeFailed
                                ? rowsNotStored(rows)
                                : rowsNotStored(rows) + QLatin1Char(' ') + refused.description());
    }
    return rows;
}

void StagingBatch::append(std::optional<Statement>& statement, const char* sql,
                          const QVariantList& values)
{
    try {
        if (!statement)
            statement.emplace(m_database.prepare(QString::fromLatin1(sql)));
        statement->run(values);
    } catch (const DatabaseError&) {
        m_writeFailed = true;
        throw;
    }
    ++m_rows;
}

void StagingBatch::addSalesLine(const LineValues& line)
{
    append(m_salesLine,
           "insert into Brimwell (Invoice_Date, Invoice_Ref, C_Name, Item_Description, Quantity, "
           "C_Number, Item_Number, Price, Description_Ref, Full_Name, Item_Name, TxnID, TxnLineID) "
           "values (?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, ?)",
           {line.txnDate.isValid() ? QVariant(line.txnDate.toString(Qt::ISODate)) : QVariant(),
            text(line.refNumber), text(line.custName), text(line.itemDesc), line.itemQty,
            line.itemRate, text(line.descRef), text(line.itemFullName), text(line.itemName),
            text(line.txnId), text(line.txnLineId)});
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
           "insert into QB_Inventory (Item_Description, Full_Name, Item_Name, Quantity_OnHand, "
           "Item_Number) values (?, ?, ?, ?, 0)",
           {text(description), text(fullName), text(itemName), quantityOnHand});
}

} // namespace halvane

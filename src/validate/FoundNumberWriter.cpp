#include "validate/FoundNumberWriter.h"

#include "data/Database.h"
#include "validate/LineMatcher.h"
#include "validate/SalesLineRows.h"

#include <QStringList>

namespace halvane {

namespace {

const QStringList temporaryTables{QStringLiteral("temp.validated_customers"),
                                  QStringLiteral("temp.validated_items"),
                                  QStringLiteral("temp.validated_lines")};

void dropTemporaryTables(Database& staging)
{
    for (const QString& table : temporaryTables)
        staging.execute(QStringLiteral("drop table if exists %1").arg(table), {},
                        SqlFor::SqliteOnly);
}

void fill(Database& staging, const QString& table, const QList<std::pair<QString, qint64>>& numbers)
{
    staging.execute(QStringLiteral("create table %1 (matched_text text primary key, "
                                   "number integer not null) without rowid")
                        .arg(table),
                    {}, SqlFor::SqliteOnly);
    Statement insert = staging.prepare(
        QStringLiteral("insert into %1 (matched_text, number) values (?, ?)").arg(table),
        SqlFor::SqliteOnly);
    // A null column reads as empty text, and is looked up as empty text.
    for (const auto& [text, number] : numbers)
        insert.run({text.isNull() ? QStringLiteral("") : text, number});
}

// The lines whose numbers change, with their new numbers: those of their
// customer and item where found, else as the line holds them.
QString changedLines(ItemMatch mode)
{
    return QStringLiteral(
               "insert into temp.validated_lines (id, customer_number, item_number) "
               "select id, customer_number, item_number from ("
               "select line.id as id, line.C_Number as old_customer, "
               "line.Item_Number as old_item, "
               "coalesce(customer.number, line.C_Number, 0) as customer_number, "
               "coalesce(item.number, line.Item_Number, 0) as item_number "
               "from Brimwell line "
               "left join temp.validated_customers customer "
               "on customer.matched_text = coalesce(line.C_Name, '') "
               "left join temp.validated_items item "
               "on item.matched_text = coalesce(line.%1, '') "
               "where customer.number is not null or item.number is not null) "
               "where customer_number is not old_customer or item_number is not old_item")
        .arg(mode == ItemMatch::Description ? QStringLiteral("Item_Description")
                                            : QStringLiteral("Item_Name"));
}

} // namespace

FoundNumberWriter::FoundNumberWriter(Database& staging, ItemMatch mode)
    : m_staging(staging), m_mode(mode)
{
    if (!staging.dialect().writesFoundNumbersAtOnce())
        m_lineUpdate.emplace(staging.prepare(
            QStringLiteral("update Brimwell set C_Number = ?, Item_Number = ? where id = ?")));
}

void FoundNumberWriter::line(const SalesLine& line, std::optional<qint64> customer,
                             std::optional<qint64> item)
{
    if (m_lineUpdate && (customer || item))
        m_lineUpdate->run(
            {customer.value_or(line.customerNumber), item.value_or(line.itemNumber), line.id});
}

void FoundNumberWriter::finish(const LineMatcher& matcher)
{
    if (m_lineUpdate)
        return;
    dropTemporaryTables(m_staging);
    fill(m_staging, temporaryTables[0], matcher.customersFound());
    fill(m_staging, temporaryTables[1], matcher.itemsFound());
    m_staging.execute(QStringLiteral("create table %1 (id integer primary key, "
                                     "customer_number integer, item_number integer)")
                          .arg(temporaryTables[2]),
                      {}, SqlFor::SqliteOnly);
    m_staging.execute(changedLines(m_mode), {}, SqlFor::SqliteOnly);
    m_staging.execute(
        QStringLiteral(
            "update Brimwell set (C_Number, Item_Number) = (select customer_number, item_number "
            "from temp.validated_lines found where found.id = Brimwell.id) "
            "where id in (select id from temp.validated_lines)"),
        {}, SqlFor::SqliteOnly);
    dropTemporaryTables(m_staging);
}

} // namespace halvane

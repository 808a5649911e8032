/*
 * Compares the rows recorded in a journal entry with what Kelvora's tables hold now. One function
 * for each group of rows looks them up by key or item number and turns what it finds into
 * RowChecks; allChecks joins the lists, and the two public functions draw different answers from
 * them. rowsInTheWay collects the problems that stand against an undo, while exportInKelvora
 * decides whether the export arrived at all. The queries here only read.
 */
#include "export/KelvoraComparison.h"

#include "core/Text.h"
#include "data/Database.h"
#include "export/KelvoraSalesWrites.h"

#include <functional>

namespace halvane {

namespace {

// One row the export wrote or changed, as Kelvora holds it now.
struct RowCheck {
    bool written; // a row the export added, found by its key
    // Also true for a deducted item whose quantity has moved since, so it means that the row does
    // not hinder an undo, not that its value is unchanged.
    bool asLeft;
    QString problem; // why it is not as the export left it
};

// Words an on-hand value for the operator. Null is tested first so that it reads as "nothing"; a
// value that converts to a number goes through plainNumber, and any other is shown as its own
// text.
QString shown(const QVariant& value)
{
    if (value.isNull())
        return QStringLiteral("nothing");
    bool number = false;
    const double asNumber = value.toDouble(&number);
    return number ? plainNumber(asNumber) : value.toString();
}

// Whether column holds the value bound twice after it, null for null; Access
// has no IS for two values.
QString holds(const Database& kelvora, const QString& column)
{
    // In SQL a plain = is not true when either side is null, so the second half is needed for a
    // value that was written as null.
    return QStringLiteral("(%1 = ? or (%1 is null and %2))")
        .arg(column, kelvora.dialect().boundIsNull());
}

// The rows an export wrote into one table, each found by its key and
// compared with the values written. The statement is prepared once: an export
// may have written a million rows.
class WrittenRows {
public:
    WrittenRows(Database& kelvora, const QString& table, const QStringList& columns)
        : m_table(table), m_query(kelvora.prepare(selectStillAsWritten(kelvora, table, columns)))
    {
    }

    // what names the row for the operator; it is made only for a row that fails.
    RowCheck check(const QVariant& key, const QVariantList& values,
                   const std::function<QString()>& what)
    {
        // The binding follows the statement's text: each value twice for its column's test, then
        // the key for the where clause. The five tracking columns make ten values and the key,
        // eleven in all. The values must come in the order of the columns given to the
        // constructor.
        QVariantList bound;
        for (const QVariant& value : values)
            bound << value << value;
        bound << key;
        m_query.run(bound);
        const bool found = m_query.next();
        const bool same = found && m_query.value(0).toBool();
        // Finished before returning, since the next row runs the same statement again.
        m_query.finish();
        if (!found)
            return {true, false, QStringLiteral("%1 is no longer in %2.").arg(what(), m_table)};
        if (!same)
            return {true, false, QStringLiteral("%1 was changed in %2.").arg(what(), m_table)};
        return {true, true, {}};
    }

private:
    static QString selectStillAsWritten(Database& kelvora, const QString& table,
                                        const QStringList& columns)
    {
        // The comparison stands in the select list and not in the where clause, so that an edited
        // row still comes back and can be told from a deleted one.
        QStringList tests;
        for (const QString& column : columns)
            tests << holds(kelvora, column);
        return QStringLiteral("select %1 from %2 where %3 = ?")
            .arg(tests.join(QStringLiteral(" and ")), table, kelvora.rowKeyColumn(table));
    }

    QString m_table;
    Statement m_query;
};

// Looks each line up by the key that writeTracking noted in kelvoraRow. Columns and values come
// from the same pair of functions that wrote the line, which keeps their order in agreement.
QList<RowCheck> trackingChecks(Database& kelvora, const JournalEntry& entry)
{
    WrittenRows tracking(kelvora, QStringLiteral("item_tracking"), trackingColumns());
    QList<RowCheck> checks;
    for (const JournalTrackingRow& row : entry.tracking)
        checks << tracking.check(row.kelvoraRow, trackingValues(row), [&row] {
            return QStringLiteral(
                       "The sales line of invoice %1 (item %2, customer %3, quantity %4)")
                .arg(row.invoiceNumber)
                .arg(row.itemNumber)
                .arg(row.customerNumber)
                .arg(plainNumber(row.quantity));
        });
    return checks;
}

// No check here is marked as written: an export only updates inventory rows, so finding one by its
// item number does not show that the export arrived.
QList<RowCheck> onHandChecks(Database& kelvora, const JournalEntry& entry)
{
    Statement query = kelvora.prepare(
        QStringLiteral("select inventory_onhand, %1 from inventory where item_number = ?")
            .arg(holds(kelvora, QStringLiteral("inventory_onhand"))));
    QList<RowCheck> checks;
    for (const JournalOnHand& row : entry.onHand) {
        // Say an export took 3 from 10 and left 7, and the item now stands at 12. A recorded
        // deduction still passes, while a replaced value is reported as 12 on hand where the
        // export left 7.
        query.run({row.after, row.after, row.itemNumber});
        if (!query.next())
            checks << RowCheck{
                false, false,
                QStringLiteral("Item %1 is no longer in inventory.").arg(row.itemNumber)};
        // A deduction is given back whatever was sold or counted since.
        else if (!row.deducted.isNull())
            checks << RowCheck{false, true, {}};
        else if (!query.value(1).toBool())
            checks << RowCheck{false, false,
                               QStringLiteral("Item %1 has %2 on hand where the export left %3.")
                                   .arg(row.itemNumber)
                                   .arg(shown(query.value(0)), shown(row.after))};
        else
            checks << RowCheck{false, true, {}};
        query.finish();
    }
    return checks;
}

QList<RowCheck> customerChecks(Database& kelvora, const JournalEntry& entry)
{
    // In the order of the values passed to customerRows.check below; the two lists have to change
    // together.
    const QStringList columns{QStringLiteral("c_number"),  QStringLiteral("c_name"),
                              QStringLiteral("c_address"), QStringLiteral("c_city"),
                              QStringLiteral("c_state"),   QStringLiteral("c_zip")};
    Statement sales =
        kelvora.prepare(QStringLiteral("select count(*) from item_tracking where c_number = ?"));
    WrittenRows customerRows(kelvora, QStringLiteral("customer"), columns);
    WrittenRows historyRows(kelvora, QStringLiteral("cust_sales_history"),
                            {QStringLiteral("C_Number"), QStringLiteral("Sales_Category")});
    QList<RowCheck> checks;
    for (const JournalCustomer& customer : entry.customers) {
        const QString what =
            QStringLiteral("Customer %1 (%2)").arg(customer.number).arg(customer.name.toString());
        checks << customerRows.check(customer.kelvoraRow,
                                     {customer.number, customer.name, customer.address,
                                      customer.city, customer.state, customer.zip},
                                     [&what] { return what; });
        // A second check beside the one on the customer's own row. It is not marked as written, so
        // exportInKelvora passes over it and judges by the row itself.
        sales.run({customer.number});
        if (sales.next() && sales.value(0).toLongLong() > 0)
            checks << RowCheck{false, false,
                               QStringLiteral("%1 has %2 sales lines in item_tracking.")
                                   .arg(what)
                                   .arg(sales.value(0).toLongLong())};
        sales.finish();
    }
    for (const JournalHistoryRow& row : entry.history)
        checks << historyRows.check(row.kelvoraRow, {row.customerNumber, row.category}, [&row] {
            return QStringLiteral("The sales history row of customer %1, category %2")
                .arg(row.customerNumber)
                .arg(row.category);
        });
    return checks;
}

QList<RowCheck> allChecks(Database& kelvora, const JournalEntry& entry)
{
    return trackingChecks(kelvora, entry) + onHandChecks(kelvora, entry) +
           customerChecks(kelvora, entry);
}

} // namespace

QStringList rowsInTheWay(Database& kelvora, const JournalEntry& entry)
{
    QStringList problems;
    for (const RowCheck& check : allChecks(kelvora, entry)) {
        if (!check.asLeft)
            problems << check.problem;
    }
    return problems;
}

bool exportInKelvora(Database& kelvora, const JournalEntry& entry)
{
    const QList<RowCheck> checks = allChecks(kelvora, entry);
    // written is set for each sales line, customer and history row of the entry, even one that is
    // no longer found, so this asks what the entry holds and not what Kelvora holds.
    const bool anyWritten =
        std::any_of(checks.begin(), checks.end(), [](const RowCheck& c) { return c.written; });
    // One untouched row is enough: of three sales lines, one deleted and one edited, the third
    // still gives true. When none stands as written the answer is false, whatever the on-hand
    // values say.
    if (anyWritten)
        return std::any_of(checks.begin(), checks.end(),
                           [](const RowCheck& c) { return c.written && c.asLeft; });
    // Only on-hand checks can be left here, and all of them must hold. An entry without rows gives
    // true, as all_of does for an empty list; commitExport journals no such entry.
    return std::all_of(checks.begin(), checks.end(), [](const RowCheck& c) { return c.asLeft; });
}

} // namespace halvane

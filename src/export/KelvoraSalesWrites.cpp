/*
 * Writes sales lines into item_tracking and changes the on-hand values in inventory, either
 * lowering them by what was sold or replacing them outright. The engine's dialect decides the
 * route: many items a statement where it can turn bound lists into rows, otherwise one update an
 * item. The changes for the journal are read from the update itself where the engine gives them
 * back, otherwise from an OnHandRecord taken around it. No function here calls commit; that is
 * left to the caller's transaction.
 */
#include "export/KelvoraSalesWrites.h"

#include "data/Database.h"
#include "data/Dialect.h"
#include "export/OnHandRecord.h"

#include <algorithm>
#include <functional>

namespace halvane {

// The comparison with Kelvora uses this list too, so a column added here needs its value at the
// same place in trackingValues.
const QStringList& trackingColumns()
{
    static const QStringList columns{
        QStringLiteral("item_number"), QStringLiteral("c_number"), QStringLiteral("invoice_date"),
        QStringLiteral("invoice_number"), QStringLiteral("quantity_shipped")};
    return columns;
}

QVariantList trackingValues(const JournalTrackingRow& line)
{
    return {line.itemNumber, line.customerNumber, line.invoiceDate, line.invoiceNumber,
            line.quantity};
}

// The second callback stores each key in lines itself, by index. A journal entry has to take its
// lines after this call, or a later check would have no key to find them by.
void writeTracking(Database& kelvora, QList<JournalTrackingRow>& lines)
{
    kelvora.insertRowsGivingKeys(
        QStringLiteral("item_tracking"), trackingColumns(), lines.size(),
        [&](qsizetype i) { return trackingValues(lines.at(i)); },
        [&](qsizetype i, const QVariant& key) { lines[i].kelvoraRow = key; });
}

namespace {

// The engine subtracts from the value it holds at that moment, so a quantity changed since some
// earlier reading is not overwritten.
const QString deduction = QStringLiteral(
    "update inventory set inventory_onhand = inventory_onhand - ? where item_number = ?");

// Each item's deduction, in item number order.
void inItemOrder(const QHash<qint64, double>& deductions,
                 const std::function<void(qint64, double)>& deduct)
{
    // QHash gives its keys in no fixed order, hence the sort.
    QList<qint64> items = deductions.keys();
    std::sort(items.begin(), items.end());
    for (const qint64 item : std::as_const(items))
        deduct(item, deductions.value(item));
}

} // namespace

void deductSales(Database& kelvora, const QHash<qint64, double>& deductions)
{
    Statement deduct = kelvora.prepare(deduction);
    inItemOrder(deductions, [&](qint64 item, double quantity) { deduct.run({quantity, item}); });
}

namespace {

// The item's change, read from what the update gave back: an item Kelvora
// does not have changes nothing, nor does nothing deducted.
void noteChange(QList<JournalOnHand>& changed, qint64 item, double quantity, const QVariant& after)
{
    // The value before is worked back from the one after: 7 left after deducting 3 gives 10. A
    // null is kept as null on both sides, since null less a quantity is null.
    if (quantity != 0)
        changed << JournalOnHand{
            item, after.isNull() ? after : QVariant(after.toDouble() + quantity), after, quantity};
}

// Sets many items' on-hand values a statement, newValue made of the value
// and d.quantity, each item looked up by its key as a single item's update
// looks it up, so that exports of other items do not meet; the rows the
// update gives back go to noteRow.
void changeManyAStatement(Database& kelvora, const QHash<qint64, double>& quantities,
                          const QString& rows, const QString& newValue, const QString& giving,
                          const std::function<void(Statement&)>& noteRow)
{
    // 2500 items go out as 1000, 1000 and 500, all through one prepared statement, because a batch
    // is bound as two lists and its size does not show in the text.
    constexpr qsizetype itemsPerStatement = 1000;
    Statement change = kelvora.prepare(
        QStringLiteral("update inventory set inventory_onhand = %1 from %2 as d(item, quantity) "
                       "where inventory.item_number = d.item")
                .arg(newValue, rows) +
            giving,
        SqlFor::ThisEngine);
    QVariantList items;
    QVariantList values;
    // items and values belong together by position, so they are filled and cleared together.
    // Without a noteRow no rows are fetched.
    const auto send = [&] {
        change.run({kelvora.dialect().boundList(items), kelvora.dialect().boundList(values)});
        while (noteRow && change.next())
            noteRow(change);
        change.finish();
        items.clear();
        values.clear();
    };
    inItemOrder(quantities, [&](qint64 item, double quantity) {
        items << item;
        values << quantity;
        if (items.size() == itemsPerStatement)
            send();
    });
    // Sends the last batch, which did not fill up. With no items at all, no statement runs.
    if (!items.isEmpty())
        send();
}

// The types stand in the order of d(item, quantity). An empty result sends the callers down the
// path of one update an item.
std::optional<QString> rowsOfItemQuantities(const Dialect& dialect)
{
    return dialect.rowsOfLists({QStringLiteral("integer"), QStringLiteral("double precision")});
}

QList<JournalOnHand> deductManyAStatement(Database& kelvora,
                                          const QHash<qint64, double>& deductions,
                                          const QString& rows, const QString& giving)
{
    QList<JournalOnHand> changed;
    changeManyAStatement(kelvora, deductions, rows, QStringLiteral("inventory_onhand - d.quantity"),
                         giving, [&](Statement& row) {
                             // One statement covers many items, so each row given back has to name
                             // its own; the quantity is then looked up in deductions.
                             const qint64 item = row.value(0).toLongLong();
                             noteChange(changed, item, deductions.value(item), row.value(1));
                         });
    // An update gives its rows back in no promised order. Sorting yields the same item number
    // order as the path that updates item by item.
    std::sort(changed.begin(), changed.end(), [](const JournalOnHand& a, const JournalOnHand& b) {
        return a.itemNumber < b.itemNumber;
    });
    return changed;
}

} // namespace

std::optional<QList<JournalOnHand>> deductSalesGivingOnHand(Database& kelvora,
                                                            const QHash<qint64, double>& deductions)
{
    const Dialect& dialect = kelvora.dialect();
    const std::optional<QString> rows = rowsOfItemQuantities(dialect);
    const std::optional<QString> giving = dialect.updateGiving(
        rows ? QStringLiteral("inventory.item_number, inventory.inventory_onhand")
             : QStringLiteral("inventory_onhand"));
    // Returns before any update has run, so that deductRecordingOnHand can fall back to
    // deductSales without deducting twice.
    if (!giving)
        return std::nullopt;
    if (rows)
        return deductManyAStatement(kelvora, deductions, *rows, *giving);
    Statement deduct = kelvora.prepare(deduction + *giving, SqlFor::ThisEngine);
    QList<JournalOnHand> changed;
    inItemOrder(deductions, [&](qint64 item, double quantity) {
        deduct.run({quantity, item});
        if (deduct.next())
            noteChange(changed, item, quantity, deduct.value(0));
        deduct.finish();
    });
    return changed;
}

QList<JournalOnHand> deductRecordingOnHand(Database& kelvora,
                                           const QHash<qint64, double>& deductions)
{
    if (std::optional<QList<JournalOnHand>> changed = deductSalesGivingOnHand(kelvora, deductions))
        return std::move(*changed);
    // The constructor reads the old values, so the record must exist before deductSales runs;
    // changes then reads them again and compares.
    const OnHandRecord record(kelvora, false, deductions);
    deductSales(kelvora, deductions);
    return record.changes();
}

void replaceOnHand(Database& kelvora, const QHash<qint64, double>& onHand)
{
    // Has to come first: items absent from onHand end at 0 this way, whereas after the updates it
    // would wipe out the new values.
    kelvora.execute(QStringLiteral("Update Inventory set inventory_onhand = 0"));
    if (const std::optional<QString> rows = rowsOfItemQuantities(kelvora.dialect())) {
        changeManyAStatement(kelvora, onHand, *rows, QStringLiteral("d.quantity"), QString(), {});
        return;
    }
    Statement update = kelvora.prepare(
        QStringLiteral("Update Inventory set inventory_onhand = ? where item_number = ?"));
    inItemOrder(onHand, [&](qint64 item, double quantity) { update.run({quantity, item}); });
}

} // namespace halvane

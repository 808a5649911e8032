/*
 * Writes the findings of a check into the staging table, replacing its rows in one transaction.
 * recordChanges first adds a row for each differing line, numbered by sale, then a row for each
 * day under one heading that comes after the sales. A row is put together as a hash from column
 * name to value, and valuesOf lays it out in the order of changeColumns, the same list that names
 * the columns of the insert statement.
 */
#include "reconcile/ChangeRecord.h"

#include "core/Dates.h"
#include "data/Database.h"
#include "data/Statement.h"

#include <QHash>

namespace halvane {

namespace {

// The order here is the order of the phrases in changeText. A kind without an entry would leave no
// text at all.
const QList<std::pair<LineChangeKind, QString>> kindTexts{
    {LineChangeKind::Quantity, QStringLiteral("quantity changed")},
    {LineChangeKind::Item, QStringLiteral("item changed")},
    {LineChangeKind::Customer, QStringLiteral("customer changed")},
    {LineChangeKind::Date, QStringLiteral("date changed")},
    {LineChangeKind::Reference, QStringLiteral("reference changed")},
    {LineChangeKind::Voided, QStringLiteral("voided")},
    {LineChangeKind::MovedOutOfRange, QStringLiteral("moved outside the range")},
    {LineChangeKind::LineRemoved, QStringLiteral("line removed")},
    {LineChangeKind::SaleDeleted, QStringLiteral("deleted")},
    {LineChangeKind::SaleNotFound, QStringLiteral("not in QuickBooks")},
    {LineChangeKind::LineAdded, QStringLiteral("line added, not yet sent")},
};

QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QVariant dayText(const QDate& date)
{
    return date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant();
}

// "Invoice 1003", "Credit memo 5001": the sale as QuickBooks or, where it has
// it no more, Kelvora names it.
QString saleName(const LineChange& change)
{
    // Without a reference the TxnID stands in, so the name is not left at the bare prefix.
    return (change.creditMemo ? QStringLiteral("Credit memo ") : QStringLiteral("Invoice ")) +
           (change.reference.isEmpty() ? change.txnId : change.reference);
}

const QString dayByDayHeading =
    QStringLiteral("The range day by day (the days with sales): QuickBooks' quantities, "
                   "Kelvora's from Halvane's exports, the difference");

// The table's columns as the check writes them; a column a row does not give is null.
const QStringList changeColumns{QStringLiteral("Part"),
                                QStringLiteral("Group_Order"),
                                QStringLiteral("Sale"),
                                QStringLiteral("Line"),
                                QStringLiteral("Change"),
                                QStringLiteral("TxnID"),
                                QStringLiteral("TxnLineID"),
                                QStringLiteral("Invoice_Date"),
                                QStringLiteral("Invoice_Number"),
                                QStringLiteral("C_Number"),
                                QStringLiteral("Item_Number"),
                                QStringLiteral("Sent_Ref"),
                                QStringLiteral("Sent_Customer"),
                                QStringLiteral("Sent_Item"),
                                QStringLiteral("Kelvora_Quantity"),
                                QStringLiteral("QB_Date"),
                                QStringLiteral("QB_Ref"),
                                QStringLiteral("QB_Customer"),
                                QStringLiteral("QB_Item"),
                                QStringLiteral("QB_Quantity"),
                                QStringLiteral("Difference")};

using ChangeRow = QHash<QString, QVariant>;

// The values must follow changeColumns, as the statement binds them by position. A column missing
// from the row gives an invalid QVariant, and a key that is not in changeColumns is dropped
// silently, so a misspelt name shows only as an empty column.
QVariantList valuesOf(const ChangeRow& row)
{
    QVariantList values;
    for (const QString& column : changeColumns)
        values << row.value(column);
    return values;
}

} // namespace

QString changeText(const LineChange& change)
{
    QStringList texts;
    // Walks the table rather than change.kinds, so the wording does not depend on the order of
    // detection: Date and then Quantity still reads "quantity changed, date changed".
    for (const auto& [kind, text] : kindTexts) {
        if (change.kinds.contains(kind))
            texts << text;
    }
    return texts.join(QStringLiteral(", "));
}

void recordChanges(Database& staging, const ChangeFindings& findings)
{
    // The delete and the inserts belong to one transaction, and commit is reached only once the
    // last row has gone in.
    ImmediateWriteTransaction transaction(staging);
    staging.execute(QStringLiteral("delete from ") + changesTable);
    // One placeholder per column: the 21 names give "?" followed by 20 times ", ?". A new column
    // needs only its name in changeColumns and a value in the rows.
    Statement insert =
        staging.prepare(QStringLiteral("insert into %1 (%2) values (?%3)")
                            .arg(changesTable, changeColumns.join(QStringLiteral(", ")),
                                 QStringLiteral(", ?").repeated(changeColumns.size() - 1)));
    // A sale's lines share its place in the list, in the order the check found them.
    QHash<QString, qint64> groupOfSale;
    for (const LineChange& line : findings.changes) {
        // The size is read before the insertion, so the first sale gets 1 and the second 2. A sale
        // that turns up again later in the list keeps its number.
        if (!groupOfSale.contains(line.txnId))
            groupOfSale.insert(line.txnId, groupOfSale.size() + 1);
        ChangeRow row{{"Part", 1},
                      {"Group_Order", groupOfSale.value(line.txnId)},
                      {"Sale", saleName(line)},
                      {"Line", line.txnLineId},
                      {"Change", changeText(line)},
                      {"TxnID", line.txnId},
                      {"TxnLineID", line.txnLineId},
                      {"Difference", line.difference()}};
        if (const std::optional<JournalTrackingRow>& sent = line.sent) {
            row.insert({{"Invoice_Date", sent->invoiceDate},
                        {"Invoice_Number", sent->invoiceNumber},
                        {"C_Number", sent->customerNumber},
                        {"Item_Number", sent->itemNumber},
                        {"Sent_Ref", textOrNull(sent->invoiceRef)},
                        {"Sent_Customer", textOrNull(sent->qbCustomer)},
                        {"Sent_Item", textOrNull(sent->qbItem)},
                        {"Kelvora_Quantity", sent->quantity}});
        }
        // For a line removed from a sale that still exists, the sale's date, reference and
        // customer are known, but the QB columns stay null because QuickBooks has no such line.
        if (const std::optional<QuickBooksLine>& now = line.now) {
            row.insert({{"QB_Date", dayText(line.date)},
                        {"QB_Ref", textOrNull(line.reference)},
                        {"QB_Customer", textOrNull(line.customer)},
                        {"QB_Item", textOrNull(now->item)},
                        {"QB_Quantity", now->quantity}});
        }
        insert.run(valuesOf(row));
    }
    // One past the last sale, so the days sort after the changes: 4 after three sales, 1 when
    // nothing differs.
    const qint64 daysGroup = groupOfSale.size() + 1;
    // QMap iterates by ascending key, so the days go in by date. The difference has the sign of
    // LineChange::difference: 12 in QuickBooks against 15 sent gives -3.
    for (auto day = findings.days.cbegin(); day != findings.days.cend(); ++day)
        insert.run(valuesOf({{"Part", 2},
                             {"Group_Order", daysGroup},
                             {"Sale", dayByDayHeading},
                             {"Line", operatorDate(day.key())},
                             {"Kelvora_Quantity", day->kelvora},
                             {"QB_Quantity", day->quickBooks},
                             {"Difference", day->quickBooks - day->kelvora}}));
    transaction.commit();
}

} // namespace halvane

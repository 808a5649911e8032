#include "reconcile/ChangeRecord.h"

#include "core/Dates.h"
#include "data/Database.h"
#include "data/Statement.h"

#include <QHash>

namespace halvane {

namespace {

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
    return (change.creditMemo ? QStringLiteral("Credit memo ") : QStringLiteral("Invoice ")) +
           (change.reference.isEmpty() ? change.txnId : change.reference);
}

const QString dayByDayHeading =
    QStringLiteral("The range day by day: QuickBooks' quantities, Kelvora's from Halvane's "
                   "exports, the difference");

} // namespace

QString changeText(const LineChange& change)
{
    QStringList texts;
    for (const auto& [kind, text] : kindTexts) {
        if (change.kinds.contains(kind))
            texts << text;
    }
    return texts.join(QStringLiteral(", "));
}

void recordChanges(Database& staging, const ChangeFindings& findings)
{
    Transaction transaction(staging);
    staging.execute(QStringLiteral("delete from ") + changesTable);
    Statement insert = staging.prepare(
        QStringLiteral("insert into %1 (Part, Group_Order, Sale, Line, Change, TxnID, TxnLineID, "
                       "Invoice_Date, Invoice_Number, C_Number, Item_Number, Sent_Ref, "
                       "Sent_Customer, Sent_Item, Kelvora_Quantity, QB_Date, QB_Ref, "
                       "QB_Customer, QB_Item, QB_Quantity, Difference) values (?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
            .arg(changesTable));
    // A sale's lines share its place in the list, in the order the check found them.
    QHash<QString, qint64> groupOfSale;
    for (const LineChange& line : findings.changes) {
        if (!groupOfSale.contains(line.txnId))
            groupOfSale.insert(line.txnId, groupOfSale.size() + 1);
        const qint64 order = groupOfSale.value(line.txnId);
        const JournalTrackingRow sent = line.sent.value_or(JournalTrackingRow{});
        const auto ifSent = [&](const QVariant& value) { return line.sent ? value : QVariant(); };
        const auto ifInQuickBooks = [&](const QVariant& value) {
            return line.now ? value : QVariant();
        };
        insert.run({1,
                    order,
                    saleName(line),
                    line.txnLineId,
                    changeText(line),
                    line.txnId,
                    line.txnLineId,
                    ifSent(sent.invoiceDate),
                    ifSent(sent.invoiceNumber),
                    ifSent(sent.customerNumber),
                    ifSent(sent.itemNumber),
                    textOrNull(sent.invoiceRef),
                    textOrNull(sent.qbCustomer),
                    textOrNull(sent.qbItem),
                    ifSent(sent.quantity),
                    ifInQuickBooks(dayText(line.date)),
                    ifInQuickBooks(textOrNull(line.reference)),
                    ifInQuickBooks(textOrNull(line.customer)),
                    line.now ? textOrNull(line.now->item) : QVariant(),
                    line.now ? QVariant(line.now->quantity) : QVariant(),
                    line.difference()});
    }
    const qint64 daysGroup = groupOfSale.size() + 1;
    for (auto day = findings.days.cbegin(); day != findings.days.cend(); ++day) {
        const QVariant none;
        insert.run({2,
                    daysGroup,
                    dayByDayHeading,
                    operatorDate(day.key()),
                    none,
                    none,
                    none,
                    dayText(day.key()),
                    none,
                    none,
                    none,
                    none,
                    none,
                    none,
                    day->kelvora,
                    dayText(day.key()),
                    none,
                    none,
                    none,
                    day->quickBooks,
                    day->quickBooks - day->kelvora});
    }
    transaction.commit();
}

} // namespace halvane

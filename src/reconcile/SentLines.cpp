#include "reconcile/SentLines.h"

#include "data/Database.h"
#include "data/RowColumns.h"

namespace halvane {

namespace {

struct SentRow {
    JournalTrackingRow row;
    QString sentAt;
};

const RowColumns<SentRow> sentColumns{
    {"j.Exported_At", &SentRow::sentAt},
    {"t.TxnID", &SentRow::row, &JournalTrackingRow::txnId},
    {"t.TxnLineID", &SentRow::row, &JournalTrackingRow::txnLineId},
    {"t.Item_Number", &SentRow::row, &JournalTrackingRow::itemNumber},
    {"t.C_Number", &SentRow::row, &JournalTrackingRow::customerNumber},
    {"t.Invoice_Date", &SentRow::row, &JournalTrackingRow::invoiceDate},
    {"t.Invoice_Number", &SentRow::row, &JournalTrackingRow::invoiceNumber},
    {"t.Quantity_Shipped", &SentRow::row, &JournalTrackingRow::quantity},
    {"t.QB_Company", &SentRow::row, &JournalTrackingRow::qbCompany},
    {"t.QB_Item", &SentRow::row, &JournalTrackingRow::qbItem},
    {"t.QB_Customer", &SentRow::row, &JournalTrackingRow::qbCustomer},
    {"t.Invoice_Ref", &SentRow::row, &JournalTrackingRow::invoiceRef},
};

} // namespace

QHash<QString, SentLine> sentLines(Database& staging, const QString& company)
{
    QHash<QString, SentLine> lines;
    QHash<QString, QDateTime> moments;
    QString lastDateText;
    QDate lastDate;
    // Oldest first, so that a line's newest row is the one kept.
    forEachRow(staging, sentColumns,
               QStringLiteral("from Export_Journal_Tracking t inner join Export_Journal j on "
                              "j.id = t.Export_Id where j.State <> 'undone' and "
                              "t.TxnLineID <> '' order by j.id, t.id"),
               [&](SentRow&& sent) {
                   if (sent.row.qbCompany != company)
                       return;
                   // An export's lines share its moment, and a sale's lines its date:
                   // each text is read once.
                   auto moment = moments.constFind(sent.sentAt);
                   if (moment == moments.cend())
                       moment = moments.insert(
                           sent.sentAt, QDateTime::fromString(sent.sentAt, journalTimeFormat));
                   const QString dateText = sent.row.invoiceDate.toString();
                   if (dateText != lastDateText) {
                       lastDateText = dateText;
                       lastDate = sent.row.invoiceDate.toDate();
                   }
                   const QString txnLineId = sent.row.txnLineId;
                   lines.insert(txnLineId, {std::move(sent.row), *moment, lastDate});
               });
    return lines;
}

} // namespace halvane

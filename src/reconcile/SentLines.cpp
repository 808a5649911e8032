#include "reconcile/SentLines.h"

#include "data/Database.h"
#include "data/LineHoldings.h"
#include "data/RowColumns.h"

namespace halvane {

namespace {

struct SentRow {
    JournalTrackingRow row;
    QString sentAt;
    QString kind;
};

struct Sent {
    LineHoldings holdings;
    QDateTime sentAt;
};

const RowColumns<SentRow> sentColumns{
    {"j.Exported_At", &SentRow::sentAt},
    {"j.Kind", &SentRow::kind},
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
    QHash<QString, Sent> sent;
    QHash<QString, QDateTime> moments;
    const QString corrections = journalKindName(ExportKind::Corrections);
    // Oldest first, as the rows were written.
    forEachRow(staging, sentColumns,
               QStringLiteral("from Export_Journal_Tracking t inner join Export_Journal j on "
                              "j.id = t.Export_Id where j.State <> 'undone' and "
                              "t.TxnLineID <> '' order by j.id, t.id"),
               [&](SentRow&& row) {
                   if (row.row.qbCompany != company)
                       return;
                   // An export's lines share its moment: each text is read once.
                   auto moment = moments.constFind(row.sentAt);
                   if (moment == moments.cend())
                       moment = moments.insert(
                           row.sentAt, QDateTime::fromString(row.sentAt, journalTimeFormat));
                   Sent& line = sent[row.row.txnLineId];
                   line.sentAt = *moment;
                   line.holdings.add(std::move(row.row), row.kind == corrections
                                                             ? ExportKind::Corrections
                                                             : ExportKind::Items);
               });
    QHash<QString, SentLine> lines;
    lines.reserve(sent.size());
    QString lastDateText;
    QDate lastDate;
    // Each line's holdings go as its version is kept: a million lines are
    // not held twice.
    for (auto it = sent.begin(); it != sent.end(); it = sent.erase(it)) {
        if (it->holdings.correctedAway())
            continue;
        const JournalTrackingRow& row = it->holdings.newest();
        // A sale's lines share its date: each text is read once.
        const QString dateText = row.invoiceDate.toString();
        if (dateText != lastDateText) {
            lastDateText = dateText;
            lastDate = row.invoiceDate.toDate();
        }
        lines.insert(it.key(), {row, it->sentAt, lastDate});
    }
    return lines;
}

} // namespace halvane

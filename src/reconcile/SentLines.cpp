/*
 * Works out from the export journal how each line sent for one company stands now, keyed by
 * TxnLineID. sentLines reads the rows once, oldest first: an export's row replaces the line's
 * entry, while a correction's row is gathered in a LineHoldings beside it. After the last row the
 * gathered holdings overwrite or remove their entries. Both steps depend on the query's order, as
 * a later row must win over an earlier one.
 */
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

// The j and t prefixes are the aliases set in the query of sentLines, so the two must be changed
// together.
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

// A sale's lines share its date: each text is read once.
class DateReader {
public:
    QDate dateOf(const QVariant& value)
    {
        // Before the first row both members are empty, so a leading empty text gives an invalid
        // date without a conversion.
        const QString text = value.toString();
        if (text != m_lastText) {
            m_lastText = text;
            m_lastDate = value.toDate();
        }
        return m_lastDate;
    }

private:
    QString m_lastText;
    QDate m_lastDate;
};

} // namespace

QHash<QString, SentLine> sentLines(Database& staging, const QString& company)
{
    QHash<QString, SentLine> lines;
    // The few lines corrected since their export, each netted apart: the
    // others hold their export's row alone, as a million lines do.
    QHash<QString, LineHoldings> corrected;
    QHash<QString, QDateTime> moments;
    DateReader dates;
    const QString corrections = journalKindName(ExportKind::Corrections);
    // Oldest first, so that a line's newest row comes last.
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
                   // Copied out because row.row is moved away below while the key is still needed;
                   // the date is likewise read before the move.
                   const QString txnLineId = row.row.txnLineId;
                   // An export states the line anew, so corrections before it no longer count: 5
                   // exported, corrected by -2, then exported again at 4 stands as 4.
                   if (row.kind != corrections) {
                       corrected.remove(txnLineId);
                       const QDate date = dates.dateOf(row.row.invoiceDate);
                       lines.insert(txnLineId, {std::move(row.row), *moment, date});
                       return;
                   }
                   auto holdings = corrected.find(txnLineId);
                   // The first correction since the export starts the holdings with the exported
                   // row. Without it the net would hold the corrections alone, -2 instead of 5 and
                   // -2.
                   if (holdings == corrected.end()) {
                       holdings = corrected.insert(txnLineId, {});
                       if (const auto exported = lines.constFind(txnLineId);
                           exported != lines.cend())
                           holdings->add(exported->row, ExportKind::Items);
                   }
                   holdings->add(std::move(row.row), ExportKind::Corrections);
                   // Only the moment moves on here; the entry's row and date wait for the loop
                   // below. Where no export's row was seen, this creates the entry.
                   lines[txnLineId].sentAt = *moment;
               });
    // Goes through corrected rather than lines, so entries can be removed from lines on the way.
    for (auto it = corrected.cbegin(); it != corrected.cend(); ++it) {
        if (it->correctedAway()) {
            lines.remove(it.key());
            continue;
        }
        // The date is read again because the newest row may carry another invoice date than the
        // export's row did.
        SentLine& line = lines[it.key()];
        line.row = it->newest();
        line.date = line.row.invoiceDate.toDate();
    }
    return lines;
}

} // namespace halvane

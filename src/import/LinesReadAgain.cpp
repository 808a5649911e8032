#include "import/LinesReadAgain.h"

#include "core/CommandOutcome.h"
#include "data/Database.h"
#include "data/ExportJournal.h"
#include "data/RowColumns.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <optional>

namespace halvane {

namespace {

// A staged line with the values an import gives it.
struct StagedSale {
    qint64 id = 0;
    QString txnId;
    QString txnLineId;
    QVariant date;
    QString reference;
    QString customer;
    QString description;
    QString descriptionRef;
    QString fullName;
    QString itemName;
    double quantity = 0;
    double price = 0;
    QVariant company;
};

const RowColumns<StagedSale> saleColumns{
    {"id", &StagedSale::id},
    {"TxnID", &StagedSale::txnId},
    {"TxnLineID", &StagedSale::txnLineId},
    {"Invoice_Date", &StagedSale::date},
    {"Invoice_Ref", &StagedSale::reference},
    {"C_Name", &StagedSale::customer},
    {"Item_Description", &StagedSale::description},
    {"Description_Ref", &StagedSale::descriptionRef},
    {"Full_Name", &StagedSale::fullName},
    {"Item_Name", &StagedSale::itemName},
    {"Quantity", &StagedSale::quantity},
    {"Price", &StagedSale::price},
    {"QB_Company", &StagedSale::company},
};

QString prefixed(const QStringList& columns, const QString& table)
{
    QStringList names;
    for (const QString& column : columns)
        names << table + QLatin1Char('.') + column;
    return names.join(QStringLiteral(", "));
}

// Each line staged after the first ? beside each line staged up to the second
// ? with its TxnLineID, the lines read in the order they were staged.
QString linesReadAgainSelect()
{
    const QStringList columns = saleColumns.names();
    return QStringLiteral("select %1, %2 from Brimwell n inner join Brimwell o on "
                          "o.TxnLineID = n.TxnLineID where n.id > ? and o.id <= ? and "
                          "n.TxnLineID <> '' order by n.id, o.id")
        .arg(prefixed(columns, QStringLiteral("n")), prefixed(columns, QStringLiteral("o")));
}

// The day a staged or journalled date stands for, whether the engine gives it
// as text or as a date.
QDate dayOf(const QVariant& date)
{
    return date.typeId() == QMetaType::QString
               ? QDate::fromString(date.toString().left(10), Qt::ISODate)
               : date.toDate();
}

// The reference, customer, item and description as QuickBooks gives them:
// the description cut and the item name taken from the full name under the
// settings change with the settings, not with the sale.
bool sameNames(const StagedSale& read, const StagedSale& staged)
{
    return read.reference == staged.reference && read.customer == staged.customer &&
           read.descriptionRef == staged.descriptionRef && read.fullName == staged.fullName;
}

bool sameSale(const StagedSale& read, const StagedSale& staged)
{
    return sameNames(read, staged) && read.date == staged.date &&
           read.quantity == staged.quantity && read.price == staged.price;
}

// The journal keeps the date and quantity that went, with the QuickBooks
// names they went under; a journal of an earlier version kept the customer
// and item only as the Kelvora numbers Validate found from the staged line's
// names, which are then compared with the staged line. A correction sent
// since may have made Kelvora agree with names the staged line no longer
// has; the description, which the journal does not keep, is compared where
// the staged line is of the item that went. Kelvora takes no price.
bool sameAsSent(const StagedSale& read, const StagedSale& staged, const JournalTrackingRow& sent)
{
    const bool sameNamesAsSent =
        sent.qbItem.isEmpty()
            ? sameNames(read, staged)
            : read.reference == sent.invoiceRef && read.customer == sent.qbCustomer &&
                  read.fullName == sent.qbItem &&
                  (staged.fullName != sent.qbItem || read.descriptionRef == staged.descriptionRef);
    return sameNamesAsSent && dayOf(read.date) == dayOf(sent.invoiceDate) &&
           read.quantity == sent.quantity;
}

class ReadAgainSorter {
public:
    explicit ReadAgainSorter(QHash<QString, JournalTrackingRow> sent) : m_sent(std::move(sent)) {}

    // The line read and every staged line with its TxnLineID.
    void sort(const StagedSale& read, const QList<StagedSale>& staged)
    {
        const auto sent = m_sent.constFind(read.txnLineId);
        if (sent != m_sent.constEnd()) {
            ++(sameAsSent(read, staged.last(), *sent) ? counts.unchanged
                                                      : counts.changedSinceExport);
            return;
        }
        bool changed = false;
        for (const StagedSale& line : staged) {
            if (!sameSale(read, line)) {
                replacements.append({line.id, read});
                changed = true;
            }
        }
        ++(changed ? counts.replaced : counts.unchanged);
    }

    LinesReadAgain counts;
    QList<std::pair<qint64, StagedSale>> replacements; // the staged line's key, the line read

private:
    QHash<QString, JournalTrackingRow> m_sent;
};

void replaceStagedLines(Database& staging, const QList<std::pair<qint64, StagedSale>>& replacements)
{
    if (replacements.isEmpty())
        return;
    Statement replace = staging.prepare(QStringLiteral(
        "update Brimwell set Invoice_Date = ?, Invoice_Ref = ?, C_Name = ?, Item_Description = ?, "
        "Quantity = ?, C_Number = 0, Item_Number = 0, Price = ?, Description_Ref = ?, "
        "Full_Name = ?, Item_Name = ?, TxnID = ?, QB_Company = ? where id = ?"));
    for (const auto& [key, read] : replacements)
        replace.run({read.date, read.reference, read.customer, read.description, read.quantity,
                     read.price, read.descriptionRef, read.fullName, read.itemName, read.txnId,
                     read.company, key});
}

QString unchangedSentence(qint64 lines)
{
    return lines == 1
               ? QStringLiteral(" 1 line already staged was left out, unchanged in QuickBooks.")
               : QStringLiteral(" %1 lines already staged were left out, unchanged in QuickBooks.")
                     .arg(lines);
}

QString replacedSentence(qint64 lines)
{
    return (lines == 1
                ? QStringLiteral(" 1 line already staged was replaced by its change in QuickBooks;")
                : QStringLiteral(" %1 lines already staged were replaced by their changes in "
                                 "QuickBooks;")
                      .arg(lines)) +
           QStringLiteral(" run Validate items again before exporting.");
}

QString changedSinceExportSentence(qint64 lines)
{
    const bool one = lines == 1;
    return (one ? QStringLiteral(" 1 line already exported was left out: it differs")
                : QStringLiteral(" %1 lines already exported were left out: they differ")
                      .arg(lines)) +
           QStringLiteral(" in QuickBooks now from what went to Kelvora; Kelvora keeps what it "
                          "was sent. Correct Kelvora by hand (Utilities > Export History shows "
                          "what went) or, if %1 went in the last export, undo it (Utilities > "
                          "Undo Last Export) and import again.")
               .arg(one ? QStringLiteral("it") : QStringLiteral("they"));
}

QString changedSinceExportReason(qint64 lines)
{
    return lines == 1 ? QStringLiteral("1 line already exported differs in QuickBooks now from "
                                       "what went to Kelvora")
                      : QStringLiteral("%1 lines already exported differ in QuickBooks now from "
                                       "what went to Kelvora")
                            .arg(lines);
}

} // namespace

QString LinesReadAgain::sentences() const
{
    QString text;
    if (unchanged != 0)
        text += unchangedSentence(unchanged);
    if (replaced != 0)
        text += replacedSentence(replaced);
    if (changedSinceExport != 0)
        text += changedSinceExportSentence(changedSinceExport);
    return text;
}

QString LinesReadAgain::summaryClauses() const
{
    const QString line = QStringLiteral("line"), lines = QStringLiteral("lines");
    QString clauses;
    if (unchanged != 0)
        clauses += QStringLiteral("; ") + counted(unchanged, line, lines) +
                   QStringLiteral(" left out as already staged");
    if (replaced != 0)
        clauses +=
            QStringLiteral("; ") +
            counted(replaced, QStringLiteral("staged line"), QStringLiteral("staged lines")) +
            QStringLiteral(" replaced by QuickBooks' changes");
    if (changedSinceExport != 0)
        clauses += QStringLiteral("; ") + counted(changedSinceExport, line, lines) +
                   QStringLiteral(" left out as already exported, changed in QuickBooks since");
    return clauses;
}

void LinesReadAgain::noteAttention(CommandOutcome& outcome) const
{
    if (changedSinceExport != 0)
        outcome.needsAttention(changedSinceExportReason(changedSinceExport));
}

LinesReadAgain takeLinesReadAgain(Database& staging, const QVariant& lastBefore)
{
    if (lastBefore.isNull())
        return {};
    ReadAgainSorter sorter(ExportJournal(staging).lastSentOfLinesStagedAfter(lastBefore));
    {
        Statement pairs = staging.prepare(linesReadAgainSelect()).run({lastBefore, lastBefore});
        const int stagedFirst = int(saleColumns.names().size());
        std::optional<StagedSale> read;
        QList<StagedSale> staged;
        while (pairs.next()) {
            StagedSale next = saleColumns.read(pairs);
            if (read && read->id != next.id) {
                sorter.sort(*read, staged);
                staged.clear();
            }
            read = std::move(next);
            staged.append(saleColumns.read(pairs, stagedFirst));
        }
        if (read)
            sorter.sort(*read, staged);
    }
    ImmediateWriteTransaction transaction(staging);
    replaceStagedLines(staging, sorter.replacements);
    staging.execute(
        QStringLiteral("delete from Brimwell where id > ? and TxnLineID <> '' and TxnLineID in "
                       "(select TxnLineID from Brimwell where id <= ? and TxnLineID <> '')"),
        {lastBefore, lastBefore});
    transaction.commit();
    return sorter.counts;
}

} // namespace halvane

#pragma once

#include "reconcile/QuickBooksSales.h"
#include "reconcile/SentLines.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <optional>

namespace halvane {

// How a line QuickBooks has now differs from what went to Kelvora.
enum class LineChangeKind {
    Quantity,
    Item,
    Customer,
    Date,
    Reference,
    Voided,
    MovedOutOfRange, // its sale is dated outside the range now
    LineRemoved,     // its sale is there without it
    SaleDeleted,     // QuickBooks lists its sale as deleted
    SaleNotFound,    // QuickBooks has no sale by its TxnID and no list of deleted ones
    LineAdded,       // a line of an exported sale that no export has sent
};

// One line that differs: what went (none for an added line) and what
// QuickBooks has (none for a line or sale gone), with each way it differs.
struct LineChange {
    QString txnId;
    QString txnLineId;
    bool creditMemo = false;
    std::optional<JournalTrackingRow> sent;
    std::optional<QuickBooksLine> now;
    // The sale's, as QuickBooks has it now; as it went where QuickBooks has it no more.
    QDate date;
    QString reference;
    QString customer;
    QList<LineChangeKind> kinds;
    QDateTime modified{}; // the sale's TimeModified; invalid where QuickBooks has it no more

    // What QuickBooks has less what went: the quantity a correction sends.
    double difference() const;
};

// A day's quantities of the exported sales: QuickBooks' now, Kelvora's from
// what the exports sent.
struct DayQuantities {
    double quickBooks = 0;
    double kelvora = 0;
};

struct ChangeFindings {
    QList<LineChange> changes; // by sale, in the order QuickBooks gives them
    qsizetype linesChecked = 0;
    // Each day of the range with a sale of an exported sale's in QuickBooks or
    // in Kelvora: on the others both have nothing, and a range of years would
    // list thousands of them.
    QMap<QDate, DayQuantities> days;
};

// What QuickBooks answered: the sales of the range, those asked for by TxnID
// that stand outside it, and its list of deleted sales (nullopt where its
// qbXML version has none).
struct QuickBooksNow {
    QList<QuickBooksSale> inRange;
    QList<QuickBooksSale> byTxnId;
    std::optional<QSet<QString>> deleted;
};

// The TxnIDs of sales whose exported lines dated in the range QuickBooks did
// not answer in the range: to be asked for by TxnID.
QStringList txnIdsNotInRange(const QHash<QString, SentLine>& sent,
                             const QList<QuickBooksSale>& inRange, const QDate& from,
                             const QDate& to);

// Compares each exported line dated in the range, or of a sale QuickBooks now
// dates in it, with QuickBooks. A line of an exported sale that no export sent
// is an added one where QuickBooks modified the sale after its last export
// and the line is not staged (waiting there to be matched); lines of item
// groups count where the settings stage them.
ChangeFindings compareWithQuickBooks(const QHash<QString, SentLine>& sent, const QuickBooksNow& now,
                                     const QDate& from, const QDate& to, bool groupLinesStaged,
                                     const QSet<QString>& staged);

} // namespace halvane

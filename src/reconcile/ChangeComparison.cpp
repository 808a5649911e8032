/*
 * Matches exported lines with the sales QuickBooks gives now and collects the differences, plus
 * quantities by day. compareWithQuickBooks drives a Comparison: compareSale for the sales of the
 * range and those fetched by TxnID, then noteSalesGone for exported lines whose sale was in
 * neither, then finish for the exported side of the days. The order matters, since noteSalesGone
 * relies on the TxnIDs that compareSale has gathered. txnIdsNotInRange serves the step before,
 * telling which sales still have to be fetched by TxnID.
 */
#include "reconcile/ChangeComparison.h"

#include <algorithm>
#include <cmath>

namespace halvane {

namespace {

// Quantities are doubles, so 0.1 + 0.2 and 0.3 are not exactly equal; a gap below 1e-9 counts as
// the same, while 2 against 2.001 is a change.
bool sameQuantity(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

bool isBetween(const QDate& date, const QDate& from, const QDate& to)
{
    return date >= from && date <= to;
}

// A line Halvane stages: one with an item, a group's own only where it stages them.
bool isStagedKind(const QuickBooksLine& line, bool groupLinesStaged)
{
    return !line.item.isEmpty() && (!line.inGroup || groupLinesStaged);
}

// How the line differs from what went; the journal of an earlier version
// kept no item, customer or reference, which are then not compared.
QList<LineChangeKind> differences(const SentLine& went, const QuickBooksSale& sale,
                                  const QuickBooksLine& line, bool saleInRange)
{
    const JournalTrackingRow& sent = went.row;
    // Voided is reported alone: the return skips the other comparisons, even for a sale now
    // outside the range. A line that went with quantity 0 goes on to the ordinary checks.
    if (sale.voided() && sent.quantity != 0)
        return {LineChangeKind::Voided};
    QList<LineChangeKind> kinds;
    if (!sameQuantity(line.quantity, sent.quantity))
        kinds << LineChangeKind::Quantity;
    if (!sent.qbItem.isEmpty() && line.item != sent.qbItem)
        kinds << LineChangeKind::Item;
    if (!sent.qbCustomer.isEmpty() && sale.customer != sent.qbCustomer)
        kinds << LineChangeKind::Customer;
    // At most one of these two is given. For a range of 1 to 31 May and a line sent with the date
    // 10 May, a sale now dated 12 May gives Date, one dated 3 June MovedOutOfRange.
    if (!saleInRange)
        kinds << LineChangeKind::MovedOutOfRange;
    else if (sale.date != went.date)
        kinds << LineChangeKind::Date;
    if (!sent.invoiceRef.isEmpty() && sale.reference != sent.invoiceRef)
        kinds << LineChangeKind::Reference;
    return kinds;
}

// Fills in only what the sale itself tells; the caller sets kinds and whichever of sent and now
// exists.
LineChange changeOf(const QuickBooksSale& sale, const QString& txnLineId)
{
    LineChange change;
    change.txnId = sale.txnId;
    change.txnLineId = txnLineId;
    change.creditMemo = sale.creditMemo;
    change.date = sale.date;
    change.reference = sale.reference;
    change.customer = sale.customer;
    change.modified = sale.modified;
    return change;
}

// Gathers the findings of one check. It keeps references to sent and staged, and pointers to lines
// inside sent, so both must outlive it unchanged. finish moves the findings out and so ends its
// use.
class Comparison {
public:
    Comparison(const QHash<QString, SentLine>& sent, const QDate& from, const QDate& to,
               bool groupLinesStaged, const QSet<QString>& staged)
        : m_sent(sent), m_from(from), m_to(to), m_groupLinesStaged(groupLinesStaged),
          m_staged(staged)
    {
        for (const SentLine& line : sent) {
            // A sale's entry starts as an invalid QDateTime, which sorts before valid ones, so the
            // latest sentAt of its lines remains.
            QDateTime& last = m_lastSentOfSale[line.row.txnId];
            last = std::max(last, line.sentAt);
        }
    }

    void compareSale(const QuickBooksSale& sale, bool saleInRange)
    {
        const auto lastSent = m_lastSentOfSale.constFind(sale.txnId);
        if (lastSent == m_lastSentOfSale.cend())
            return; // never exported: not this check's business
        QSet<QString> present;
        for (const QuickBooksLine& line : sale.lines) {
            present.insert(line.txnLineId);
            const auto sent = m_sent.constFind(line.txnLineId);
            // An unmatched line is an addition only if the sale was modified after its last
            // export. With that export at 10:00, a sale last modified at 9:00 has not changed
            // since, so the line is not reported; nor is it when the modified time is invalid.
            if (sent != m_sent.cend()) {
                compareLine(*sent, sale, line, saleInRange);
            } else if (isStagedKind(line, m_groupLinesStaged) && sale.modified.isValid() &&
                       sale.modified > *lastSent && !m_staged.contains(line.txnLineId)) {
                LineChange added = changeOf(sale, line.txnLineId);
                added.now = line;
                added.kinds << LineChangeKind::LineAdded;
                countOnDay(sale, saleInRange, line.quantity);
                m_findings.changes << added;
            }
        }
        // Marks the sale as found even if it has no lines left; otherwise noteSalesGone could
        // report its lines a second time.
        m_answered.insert(sale.txnId);
        for (const SentLine* line : linesOfSale(sale.txnId)) {
            if (present.contains(line->row.txnLineId))
                continue;
            m_checked.insert(line->row.txnLineId);
            LineChange removed = changeOf(sale, line->row.txnLineId);
            removed.sent = line->row;
            removed.kinds << LineChangeKind::LineRemoved;
            m_findings.changes << removed;
        }
    }

    // The lines dated in the range whose sale QuickBooks did not give.
    void noteSalesGone(const std::optional<QSet<QString>>& deleted)
    {
        for (const SentLine* line : ordered()) {
            // Lines dated outside the range are passed over: txnIdsNotInRange does not ask for
            // their sales, so a missing answer shows nothing.
            if (m_answered.contains(line->row.txnId) || !inDates(line->date))
                continue;
            m_checked.insert(line->row.txnLineId);
            LineChange gone;
            gone.txnId = line->row.txnId;
            gone.txnLineId = line->row.txnLineId;
            gone.sent = line->row;
            gone.date = line->date;
            gone.reference = line->row.invoiceRef;
            // Credit memos' lines go as quantities taken back.
            gone.creditMemo = line->row.quantity < 0;
            // A list that lacks the TxnID gives SaleNotFound too, just as no list does.
            gone.kinds << (deleted && deleted->contains(line->row.txnId)
                               ? LineChangeKind::SaleDeleted
                               : LineChangeKind::SaleNotFound);
            m_findings.changes << gone;
        }
    }

    ChangeFindings finish()
    {
        // Uses the date each line was sent with, while countOnDay uses the sale's date now. If 5
        // went for 10 May and the sale is now dated 12 May, 10 May gets kelvora 5 and quickBooks
        // 0, and 12 May the reverse.
        for (const SentLine& line : m_sent) {
            const QDate date = line.date;
            if (inDates(date))
                m_findings.days[date].kelvora += line.row.quantity;
        }
        m_findings.linesChecked = m_checked.size();
        return std::move(m_findings);
    }

private:
    bool inDates(const QDate& date) const { return isBetween(date, m_from, m_to); }

    void compareLine(const SentLine& sent, const QuickBooksSale& sale, const QuickBooksLine& line,
                     bool saleInRange)
    {
        m_checked.insert(sent.row.txnLineId);
        countOnDay(sale, saleInRange, line.quantity);
        const QList<LineChangeKind> kinds = differences(sent, sale, line, saleInRange);
        if (kinds.isEmpty())
            return;
        LineChange change = changeOf(sale, line.txnLineId);
        change.sent = sent.row;
        change.now = line;
        change.kinds = kinds;
        m_findings.changes << change;
    }

    void countOnDay(const QuickBooksSale& sale, bool saleInRange, double quantity)
    {
        if (saleInRange && inDates(sale.date))
            m_findings.days[sale.date].quickBooks += quantity;
    }

    // Every exported line, by date, sale and line, so that the list reads the same each time.
    const QList<const SentLine*>& ordered()
    {
        if (m_ordered.isEmpty() && !m_sent.isEmpty()) {
            for (const SentLine& line : m_sent)
                m_ordered << &line;
            std::sort(m_ordered.begin(), m_ordered.end(), [](const SentLine* a, const SentLine* b) {
                return std::tuple(a->date, a->row.txnId, a->row.txnLineId) <
                       std::tuple(b->date, b->row.txnId, b->row.txnLineId);
            });
        }
        return m_ordered;
    }

    // Groups the ordered lines by sale on the first call, so that later sales need no search
    // through the exported lines.
    QList<const SentLine*> linesOfSale(const QString& txnId)
    {
        if (m_bySale.isEmpty()) {
            for (const SentLine* line : ordered())
                m_bySale[line->row.txnId] << line;
        }
        return m_bySale.value(txnId);
    }

    const QHash<QString, SentLine>& m_sent;
    QDate m_from;
    QDate m_to;
    bool m_groupLinesStaged;
    const QSet<QString>& m_staged;
    QHash<QString, QDateTime> m_lastSentOfSale;
    QSet<QString> m_answered; // sales QuickBooks gave
    QSet<QString> m_checked;  // exported lines compared
    QList<const SentLine*> m_ordered;
    QHash<QString, QList<const SentLine*>> m_bySale;
    ChangeFindings m_findings;
};

} // namespace

// A missing side counts as 0: 5 sent and 3 now gives -2, an added line of 4 gives 4, a removed
// line of 5 gives -5.
double LineChange::difference() const
{
    return (now ? now->quantity : 0) - (sent ? sent->quantity : 0);
}

QStringList txnIdsNotInRange(const QHash<QString, SentLine>& sent,
                             const QList<QuickBooksSale>& inRange, const QDate& from,
                             const QDate& to)
{
    QSet<QString> answered;
    for (const QuickBooksSale& sale : inRange)
        answered.insert(sale.txnId);
    // A set, because a sale with several exported lines needs asking for only once; sorting makes
    // the request the same for the same input.
    QSet<QString> missing;
    for (const SentLine& line : sent) {
        if (isBetween(line.date, from, to) && !answered.contains(line.row.txnId))
            missing.insert(line.row.txnId);
    }
    QStringList sorted(missing.begin(), missing.end());
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

ChangeFindings compareWithQuickBooks(const QHash<QString, SentLine>& sent, const QuickBooksNow& now,
                                     const QDate& from, const QDate& to, bool groupLinesStaged,
                                     const QSet<QString>& staged)
{
    Comparison comparison(sent, from, to, groupLinesStaged, staged);
    for (const QuickBooksSale& sale : now.inRange)
        comparison.compareSale(sale, true);
    for (const QuickBooksSale& sale : now.byTxnId)
        comparison.compareSale(sale, isBetween(sale.date, from, to));
    comparison.noteSalesGone(now.deleted);
    return comparison.finish();
}

} // namespace halvane

/*
 * Makes invoices and credit memos from a seed, one per call. Each kind draws from its own random
 * stream, while ids and transaction numbers come from counters both share. What a sale holds
 * depends on the calls made before it, and adding or moving a random draw changes the later sales
 * of that kind.
 */
#include "workspace/SalesSample.h"

#include <cmath>

namespace halvane::workspace {

namespace {

constexpr int spanDays = 28;
constexpr int groupEvery = 20;
constexpr int lettersEvery = 10;

qint64 sumOfAmounts(const std::vector<SampleLine>& lines)
{
    qint64 sum = 0;
    for (const SampleLine& line : lines)
        sum += line.amountCents;
    return sum;
}

} // namespace

qint64 SampleLineGroup::totalCents() const
{
    return sumOfAmounts(lines);
}

qint64 SampleTransaction::subtotalCents() const
{
    return sumOfAmounts(lines) + (group ? group->totalCents() : 0);
}

// The remainder of seed by 0x1000 chooses a block of 0x100000 serials; seed 1 starts at 0x1001A0.
SalesSample::SalesSample(const SampleCompany& company, const SalesSize& size, quint32 seed,
                         const QDate& today, ItemShare share)
    : m_company(company), m_size(size), m_today(today),
      m_invoiceRandom(seed, SampleRandom::Invoices),
      m_creditRandom(seed, SampleRandom::CreditMemos),
      // Samples of one company made with other seeds are other transactions
      // of it: their serials, and so their TxnIDs, do not meet.
      m_nextTxnSerial(0x1A0 + (seed % 0x1000) * 0x100000)
{
    // Invoices go round the customers and lines round the items, each in a
    // shuffled order, so every customer and item is sold once there are enough.
    m_customerOrder = m_invoiceRandom.order(int(company.customers().size()));
    m_itemOrder = m_invoiceRandom.order(int(company.items().size()));
    m_everyItem = share.parts <= 1;
    // The whole list is shuffled before it is cut, so each share uses up the same random draws.
    // Part 1 of 3 keeps items 1, 4 and 7 of eight. At least one item must be left, because
    // nextInvoice takes a remainder by the size of the list.
    if (!m_everyItem)
        std::erase_if(m_itemOrder, [&](int item) { return item % share.parts != share.part; });
}

SampleTransaction SalesSample::nextInvoice()
{
    const int index = m_invoicesMade++;
    SampleRandom& random = m_invoiceRandom;
    SampleTransaction invoice = transaction(random, index, m_size.invoices);
    invoice.customer = m_customerOrder[size_t(index) % m_customerOrder.size()];
    const int number = 1001 + index;
    invoice.refNumber =
        index % lettersEvery == 1 ? QStringLiteral("INV-%1").arg(number) : QString::number(number);
    const int lineCount = invoiceLineCount(index);
    // Today's sales hold a kit too, so that importing today meets one.
    const bool withGroup = m_everyItem && (index % groupEvery == 0 || index == m_size.invoices - 1);
    for (int i = 0; i < lineCount; ++i) {
        if (withGroup && i == 1)
            addGroup(invoice);
        // m_nextItem runs on from invoice to invoice, so the round over the items is not
        // restarted.
        const int item = m_itemOrder[m_nextItem++ % m_itemOrder.size()];
        invoice.lines.push_back(
            line(random, invoice.created, item, index == 0 && i == lineCount - 1));
    }
    // An invoice of one line never reaches the second pass of the loop, so its kit goes after that
    // line.
    if (withGroup && !invoice.group)
        addGroup(invoice);
    return invoice;
}

SampleTransaction SalesSample::nextCreditMemo()
{
    const int index = m_creditMemosMade++;
    SampleRandom& random = m_creditRandom;
    SampleTransaction memo = transaction(random, index, m_size.creditMemos());
    memo.customer = int(random.below(quint32(m_company.customers().size())));
    memo.refNumber = QString::number(5001 + index);
    const int lineCount = random.between(1, 3);
    for (int i = 0; i < lineCount; ++i)
        memo.lines.push_back(line(random, memo.created, anyItem(random), false));
    if (m_everyItem && index == m_size.creditMemos() - 1) // a kit comes back, today
        addGroup(memo);
    return memo;
}

// Dates run from four weeks back to today, the last transaction dated today.
SampleTransaction SalesSample::transaction(SampleRandom& random, int index, int count)
{
    SampleTransaction txn;
    // With 60 invoices the first is dated 59 * 28 / 60 = 27 days back, and the last three fall on
    // today because the fraction is cut off.
    txn.date = m_today.addDays(-qint64(count - 1 - index) * spanDays / count);
    txn.created = {txn.date, random.between(8 * 3600, 18 * 3600)};
    txn.modified = {txn.date, txn.created.secondsOfDay + random.between(0, 3600)};
    txn.txnId = nextTxnId(txn.created);
    txn.txnNumber = m_nextTxnNumber++;
    // A sale of the last 14 days is never paid and makes no draw here.
    txn.paid = txn.date < m_today.addDays(-14) && random.percent(50);
    return txn;
}

void SalesSample::addGroup(SampleTransaction& txn)
{
    SampleLineGroup group;
    group.txnLineId = nextTxnId(txn.created);
    for (const int item : m_company.starterKitItems())
        group.lines.push_back(kitLine(txn.created, item));
    txn.group = std::move(group);
    // The kit's place is the number of lines so far, so addGroup has to be called at the point
    // where the kit belongs.
    txn.groupBefore = txn.lines.size();
}

int SalesSample::anyItem(SampleRandom& random) const
{
    if (!m_everyItem)
        return m_itemOrder[random.below(quint32(m_itemOrder.size()))];
    return int(random.below(quint32(m_company.items().size())));
}

SampleLine SalesSample::line(SampleRandom& random, const QbMoment& created, int item,
                             bool zeroQuantity)
{
    SampleLine line;
    line.txnLineId = nextTxnId(created);
    line.item = item;
    // Drawn even when zeroQuantity decides, so the stream stays in step. Of 100 values, 3 give
    // zero, 6 a half quantity and 91 a whole one.
    const quint32 draw = random.below(100);
    if (zeroQuantity || draw < 3)
        line.quantity = 0;
    else if (draw < 9)
        line.quantity = random.between(1, 9) + 0.5;
    else
        line.quantity = random.between(1, 12);
    const qint64 price = m_company.items()[size_t(item)].priceCents;
    // The reduced rate is cut to whole cents and the amount is rounded: a price of 1999 gives a
    // rate of 1799, and 2.5 of them come to 4498.
    line.rateCents = random.percent(10) ? price * 9 / 10 : price;
    line.amountCents = std::llround(line.quantity * double(line.rateCents));
    return line;
}

SampleLine SalesSample::kitLine(const QbMoment& created, int item)
{
    SampleLine line;
    line.txnLineId = nextTxnId(created);
    line.item = item;
    line.quantity = 1;
    line.rateCents = line.amountCents = m_company.items()[size_t(item)].priceCents;
    return line;
}

// Pairs of invoices share out twice the average, so the total stays exact.
int SalesSample::invoiceLineCount(int index)
{
    const int average = m_size.linesPerInvoice;
    if (index % 2 == 1) {
        const int count = average - m_pendingLineDelta;
        m_pendingLineDelta = 0;
        return count;
    }
    if (index == m_size.invoices - 1)
        return average;
    // With an average of 4 the draw is 0 to 3, so a pair may hold 7 and 1 lines, and no invoice
    // has fewer than one. A last invoice without a partner got the plain average above.
    m_pendingLineDelta = int(m_invoiceRandom.below(quint32(average)));
    return average + m_pendingLineDelta;
}

QByteArray SalesSample::nextTxnId(const QbMoment& created)
{
    return qbTxnId(m_nextTxnSerial++, created);
}

} // namespace halvane::workspace

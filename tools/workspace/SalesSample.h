#pragma once

#include "workspace/SampleCompany.h"
#include "workspace/SampleRandom.h"

#include <optional>
#include <vector>

namespace halvane::workspace {

struct SampleLine {
    QByteArray txnLineId;
    int item = 0; // index into SampleCompany::items()
    double quantity = 0;
    qint64 rateCents = 0;
    qint64 amountCents = 0;
};

// A sold item group: its lines sit inside the group, not beside the others.
struct SampleLineGroup {
    QByteArray txnLineId;
    std::vector<SampleLine> lines;
    qint64 totalCents() const;
};

struct SampleTransaction {
    QByteArray txnId;
    int txnNumber = 0;
    QbMoment created;
    QbMoment modified;
    QDate date;
    QString refNumber;
    int customer = 0; // index into SampleCompany::customers()
    bool paid = false;
    std::vector<SampleLine> lines;
    std::optional<SampleLineGroup> group;
    size_t groupBefore = 0; // the group comes before lines[groupBefore]
    qint64 subtotalCents() const;
};

// How many invoices, lines and credit memos a sample holds.
struct SalesSize {
    int invoices = 60;
    int linesPerInvoice = 4;
    // One credit memo for every ten invoices, at least one when there are invoices.
    int creditMemos() const { return invoices == 0 ? 0 : qMax(1, invoices / 10); }
};

// The part of a company's items a sample sells: those whose index leaves
// part over when divided by parts. Every item where parts is 1.
struct ItemShare {
    int part = 0;
    int parts = 1;
};

// The invoices and credit memos of a sample company, made one at a time so
// that any number of them can be written without holding them. Both spread
// over the four weeks up to and including today, oldest first. Every invoice
// has linesPerInvoice lines on average and the total is exact; the first
// invoice holds an item group and ends with a zero-quantity line, every
// twentieth after it and the last (today's) hold an item group too, the last
// credit memo returns one, and every tenth invoice, starting with the second,
// has a reference with letters. A sample of a share of the items sells no
// item group, whose items are in every share.
class SalesSample {
public:
    SalesSample(const SampleCompany& company, const SalesSize& size, quint32 seed,
                const QDate& today, ItemShare share = {});

    const SalesSize& size() const { return m_size; }
    // Call nextInvoice() size().invoices times, then nextCreditMemo()
    // size().creditMemos() times.
    SampleTransaction nextInvoice();
    SampleTransaction nextCreditMemo();

private:
    SampleTransaction transaction(SampleRandom& random, int index, int count);
    SampleLine line(SampleRandom& random, const QbMoment& created, int item, bool zeroQuantity);
    SampleLine kitLine(const QbMoment& created, int item);
    void addGroup(SampleTransaction& txn);
    int anyItem(SampleRandom& random) const;
    int invoiceLineCount(int index);
    QByteArray nextTxnId(const QbMoment& created);

    const SampleCompany& m_company;
    SalesSize m_size;
    QDate m_today;
    SampleRandom m_invoiceRandom;
    SampleRandom m_creditRandom;
    std::vector<int> m_customerOrder;
    std::vector<int> m_itemOrder;
    bool m_everyItem = true;
    size_t m_nextItem = 0;
    int m_invoicesMade = 0;
    int m_creditMemosMade = 0;
    int m_pendingLineDelta = -1;
    quint32 m_nextTxnSerial;
    int m_nextTxnNumber = 1;
};

} // namespace halvane::workspace

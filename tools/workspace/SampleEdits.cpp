/*
 * Applies one office correction at a time to a sample transaction. invoiceEdit and creditMemoEdit
 * turn a position into an edit, and applyEdit carries it out in place, stamping the transaction
 * with the time editMoment derives from the index. Quantities are changed through setQuantity so
 * that line amounts follow them.
 */
#include "workspace/SampleEdits.h"

#include "workspace/QbFormat.h"

#include <algorithm>
#include <cmath>

namespace halvane::workspace {

namespace {

// In the order of the invoices they change.
const SampleEdit invoiceEdits[] = {
    SampleEdit::QuantityUp,       SampleEdit::QuantityDown, SampleEdit::ItemChanged,
    SampleEdit::CustomerChanged,  SampleEdit::LineRemoved,  SampleEdit::Deleted,
    SampleEdit::Voided,           SampleEdit::DateMovedOut, SampleEdit::LineAdded,
    SampleEdit::ReferenceChanged,
};
constexpr int dateMovedDays = 40;
// Above the serials of any sample: a line added on the edit day is new to the company.
constexpr quint32 addedLineSerial = 0xFF00000;

// Rounds to whole cents, halves away from zero: 2.5 at 333 cents is 832.5, stored as 833.
void setQuantity(SampleLine& line, double quantity)
{
    line.quantity = quantity;
    line.amountCents = std::llround(quantity * double(line.rateCents));
}

} // namespace

SampleEdit invoiceEdit(int position)
{
    // Positions past the table get None, so further invoices stay unchanged.
    if (position < 0 || position >= int(std::size(invoiceEdits)))
        return SampleEdit::None;
    return invoiceEdits[position];
}

SampleEdit creditMemoEdit(int position)
{
    return position == 0 ? SampleEdit::QuantityUp : SampleEdit::None;
}

QbMoment editMoment(const QDate& editedOn, int index)
{
    // Each index falls a minute after the one before: index 3 gives 36000 + 180 = 36180.
    return {editedOn, 10 * 3600 + index * 60};
}

void applyEdit(SampleTransaction& txn, SampleEdit edit, int index, const QDate& editedOn,
               const SampleCompany& company)
{
    // Leaving here keeps the old modified time, and front() and max_element below need at least
    // one line.
    if (edit == SampleEdit::None || txn.lines.empty())
        return;
    txn.modified = editMoment(editedOn, index);
    SampleLine& first = txn.lines.front();
    switch (edit) {
    case SampleEdit::None:
    case SampleEdit::Deleted:
        break;
    case SampleEdit::QuantityUp:
        setQuantity(first, first.quantity + 2);
        break;
    case SampleEdit::QuantityDown: {
        // The largest: a line sold with none would have nothing to take back.
        SampleLine& largest = *std::max_element(
            txn.lines.begin(), txn.lines.end(),
            [](const SampleLine& a, const SampleLine& b) { return a.quantity < b.quantity; });
        // A positive quantity drops without reaching zero: 5 becomes 4, while 1 becomes 0.5.
        setQuantity(largest, largest.quantity >= 2 ? largest.quantity - 1 : largest.quantity / 2);
        break;
    }
    case SampleEdit::ItemChanged:
        // The remainder wraps the last item round to the first: 39 of 40 becomes 0.
        first.item = (first.item + 1) % int(company.items().size());
        first.rateCents = company.items()[size_t(first.item)].priceCents;
        // Same quantity, but the amount must follow the new rate.
        setQuantity(first, first.quantity);
        break;
    case SampleEdit::CustomerChanged:
        txn.customer = (txn.customer + 1) % int(company.customers().size());
        break;
    case SampleEdit::LineRemoved:
        txn.lines.pop_back();
        break;
    case SampleEdit::Voided:
        for (SampleLine& line : txn.lines)
            setQuantity(line, 0);
        // The group's lines are held apart from txn.lines.
        if (txn.group) {
            for (SampleLine& line : txn.group->lines)
                setQuantity(line, 0);
        }
        txn.paid = false;
        break;
    case SampleEdit::DateMovedOut:
        txn.date = txn.date.addDays(-dateMovedDays);
        break;
    case SampleEdit::LineAdded: {
        SampleLine added = first;
        // The id copied from the first line must be replaced; the index keeps apart lines added to
        // different transactions.
        added.txnLineId = qbTxnId(addedLineSerial + quint32(index), txn.modified);
        added.item = (first.item + 2) % int(company.items().size());
        added.rateCents = company.items()[size_t(added.item)].priceCents;
        setQuantity(added, 3);
        txn.lines.push_back(added);
        break;
    }
    case SampleEdit::ReferenceChanged:
        txn.refNumber = QString::number(9001 + index);
        break;
    }
}

} // namespace halvane::workspace

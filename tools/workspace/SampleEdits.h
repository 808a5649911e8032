#pragma once

#include "workspace/SalesSample.h"

#include <QDate>

namespace halvane::workspace {

// What an office changes in QuickBooks after the evening export: one change
// to each of the first invoices that go to Kelvora whole (from the second
// on, so the first one's kit stays as it was), and to the first such credit
// memo.
enum class SampleEdit {
    None,
    QuantityUp,
    QuantityDown,
    ItemChanged,
    CustomerChanged,
    LineRemoved,
    Deleted,
    Voided,
    DateMovedOut, // forty days back, out of the sample's four weeks
    LineAdded,
    ReferenceChanged,
};

// The edit made to the invoice, or credit memo, at that position among those
// edited, from 0.
SampleEdit invoiceEdit(int position);
SampleEdit creditMemoEdit(int position);

// Changes txn as edit says, on the day editedOn: it is modified then, with
// the next edit sequence. Deleted leaves it for the writer to list as deleted.
void applyEdit(SampleTransaction& txn, SampleEdit edit, int index, const QDate& editedOn,
               const SampleCompany& company);

// When the transaction of that index is changed (or deleted) on editedOn.
QbMoment editMoment(const QDate& editedOn, int index);

} // namespace halvane::workspace

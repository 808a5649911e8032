#pragma once

#include <QString>

namespace halvane {

class Operator;

// The staged lines an export did not send, by why.
struct LinesLeftBehind {
    qsizetype noCustomer = 0;      // an item number but no customer number
    qsizetype noItem = 0;          // a customer number but no item number
    qsizetype noNumbers = 0;       // neither number
    qsizetype alreadyExported = 0; // left out: their QuickBooks line had gone before
    qsizetype stagedTwice = 0;     // left out: a copy of a line staged before them

    // A line that lacks one of the two numbers or both.
    void countUnmatched(bool hasItem, bool hasCustomer);
    qsizetype total() const;
    // Those a person has to look at: a line left out because its QuickBooks
    // line is in Kelvora already (sent by this export or an earlier one) is done.
    LinesLeftBehind needingAPerson() const;
    // "5 without a Kelvora customer number, 2 left out as already exported".
    QString reasons() const;
};

// "End of Export.  Total Qty Shipped: ... OK to clear entries ?"; true on Yes.
// When lines stayed behind it goes on to say how many went, how many did not
// and why, and No is its default, since clearing would discard them.
bool askToClearAfterExport(Operator& op, const QString& quantityShipped, qsizetype sent,
                           const LinesLeftBehind& left);

} // namespace halvane

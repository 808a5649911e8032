#pragma once

#include <QString>

namespace halvane {

class Database;

// The staged lines an export did not send, or that no export sent, by why.
struct LinesLeftBehind {
    qsizetype noCustomer = 0;      // an item number but no customer number
    qsizetype noItem = 0;          // a customer number but no item number
    qsizetype noNumbers = 0;       // neither number
    qsizetype alreadyExported = 0; // left out: their QuickBooks line had gone before
    qsizetype stagedTwice = 0;     // left out: a copy of a line staged before them
    qsizetype notExported = 0;     // both numbers, and no export has sent them

    // A line that lacks one of the two numbers or both.
    void countUnmatched(bool hasItem, bool hasCustomer);
    qsizetype total() const;
    // Those a person has to look at: a line left out because its QuickBooks
    // line is in Kelvora already (sent by this export or an earlier one) is done.
    LinesLeftBehind needingAPerson() const;
    // "5 without a Kelvora customer number, 2 left out as already exported".
    QString reasons() const;
};

// The staged lines by whether they went to Kelvora.
struct StagedLinesSent {
    qsizetype sent = 0;
    LinesLeftBehind neverSent;
};

// A staged line never went when no export that has not been undone lists its
// QuickBooks line (one still pending counts as sent). A line staged without a
// TxnLineID cannot be looked up: it never went only when it lacks a number,
// which no export would have sent it without.
StagedLinesSent stagedLinesSent(Database& staging);

// What a question that would clear the staged lines goes on to say when some
// of them stayed behind: how many went, how many did not and why.
QString clearingWarning(qsizetype sent, const LinesLeftBehind& left);

} // namespace halvane

#pragma once

#include <QString>
#include <QVariant>

namespace halvane {

class Database;
struct CommandOutcome;

// What became of the lines an import read whose QuickBooks line (its
// TxnLineID) was staged before it. None of them is staged a second time.
struct LinesReadAgain {
    // The same as the line staged: left out.
    qint64 unchanged = 0;
    // Changed in QuickBooks while no export had sent them: the staged line now
    // holds the line read, its Kelvora numbers 0 for Validate to find again.
    qint64 replaced = 0;
    // Sent by an export and different now from what went to Kelvora: left
    // out, as Kelvora keeps what it was sent.
    qint64 changedSinceExport = 0;

    qint64 total() const { return unchanged + replaced + changedSinceExport; }
    // What the completion message goes on to say, each sentence beginning
    // with a blank; empty when no line was read again.
    QString sentences() const;
    // The counts the activity log's summary goes on with, each beginning "; ".
    QString summaryClauses() const;
    // Lines that went to Kelvora and changed since need a person.
    void noteAttention(CommandOutcome& outcome) const;
};

// Takes out the lines staged after lastBefore whose TxnLineID a line staged up
// to lastBefore has, first replacing each such staged line that no export has
// sent and that differs from the line read. A line without a TxnLineID
// (staged by an older version) is never one of them.
LinesReadAgain takeLinesReadAgain(Database& staging, const QVariant& lastBefore);

} // namespace halvane

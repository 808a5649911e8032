#pragma once

#include <QSet>
#include <QString>
#include <QVariant>

namespace halvane {

class Database;
struct CommandOutcome;

// The staged lines an import took out because QuickBooks now gives their line
// (its TxnLineID) as one not to stage: voided or with a quantity of 0, no
// longer selected, or inside an item group whose lines are not staged.
struct LinesTakenOut {
    qint64 lines = 0;

    // What the completion message goes on to say, beginning with a blank;
    // empty when none was taken out.
    QString sentence() const;
    // The count the activity log's summary goes on with, beginning "; ".
    QString summaryClause() const;
    // Lines the operator did not ask to take out need a person to know of them.
    void noteAttention(CommandOutcome& outcome) const;
};

// Takes out the lines staged up to lastBefore whose TxnLineID is among
// notStaged and that no export has sent. A line an export sent stays as it
// is: Kelvora has it.
LinesTakenOut takeOutLinesNoLongerStaged(Database& staging, const QVariant& lastBefore,
                                         const QSet<QString>& notStaged);

} // namespace halvane

#pragma once

#include "data/ExportJournal.h"

#include <QSet>

namespace halvane {

class Operator;

// What the repeated-lines question left out of an export, and what it let through.
struct RepeatedLinesChoice {
    qsizetype alreadyExported = 0; // staged lines left out because their QuickBooks line went
    qsizetype stagedTwice = 0;     // staged lines left out as copies of a line staged before
    // The QuickBooks lines listed as exported when asked that the operator sends again.
    QSet<QString> sentAgain;
};

// A QuickBooks line goes to Kelvora once unless the operator says otherwise.
// When lines repeat one staged before them, or one the journal lists as
// exported (or still pending), or one exportedElsewhere lists (the server's
// record of every workstation's exports), asks once, No being the default; No
// sends each QuickBooks line once, its first staged copy, and none already
// exported. The question names the workstation sentFrom gives for a line
// another workstation sent. Lines without a TxnLineID are never repeats.
RepeatedLinesChoice
leaveOutRepeatedLines(QList<JournalTrackingRow>& lines, ExportJournal& journal, Operator& op,
                      const QHash<QString, QList<QDateTime>>& exportedElsewhere = {},
                      const QHash<QString, QString>& sentFrom = {});

// For the moment Kelvora's write lock is held, so that no other export can
// slip in between: fails when the journal now lists any of lines as exported
// or pending that the operator did not choose to send again.
void refuseLinesSentMeanwhile(const QList<JournalTrackingRow>& lines, ExportJournal& journal,
                              const RepeatedLinesChoice& choice);

} // namespace halvane

#pragma once

#include "data/ExportJournal.h"

#include <QHash>

namespace halvane {

struct CommandContext;

// What a correction export sends: its tracking rows, each line's rows
// together (the version taken back first, the one sent last), and for each
// line the version it is corrected to, which a server records.
struct CorrectionRows {
    QList<JournalTrackingRow> rows;
    QHash<QString, QString> versions; // by TxnLineID
    QString company;                  // where Kelvora is on a server
};

// What went.
struct CorrectionsSent {
    qsizetype rows = 0;
    qsizetype onHandChanged = 0;
};

// Sends the rows to Kelvora in one journalled export of kind Corrections, as
// Export Items sends its lines: whole or not at all, settled after a crash,
// undone by Undo Last Export; where the settings deduct sales, each item's
// on-hand value changes by its rows' quantities (a row taken back gives back).
CorrectionsSent exportCorrections(CommandContext& ctx, CorrectionRows corrections);

} // namespace halvane

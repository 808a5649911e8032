#pragma once

#include "workspace/Workspace.h"

#include <QList>
#include <QString>

namespace halvane::bench {

// Export Items by several workstations at once, each a halvane-run process
// with its own workspace, into one Kelvora: how many lines all of them
// exported, and in what time from the first start to the last end.
struct WorkstationsFigures {
    QString kelvora; // "SQLite file", "server", or "floor" (see benchWorkstations)
    int workstations = 0;
    qint64 lines = 0;
    double seconds = 0;
    double linesPerSecond() const { return seconds > 0 ? lines / seconds : 0; }
};

// One workstation into Kelvora's SQLite file, then 1, 2, 4 and 8 at once into
// a database of their own, made for each count on the server that connection
// (an ODBC connection string, or a file holding one) reaches through its
// database, and dropped again. Each workstation sells workspace's invoices
// of items no other of them sells; they are imported and validated before
// the export is timed. After one workstation's export, the floor: its lines
// written again through one connection as inserts of many rows and one
// deduction for each item.
QList<WorkstationsFigures> benchWorkstations(const QString& dir, const QString& connection,
                                             const workspace::WorkspaceOptions& workspace);

QString workstationsReport(const QList<WorkstationsFigures>& figures);

} // namespace halvane::bench

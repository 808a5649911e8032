#pragma once

#include "workspace/Workspace.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace halvane::workspace {

// Workstations of one business that share one Kelvora on a database server:
// each has a workspace of its own (its staging file and its QuickBooks
// company), all selling the same company's customers and items, which the
// server's Kelvora knows. Workstations given the same sales seed import the
// same QuickBooks company, so that their lines are the same lines; others
// share none. Settings: the server's Data Path, sales deducted from on hand,
// inventory not replaced.
struct WorkstationsOptions {
    WorkspaceOptions workspace; // sizes, the company's seed and today
    QList<quint32> salesSeeds;  // one per workstation
    // Where more than 1, workstation i sells only share i % itemShares of the
    // items (ItemShare), so that workstations of other shares sell none of
    // its items.
    int itemShares = 1;
};

// Fills Kelvora's tables in the empty server database dataPath names
// ("odbc:...") and makes the workspaces dir/workstation-1, -2, ...; returns
// their folders.
QStringList createWorkstations(const QString& dir, const QString& dataPath,
                               const WorkstationsOptions& options);

} // namespace halvane::workspace

#pragma once

#include "workspace/Workspace.h"

#include <QString>
#include <QStringList>

namespace halvane::bench {

// One way of running the evening, as a whole process.
struct EveningFigures {
    QString way; // "halvane-run" or "halvane-connector"
    qint64 stagedLines = 0;
    qint64 exportedLines = 0; // Kelvora's item_tracking rows afterwards
    double seconds = 0;
    double processorSeconds = -1;  // the process's own, user and system; -1: not known
    double quickBooksSeconds = -1; // -1: inside the process, not told apart
    qint64 peakBytes = -1;         // -1: not known on this system
    QString lastLine;
};

struct ConnectorComparison {
    QStringList runArguments; // halvane-run's, after --workspace
    int sliceDays = 0;
    EveningFigures run;
    EveningFigures connector;
    double serviceStartSeconds = 0; // until it listens; not part of its evening
    int webConnectorCalls = 0;
    // The bench's own processor time meanwhile, QuickBooks' stand-in left out:
    // the Web Connector's side, on another machine in an office.
    double webConnectorProcessorSeconds = -1;
    qint64 responseBytes = 0; // QuickBooks' answers carried to the service
    double ratio() const { return run.seconds > 0 ? connector.seconds / run.seconds : 0; }
};

// The same evening (import the dates, inventory, validate, an edit list to
// PDF, export) on two workspaces made alike in dir: once by halvane-run, once
// by halvane-connector on loopback HTTP, driven by the Web Connector's calls in
// their order and answered by the QuickBooks stand-in in this process. Fails
// (Failure) when either way fails or the two stage or export different lines.
ConnectorComparison benchConnectorEvening(const QString& dir,
                                          const workspace::WorkspaceOptions& workspace,
                                          const QString& fromDate, const QString& toDate,
                                          int sliceDays);

QString connectorReport(const ConnectorComparison& comparison);

} // namespace halvane::bench

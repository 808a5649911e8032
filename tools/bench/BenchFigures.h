#pragma once

#include "workspace/Workspace.h"

#include <QList>
#include <QString>
#include <optional>

namespace halvane::bench {

// One command timed from its call to its return.
struct CommandFigures {
    QString command;
    qint64 lines = 0;
    double seconds = 0;
    double quickBooksSeconds = 0; // inside the request processor
    qint64 statusWrites = 0;
    qint64 boxes = 0;
    qint64 peakBytes = -1;           // the process's resident memory at its highest; -1: unknown
    qint64 largestResponseBytes = 0; // the longest text QuickBooks answered with
    QString counted = QStringLiteral("lines"); // what lines counts: sales lines, or items
    double linesPerSecond() const { return seconds > 0 ? lines / seconds : 0; }
    // Peak memory in multiples of the response it read; 0 without a response.
    double peakPerResponseByte() const
    {
        return largestResponseBytes > 0 && peakBytes > 0 ? double(peakBytes) / largestResponseBytes
                                                         : 0;
    }
};

struct WorkspaceFigures {
    QString dir;
    std::optional<workspace::WorkspaceOptions> generatedWith; // none when reused
    double generationSeconds = 0;
    qint64 companyFileBytes = 0;
    qint64 kelvoraCustomers = 0;
    qint64 kelvoraItems = 0;
};

// Validate items against one SQL query per staged line, timed on the first
// referenceLines lines and scaled to all of them.
struct MatchingFigures {
    qint64 lines = 0;
    qint64 matchedLines = 0; // customer and item both found by Validate items
    double validateSeconds = 0;
    qint64 referenceLines = 0;
    double referenceSeconds = 0;
    qint64 referenceCustomersFound = 0;
    qint64 referenceItemsFound = 0;
    double referenceScaledSeconds() const
    {
        return referenceLines > 0 ? referenceSeconds / referenceLines * lines : 0;
    }
    double timesFaster() const { return referenceScaledSeconds() / validateSeconds; }
};

// Validate items without remembered matches and with many of them.
struct MatchMemoryFigures {
    qint64 lines = 0;
    qint64 matches = 0;
    double withoutSeconds = 0;
    double withSeconds = 0;
    double overhead() const { return withSeconds / withoutSeconds - 1; }
};

// The import's writer, one transaction for all rows, against one commit per
// row on a subset of them; both on a copy of the staging file.
struct CommitFigures {
    qint64 batchedRows = 0;
    double batchedSeconds = 0;
    qint64 committedRows = 0;
    double committedSeconds = 0;
    double importSeconds = 0; // Import Data as timed, for the estimate below

    double batchedPerRow() const { return batchedSeconds / batchedRows; }
    double committedPerRow() const { return committedSeconds / committedRows; }
    double timesFaster() const { return committedPerRow() / batchedPerRow(); }
    // Import Data with every row committed on its own.
    double importCommittingEachRow() const
    {
        return importSeconds + batchedRows * (committedPerRow() - batchedPerRow());
    }
};

// Import Data again, its status writes painted by the program's status line.
struct StatusLineFigures {
    qint64 lines = 0;
    double seconds = 0;
    qint64 statusWrites = 0;
    qint64 repaints = 0;
    qint64 busiestSecondRepaints = 0; // the most repaints within any one second
    double repaintsPerSecond() const { return repaints / seconds; }
    double writesPerRepaint() const { return repaints > 0 ? double(statusWrites) / repaints : 0; }
};

// The check of Kelvora's file that each export makes before it writes.
struct IntegrityFigures {
    qint64 fileBytes = 0;
    double seconds = 0;
    double exportSeconds = 0; // Export Items as timed, its own check included
    double shareOfExport() const { return exportSeconds > 0 ? seconds / exportSeconds : 0; }
};

// The commands at a tenth of the invoices, beside the full size.
struct ScaleComparison {
    QList<CommandFigures> commands; // in the order of BenchResults::commands
};

// One edit list printed to PDF as the menu command prints it, then the same
// texts drawn plainly (the floor): one line per report line, cells side by
// side, no wrapping, by drawText into a PDF writer.
struct EditListFigures {
    QString menuEntry;
    qint64 lines = 0; // detail lines
    qint64 pages = 0;
    double seconds = 0;
    double processorSeconds = 0;
    qint64 peakBytes = 0; // the process's high-water mark after the list, before the floor
    double floorSeconds = 0;
    double floorProcessorSeconds = 0;
    double firstPageSeconds = 0;    // the preview's, from the menu command
    double longestStallSeconds = 0; // of the preview's events while it counts the pages
    bool firstPageOnly = false;     // only firstPageSeconds and peakBytes were measured
    // By processor time, which the load of a shared machine moves less than wall time.
    double timesFloor() const
    {
        return floorProcessorSeconds > 0 ? processorSeconds / floorProcessorSeconds : 0;
    }
};

struct BenchResults {
    int cores = 0;
    WorkspaceFigures workspace;
    QList<CommandFigures> commands;
    IntegrityFigures integrity;
    MatchingFigures matching;
    MatchMemoryFigures matchMemory;
    CommitFigures commits;
    StatusLineFigures statusLine;
    std::optional<ScaleComparison> scale; // with --scale
    QList<EditListFigures> editLists;
};

} // namespace halvane::bench

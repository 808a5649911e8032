#pragma once

#include "workspace/Workspace.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace halvane::bench {

// How much of the seven edit lists the bench times.
enum class EditListRun {
    Whole,     // printed whole, their floors, then opened in the preview
    FirstPage, // only opened in the preview until the first page shows
    None,
};

struct BenchOptions {
    QString dir; // absolute
    bool keep = false;
    workspace::WorkspaceOptions workspace;
    QString fromDate; // typed as the operator types them
    QString toDate;
    qint64 referenceLines = 0;
    qint64 commitRows = 0;
    QString jsonFile;   // absolute; empty: no JSON
    bool scale = false; // also run at a tenth of the invoices
    EditListRun editLists = EditListRun::Whole;
    // An ODBC connection string, or a file holding one: only Export Items by
    // 1, 2, 4 and 8 workstations at once on that server is timed, beside one
    // workstation on Kelvora's SQLite file.
    QString server;
    // Only the evening through halvane-connector beside the same evening
    // through halvane-run is timed; the service imports in slices of so many days.
    bool connector = false;
    int sliceDays = 7;
};

// The options of the command line; nullopt after --help, which is printed.
// Fails (Failure) with what to change when an option is wrong.
std::optional<BenchOptions> benchOptions(const QStringList& arguments);

} // namespace halvane::bench

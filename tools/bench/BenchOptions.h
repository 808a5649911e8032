#pragma once

#include "workspace/Workspace.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace halvane::bench {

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
    bool editLists = true;
};

// The options of the command line; nullopt after --help, which is printed.
// Fails (Failure) with what to change when an option is wrong.
std::optional<BenchOptions> benchOptions(const QStringList& arguments);

} // namespace halvane::bench

#pragma once

#include "export/ExportItems.h"
#include "import/ImportData.h"

#include <QString>

namespace halvane {

class ReportPrinter;

// The program a command runs in, for what only that program has: the window
// its date fields and report component, a run its options and PDF file.
class CommandHost {
public:
    virtual ~CommandHost() = default;

    // The report component a list is printed with.
    virtual ReportPrinter& printer() = 0;
    // Import Data's first and last day as the operator gave them.
    virtual QString importFrom() const = 0;
    virtual QString importTo() const = 0;
    // Import Data refused a date and read and wrote nothing.
    virtual void dateRefused(ImportDataOutcome refused) = 0;
    // What Export Items does when its question about clearing is answered No:
    // the window keeps every staged line, a run may clear those that went.
    virtual AfterExport afterNoToClearing() const { return AfterExport::KeepStaged; }
    // Whether a command that finds something shows its list after it: the
    // window previews it; a run prints lists in its edit-list steps alone.
    virtual bool showsListAfterCommand() const { return true; }
};

} // namespace halvane

#pragma once

#include "export/ExportItems.h"
#include "export/UnfinishedExports.h"
#include "import/ImportData.h"

#include <QString>

namespace halvane {

struct Command;
struct CommandContext;
class ReportPrinter;

// The program a command runs in, for what only that program has: the window
// its date fields, report component and dialogs, a run its options and PDF file.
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

    // The commands that are a window of their own, shown until it is closed.
    // A program without windows does not offer them; asked anyway, each fails
    // saying where it is found.
    virtual void editSettings(CommandContext& ctx);
    virtual void reviewCustomers(CommandContext& ctx);
    virtual void matchUnmatched(CommandContext& ctx);
    // What the operator found in Kelvora about the export the journal could
    // not settle; only a run is given it, elsewhere this fails saying so.
    virtual FoundInKelvora foundInKelvora() const;

    // The activity log's name for command: its caption as activityName()
    // gives it. A run names a row without a caption by its step.
    virtual QString loggedName(const Command& command) const;

    // Whether a command that finds something shows its list after it: the
    // window previews it; a run prints lists in its edit-list steps alone.
    virtual bool showsListAfterCommand() const { return true; }
};

} // namespace halvane

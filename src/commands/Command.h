#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace halvane {

struct CommandContext;
struct Session;
class CommandHost;

// Whether a command changes the workspace's files and so needs its lock.
enum class WorkspaceUse { Reads, Writes };

// The steps halvane-run can be given, told apart where a step reads more of
// the command line than its word.
enum class StepKind {
    Import,
    Inventory,
    Customers,
    Validate,
    EditList,
    Export,
    ExportCustomers,
    SettleExport,
    SetUpServer,
    Reconcile
};

// What decides whether a command is available: the settings and the site.
struct CommandConditions {
    bool processInventory;
    bool customerExportOff; // the site's marker file
};

// The conditions as the session holds them now.
CommandConditions commandConditions(const Session& session);

// One command as both programs know it.
struct Command {
    using WhyOff = std::optional<QString> (*)(const CommandConditions&);
    // Given its own row, for what the row says it prints.
    using Function = std::function<void(const Command&, CommandContext&, CommandHost&)>;

    // The window's control (an object name in qbQuery.ui); empty: halvane-run only.
    QString entry{};
    // The control's caption, the activity log's name for the command, and an
    // edit list's name for halvane-run.
    QString name{};
    // halvane-run's step and its word; none: the window only.
    std::optional<StepKind> step{};
    QString stepWord{};
    WorkspaceUse use = WorkspaceUse::Writes;
    // Why the command is off, when it is: the window turns its entry off and a
    // run refuses the step with this text. Null: always available.
    WhyOff whyOff = nullptr;
    // What the command does; what only one program has (a dialog of the
    // window, the finding settle-export is given) comes from its host.
    Function run{};
    // The report a printing command prints and its selection; empty otherwise.
    QString reportFile{};
    QString formula{};
};

// A caption as the activity log names the command: without its access key's
// ampersand and the dots of an entry that opens a window.
QString activityName(const QString& caption);

} // namespace halvane

#include "commands/CommandTable.h"

#include "commands/CommandHost.h"
#include "core/CommandContext.h"
#include "core/Session.h"
#include "data/StagingStore.h"
#include "export/ExportCustomers.h"
#include "export/ExportItems.h"
#include "export/ServerSetUp.h"
#include "export/UndoLastExport.h"
#include "export/UnfinishedExports.h"
#include "import/ImportData.h"
#include "import/RetrieveCommands.h"
#include "reconcile/OfferCorrections.h"
#include "reports/EditLists.h"
#include "validate/ValidateItems.h"

#include <algorithm>

namespace halvane {

namespace {

const QString editListWord = QStringLiteral("edit-list");
const QString activityLogReport = QStringLiteral("qb_ActivityLog.rpt");

std::optional<QString> inventoryOff(const CommandConditions& conditions)
{
    if (conditions.processInventory)
        return std::nullopt;
    return QStringLiteral("Get Inventory On Hand is off: the settings do not retrieve QuickBooks "
                          "inventory. Turn on \"Retrieve / Process Quickbooks Inventory\" in the "
                          "settings, or leave out the inventory step.");
}

std::optional<QString> customerExportOff(const CommandConditions& conditions)
{
    if (!conditions.customerExportOff)
        return std::nullopt;
    return QStringLiteral("Customer export is turned off for this site (cxport_disable.inf in the "
                          "workspace). Leave out the customers and export-customers steps.");
}

// A command that needs nothing but its context.
template <void (*command)(CommandContext&)>
void contextOnly(const Command&, CommandContext& ctx, CommandHost&)
{
    command(ctx);
}

void importDataCommand(const Command&, CommandContext& ctx, CommandHost& host)
{
    const ImportDataOutcome outcome = importData(ctx, host.importFrom(), host.importTo());
    if (outcome != ImportDataOutcome::Completed)
        host.dateRefused(outcome);
}

// Takes its dates where Import Data does; what it finds is listed after it,
// and the corrections offered once the list has been read.
void checkChangesCommand(const Command&, CommandContext& ctx, CommandHost& host)
{
    const QuickBooksChanges changes =
        findQuickBooksChanges(ctx, host.importFrom(), host.importTo());
    if (changes.outcome != ImportDataOutcome::Completed) {
        host.dateRefused(changes.outcome);
        return;
    }
    if (host.showsListAfterCommand() && !ctx.outcome.attention.isEmpty())
        printList(host.printer(), ctx.op, quickBooksChangesReport, QString());
    offerCorrections(ctx, changes);
}

void exportItemsCommand(const Command&, CommandContext& ctx, CommandHost& host)
{
    exportItemsThen(ctx, host.afterNoToClearing());
}

// Validation reads Kelvora and writes none of it, so an export waiting to be
// settled is only told, before the question, as the exports tell it.
void validateCommand(const Command&, CommandContext& ctx, CommandHost&)
{
    tellUnsettledExports(ctx.staging, ctx.op, ctx.outcome);
    validateItems(ctx);
}

void settingsCommand(const Command&, CommandContext& ctx, CommandHost& host)
{
    ctx.session.updatePath = false;
    host.editSettings(ctx);
    // The entries follow the new settings when the command ends.
    if (ctx.session.updatePath)
        ctx.staging.saveSettings(ctx.session.settings);
}

// The review window writes each cell edit and deletion straight to the staging file.
void viewCustomersCommand(const Command&, CommandContext& ctx, CommandHost& host)
{
    host.reviewCustomers(ctx);
}

void matchUnmatchedCommand(const Command&, CommandContext& ctx, CommandHost& host)
{
    host.matchUnmatched(ctx);
}

void settleExportCommand(const Command&, CommandContext& ctx, CommandHost& host)
{
    settleExportByHand(ctx.staging, ctx.op, host.foundInKelvora());
}

void printListOf(const Command& list, CommandContext& ctx, CommandHost& host)
{
    printList(host.printer(), ctx.op, list.reportFile, list.formula);
}

Command listCommand(const QString& entry, const QString& name, const QString& reportFile,
                    const QString& formula = QString())
{
    return {.entry = entry,
            .name = name,
            .use = WorkspaceUse::Reads,
            .run = printListOf,
            .reportFile = reportFile,
            .formula = formula};
}

Command editListCommand(const QString& entry, const QString& name, const QString& reportFile,
                        const QString& formula = QString())
{
    Command command = listCommand(entry, name, reportFile, formula);
    command.step = StepKind::EditList;
    command.stepWord = editListWord;
    return command;
}

// An edit list of the window's menu, printing what the reports give that entry.
Command menuEditList(const QString& entry, const QString& name)
{
    const QList<EditList>& lists = editLists();
    const auto list = std::find_if(lists.begin(), lists.end(),
                                   [&](const EditList& each) { return each.menuEntry == entry; });
    if (list == lists.end())
        qFatal("No edit list is printed by the menu entry %s", qPrintable(entry));
    return editListCommand(entry, name, list->reportFile, list->formula);
}

QList<Command> table()
{
    return {
        {.entry = QStringLiteral("Command1"),
         .name = QStringLiteral("Import Data"),
         .step = StepKind::Import,
         .stepWord = QStringLiteral("import"),
         .run = importDataCommand},
        {.entry = QStringLiteral("mnuInventory"),
         .name = QStringLiteral("Get Inventory On Hand"),
         .step = StepKind::Inventory,
         .stepWord = QStringLiteral("inventory"),
         .whyOff = inventoryOff,
         .run = contextOnly<getInventoryOnHand>},
        {.entry = QStringLiteral("mnuImportCust"),
         .name = QStringLiteral("Retrieve Customers"),
         .step = StepKind::Customers,
         .stepWord = QStringLiteral("customers"),
         .whyOff = customerExportOff,
         .run = contextOnly<retrieveCustomers>},
        {.entry = QStringLiteral("mnuValidate"),
         .name = QStringLiteral("Validate items"),
         .step = StepKind::Validate,
         .stepWord = QStringLiteral("validate"),
         .run = validateCommand},
        menuEditList(QStringLiteral("mnuAll"), QStringLiteral("All Items (Detail)")),
        menuEditList(QStringLiteral("mnuItemsFound"), QStringLiteral("Items Found")),
        menuEditList(QStringLiteral("mnuItems"), QStringLiteral("Items Not Found")),
        menuEditList(QStringLiteral("mnuAllC"), QStringLiteral("All Customers (Detail)")),
        menuEditList(QStringLiteral("mnuCust"), QStringLiteral("Customers Not Found")),
        menuEditList(QStringLiteral("mnuIFound"), QStringLiteral("Inventory Found")),
        menuEditList(QStringLiteral("mnuINot"), QStringLiteral("Inventory Not Found")),
        // The review window prints this one from its own button.
        editListCommand(QString(), QStringLiteral("Customer List"), customerListReport),
        // Check QuickBooks Changes prints this one after it finds a difference.
        editListCommand(QString(), QStringLiteral("QuickBooks Changes Since Export"),
                        quickBooksChangesReport),
        {.entry = QStringLiteral("mnuExport"),
         .name = QStringLiteral("Export Items to Kelvora"),
         .step = StepKind::Export,
         .stepWord = QStringLiteral("export"),
         .run = exportItemsCommand},
        {.entry = QStringLiteral("mnuExportC"),
         .name = QStringLiteral("Export Customers to Kelvora"),
         .step = StepKind::ExportCustomers,
         .stepWord = QStringLiteral("export-customers"),
         .whyOff = customerExportOff,
         .run = contextOnly<exportCustomers>},
        {.step = StepKind::SettleExport,
         .stepWord = QStringLiteral("settle-export"),
         .run = settleExportCommand},
        // Once for each server, by whoever looks after it.
        {.name = QStringLiteral("Set up the server"),
         .step = StepKind::SetUpServer,
         .stepWord = QStringLiteral("setup-server"),
         .run = contextOnly<setUpServer>},
        {.entry = QStringLiteral("mnuClear"),
         .name = QStringLiteral("Clear previous entries"),
         .run = contextOnly<clearPreviousEntries>},
        {.entry = QStringLiteral("mnuSettings"),
         .name = QStringLiteral("Settings"),
         .run = settingsCommand},
        {.entry = QStringLiteral("mnuViewCust"),
         .name = QStringLiteral("View Customers"),
         .whyOff = customerExportOff,
         .run = viewCustomersCommand},
        {.entry = QStringLiteral("mnuMatch"),
         .name = QStringLiteral("Match Unmatched\u2026"),
         .run = matchUnmatchedCommand},
        {.entry = QStringLiteral("mnuUndoExport"),
         .name = QStringLiteral("Undo Last Export"),
         .run = contextOnly<undoLastExport>},
        listCommand(QStringLiteral("mnuHistory"), QStringLiteral("Export History"),
                    exportHistoryReport),
        {.entry = QStringLiteral("mnuCheckChanges"),
         .name = QStringLiteral("Check QuickBooks Changes\u2026"),
         .step = StepKind::Reconcile,
         .stepWord = QStringLiteral("reconcile"),
         .run = checkChangesCommand},
        listCommand(QStringLiteral("mnuActivity"), QStringLiteral("Activity Log"),
                    activityLogReport),
    };
}

} // namespace

const QList<Command>& commands()
{
    static const QList<Command> rows = table();
    return rows;
}

QStringList stepWords()
{
    QStringList words;
    for (const Command& command : commands()) {
        if (command.step && !words.contains(command.stepWord))
            words << command.stepWord;
    }
    return words;
}

const Command* stepCommand(const QString& word)
{
    for (const Command& command : commands()) {
        if (command.step && command.stepWord == word)
            return &command;
    }
    return nullptr;
}

QList<const Command*> editListCommands()
{
    QList<const Command*> lists;
    for (const Command& command : commands()) {
        if (command.step == StepKind::EditList)
            lists << &command;
    }
    return lists;
}

const Command* editListNamed(const QString& name)
{
    for (const Command* list : editListCommands()) {
        if (list->name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return list;
    }
    return nullptr;
}

} // namespace halvane

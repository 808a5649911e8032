#include "run/StepRunner.h"

#include "core/CommandContext.h"
#include "core/CommandOutcome.h"
#include "core/CustomerExportSwitch.h"
#include "core/Dates.h"
#include "core/Errors.h"
#include "core/Session.h"
#include "core/WatchedOperator.h"
#include "data/ActivityLog.h"
#include "data/StagingStore.h"
#include "export/ExportCustomers.h"
#include "export/ExportItems.h"
#include "export/UnfinishedExports.h"
#include "import/ImportData.h"
#include "import/RetrieveCommands.h"
#include "reports/EditLists.h"
#include "reports/ReportPrinter.h"
#include "run/LogOperator.h"
#include "run/RunArguments.h"
#include "run/RunLog.h"
#include "validate/ValidateItems.h"

#include <QStringList>
#include <optional>

namespace halvane {

namespace {

// The window offers some commands only when the settings or the site allow
// them; a run that asks for them anyway is stopped with the reason.
void requireCustomerExport()
{
    if (customerExportDisabled())
        throw Failure(
            QStringLiteral("Customer export is turned off for this site (cxport_disable.inf in "
                           "the workspace). Leave out the customers and export-customers "
                           "steps."));
}

void runStep(const RunStep& step, const RunOptions& options, CommandContext& ctx)
{
    switch (step.kind) {
    case StepKind::Import:
        importData(ctx, operatorDate(options.from), operatorDate(options.to));
        break;
    case StepKind::Inventory:
        if (!ctx.session.settings.PROCESS_INVENTORY)
            throw Failure(
                QStringLiteral("Get Inventory On Hand is off: the settings do not retrieve "
                               "QuickBooks inventory. Turn on \"Retrieve / Process Quickbooks "
                               "Inventory\" in the settings, or leave out the inventory step."));
        getInventoryOnHand(ctx);
        break;
    case StepKind::Customers:
        requireCustomerExport();
        retrieveCustomers(ctx);
        break;
    case StepKind::Validate:
        validateItems(ctx);
        break;
    case StepKind::EditList: {
        ReportPrinter printer(nullptr);
        printer.setPdfOutput(step.pdf);
        printList(printer, ctx.op, step.editList->reportFile, step.editList->formula);
        break;
    }
    case StepKind::Export:
        exportItems(ctx);
        break;
    case StepKind::ExportCustomers:
        requireCustomerExport();
        exportCustomers(ctx);
        break;
    case StepKind::SettleExport:
        settleExportByHand(ctx.staging, ctx.op, *step.found);
        break;
    }
}

QString stepName(const RunStep& step)
{
    if (step.found)
        return step.word + QLatin1Char(' ') + findingWord(*step.found);
    return step.editList ? step.word + QStringLiteral(" \"") + step.editList->name +
                               QStringLiteral("\" to ") + step.pdf
                         : step.word;
}

// The command a step runs as the window names it in the activity log; nothing
// for a step that only reads.
std::optional<QString> loggedCommand(const RunStep& step)
{
    switch (step.kind) {
    case StepKind::Import:
        return QStringLiteral("Import Data");
    case StepKind::Inventory:
        return QStringLiteral("Get Inventory On Hand");
    case StepKind::Customers:
        return QStringLiteral("Retrieve Customers");
    case StepKind::Validate:
        return QStringLiteral("Validate items");
    case StepKind::Export:
        return QStringLiteral("Export Items to Kelvora");
    case StepKind::ExportCustomers:
        return QStringLiteral("Export Customers to Kelvora");
    case StepKind::SettleExport:
        return stepName(step);
    case StepKind::EditList:
        break;
    }
    return std::nullopt;
}

} // namespace

RunEnding runSteps(const RunOptions& options, CommandContext& ctx, LogOperator& op, RunLog& log)
{
    const QString runTitle = QStringLiteral("halvane-run");
    const qsizetype count = options.steps.size();
    QStringList attention;
    for (qsizetype i = 0; i < count; ++i) {
        const RunStep& step = options.steps[i];
        log.write(runTitle,
                  QStringLiteral("Step %1 of %2: %3").arg(i + 1).arg(count).arg(stepName(step)));
        WatchedOperator watched(op);
        CommandContext stepCtx{ctx.session, watched, ctx.staging, ctx.newRequestProcessor};
        try {
            runStep(step, options, stepCtx);
        } catch (const Failure& failure) {
            watched.inform(failure.description(), QStringLiteral("Error"),
                           MessageIcon::Exclamation);
        }
        watched.addTo(stepCtx.outcome);
        CommandOutcome& outcome = stepCtx.outcome;
        if (const auto command = loggedCommand(step)) {
            if (const auto unrecorded = recordCommand(ctx.staging.database(),
                                                      activityPlace(QStringLiteral("halvane-run")),
                                                      *command, outcome)) {
                log.write(QStringLiteral("Activity Log"), *unrecorded);
                outcome.needsAttention(QStringLiteral("the activity log was not written"));
            }
        }
        if (!outcome.summary.isEmpty())
            log.write(
                runTitle,
                QStringLiteral("Step %1 (%2): %3").arg(i + 1).arg(step.word, outcome.summary));
        if (op.errorShown()) {
            log.write(runTitle, QStringLiteral("Stopped after an error in step %1 (%2).")
                                    .arg(i + 1)
                                    .arg(step.word));
            return RunEnding::Stopped;
        }
        if (outcome.needsAttention())
            attention << QStringLiteral("step %1 (%2): %3")
                             .arg(i + 1)
                             .arg(step.word, outcome.attention.join(QStringLiteral(", ")));
    }
    if (!attention.isEmpty()) {
        log.write(runTitle, QStringLiteral("Finished, needs attention: %1.")
                                .arg(attention.join(QStringLiteral("; "))));
        return RunEnding::NeedsAttention;
    }
    log.write(runTitle, QStringLiteral("Finished: %1 steps without an error.").arg(count));
    return RunEnding::WithoutError;
}

} // namespace halvane

#include "run/StepRunner.h"

#include "commands/CommandHost.h"
#include "core/CommandContext.h"
#include "core/CommandOutcome.h"
#include "core/CustomerExportSwitch.h"
#include "core/Dates.h"
#include "core/Errors.h"
#include "core/Session.h"
#include "core/WatchedOperator.h"
#include "data/ActivityLog.h"
#include "data/StagingStore.h"
#include "export/UnfinishedExports.h"
#include "reports/ReportPrinter.h"
#include "run/LogOperator.h"
#include "run/RunArguments.h"
#include "run/RunLog.h"

#include <QStringList>
#include <optional>

namespace halvane {

namespace {

// What a step's command gets from the run: the dates of its options and the
// PDF file of its edit list.
class StepHost : public CommandHost {
public:
    StepHost(const RunOptions& options, const RunStep& step)
        : m_options(options), m_printer(nullptr)
    {
        m_printer.setPdfOutput(step.pdf);
    }

    ReportPrinter& printer() override { return m_printer; }
    QString importFrom() const override { return operatorDate(m_options.from); }
    QString importTo() const override { return operatorDate(m_options.to); }
    // The arguments were checked before the run began.
    void dateRefused(ImportDataOutcome) override {}
    bool showsListAfterCommand() const override { return false; }
    AfterExport afterNoToClearing() const override
    {
        return m_options.choices.clearExported ? AfterExport::ClearLinesThatWent
                                               : AfterExport::KeepStaged;
    }

private:
    const RunOptions& m_options;
    ReportPrinter m_printer;
};

void runStep(const RunStep& step, const RunOptions& options, CommandContext& ctx)
{
    const Command& command = *step.command;
    // The window does not offer a command the settings or the site turn off;
    // a run that asks for it anyway is stopped with the reason.
    if (command.whyOff) {
        const CommandConditions conditions{ctx.session.settings.PROCESS_INVENTORY,
                                           customerExportDisabled()};
        if (const auto why = command.whyOff(conditions))
            throw Failure(*why);
    }
    if (step.kind == StepKind::SettleExport) {
        settleExportByHand(ctx.staging, ctx.op, *step.found);
        return;
    }
    StepHost host(options, step);
    command.run(command, ctx, host);
}

QString stepName(const RunStep& step)
{
    if (step.found)
        return step.word + QLatin1Char(' ') + findingWord(*step.found);
    return step.editList ? step.word + QStringLiteral(" \"") + step.editList->name +
                               QStringLiteral("\" to ") + step.pdf
                         : step.word;
}

// The command a step runs as the window names it in the activity log, a
// command of the run's own by its step; nothing for a step that only reads.
std::optional<QString> loggedCommand(const RunStep& step)
{
    if (step.command->use == WorkspaceUse::Reads)
        return std::nullopt;
    return step.command->name.isEmpty() ? stepName(step) : activityName(step.command->name);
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

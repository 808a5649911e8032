#include "run/StepRunner.h"

#include "commands/CommandHost.h"
#include "commands/CommandRunner.h"
#include "core/CommandContext.h"
#include "core/CommandOutcome.h"
#include "core/Dates.h"
#include "data/ActivityLog.h"
#include "reports/ReportPrinter.h"
#include "run/LogOperator.h"
#include "run/RunArguments.h"
#include "run/RunLog.h"

#include <QStringList>

namespace halvane {

namespace {

QString stepName(const RunStep& step)
{
    if (step.found)
        return step.word + QLatin1Char(' ') + findingWord(*step.found);
    return step.editList ? step.word + QStringLiteral(" \"") + step.editList->name +
                               QStringLiteral("\" to ") + step.pdf
                         : step.word;
}

// What a step's command gets from the run: the dates of its options, the PDF
// file of its edit list and what settle-export was told.
class StepHost : public CommandHost {
public:
    StepHost(const RunOptions& options, const RunStep& step)
        : m_options(options), m_step(step), m_printer(nullptr)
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
    FoundInKelvora foundInKelvora() const override { return *m_step.found; }
    // A command of the run's own by its step.
    QString loggedName(const Command& command) const override
    {
        return command.name.isEmpty() ? stepName(m_step) : CommandHost::loggedName(command);
    }

private:
    const RunOptions& m_options;
    const RunStep& m_step;
    ReportPrinter m_printer;
};

} // namespace

RunEnding runSteps(const RunOptions& options, CommandContext& ctx, LogOperator& op, RunLog& log,
                   const RunSeams& seams)
{
    const QString runTitle = QStringLiteral("halvane-run");
    const qsizetype count = options.steps.size();
    QStringList attention;
    for (qsizetype i = 0; i < count; ++i) {
        const RunStep& step = options.steps[i];
        if (seams.stepBegins)
            seams.stepBegins(i, count);
        log.write(runTitle,
                  QStringLiteral("Step %1 of %2: %3").arg(i + 1).arg(count).arg(stepName(step)));
        StepHost host(options, step);
        const CommandOutcome outcome =
            runCommand(*step.command, ctx, host, activityPlace(seams.program));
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

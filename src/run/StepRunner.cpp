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

#include <QList>
#include <QStringList>
#include <algorithm>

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

struct DateSlice {
    QDate from;
    QDate to;
};

// The dates a step runs for: an import's range in slices when asked for,
// every other step's as the options give it.
QList<DateSlice> dateSlices(const RunOptions& options, const RunStep& step, int sliceDays)
{
    QList<DateSlice> slices;
    if (step.kind == StepKind::Import && sliceDays > 0)
        for (QDate from = options.from; from <= options.to; from = from.addDays(sliceDays))
            slices.append({from, std::min(from.addDays(sliceDays - 1), options.to)});
    if (slices.isEmpty())
        slices.append({options.from, options.to});
    return slices;
}

// What a step's command gets from the run: the dates of its options, the PDF
// file of its edit list and what settle-export was told.
class StepHost : public CommandHost {
public:
    StepHost(const RunOptions& options, const RunStep& step, const DateSlice& dates)
        : m_options(options), m_step(step), m_dates(dates), m_printer(nullptr)
    {
        m_printer.setPdfOutput(step.pdf);
    }

    ReportPrinter& printer() override { return m_printer; }
    QString importFrom() const override { return operatorDate(m_dates.from); }
    QString importTo() const override { return operatorDate(m_dates.to); }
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
    DateSlice m_dates;
    ReportPrinter m_printer;
};

} // namespace

RunEnding runSteps(const RunOptions& options, CommandContext& ctx, LogOperator& op, RunLog& log,
                   const RunSeams& seams)
{
    const QString runTitle = QStringLiteral("halvane-run");
    const qsizetype count = options.steps.size();
    QList<QList<DateSlice>> slicesOfSteps;
    qsizetype parts = 0;
    for (const RunStep& step : options.steps) {
        slicesOfSteps << dateSlices(options, step, seams.sliceDays);
        parts += slicesOfSteps.last().size();
    }
    qsizetype part = 0;
    QStringList attention;
    for (qsizetype i = 0; i < count; ++i) {
        const RunStep& step = options.steps[i];
        const QList<DateSlice>& slices = slicesOfSteps[i];
        log.write(runTitle,
                  QStringLiteral("Step %1 of %2: %3").arg(i + 1).arg(count).arg(stepName(step)));
        for (qsizetype s = 0; s < slices.size(); ++s) {
            if (seams.stepBegins)
                seams.stepBegins(part++, parts);
            // A step's first slice clears as the run was told; the later ones add to it.
            op.setClearBefore(s == 0 && options.choices.clearBefore);
            StepHost host(options, step, slices[s]);
            const CommandOutcome outcome =
                runCommand(*step.command, ctx, host, activityPlace(seams.program));
            const QString label =
                slices.size() == 1
                    ? step.word
                    : QStringLiteral("%1, %2 to %3")
                          .arg(step.word, operatorDate(slices[s].from), operatorDate(slices[s].to));
            if (!outcome.summary.isEmpty())
                log.write(
                    runTitle,
                    QStringLiteral("Step %1 (%2): %3").arg(i + 1).arg(label, outcome.summary));
            if (op.errorShown()) {
                log.write(runTitle, QStringLiteral("Stopped after an error in step %1 (%2).")
                                        .arg(i + 1)
                                        .arg(label));
                return RunEnding::Stopped;
            }
            if (outcome.needsAttention())
                attention << QStringLiteral("step %1 (%2): %3")
                                 .arg(i + 1)
                                 .arg(label, outcome.attention.join(QStringLiteral(", ")));
        }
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

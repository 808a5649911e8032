#include "run/RunProgram.h"

#include "core/CommandContext.h"
#include "core/CustomerExportSwitch.h"
#include "core/Session.h"
#include "core/WorkspaceLock.h"
#include "data/StagingStore.h"
#include "qbxml/DefaultProcessor.h"
#include "run/LogOperator.h"
#include "run/QtWarningsLogged.h"
#include "run/RunArguments.h"
#include "run/RunLog.h"
#include "run/StepRunner.h"

#include <QDate>
#include <QDir>

namespace halvane {

namespace {

const QString runTitle = QStringLiteral("halvane-run");

// Enters a folder and goes back to the one before on the way out.
class FolderScope {
public:
    explicit FolderScope(const QString& folder)
        : m_previous(QDir::currentPath()), m_entered(QDir::setCurrent(folder))
    {
    }
    ~FolderScope() { QDir::setCurrent(m_previous); }
    bool entered() const { return m_entered; }

private:
    QString m_previous;
    bool m_entered;
};

// The program in its workspace, under the lock: opens the staging database as
// the window does at start-up and runs the steps.
int runInWorkspace(const RunOptions& options, RunLog& log, const RunSeams& seams)
{
    LogOperator op(log, options.choices);
    Session session;
    std::unique_ptr<StagingStore> staging;
    try {
        staging = std::make_unique<StagingStore>(session.DBFILE);
        if (!staging->schemaNotice().isEmpty())
            op.inform(staging->schemaNotice(), QStringLiteral("Staging File"), MessageIcon::None);
        session.settings = staging->getPath();
    } catch (const Failure& failure) {
        op.inform(failure.description(), QStringLiteral("Error"), MessageIcon::Exclamation);
        return 1;
    }
    session.fromDate = options.from;
    session.toDate = options.to;
    session.customerExportOff = customerExportDisabled();
    CommandContext ctx{session, op, *staging,
                       seams.processors ? seams.processors
                                        : defaultRequestProcessorFactory(options.workspace)};
    switch (runSteps(options, ctx, op, log, seams)) {
    case RunEnding::WithoutError:
        return 0;
    case RunEnding::NeedsAttention:
        return 3;
    case RunEnding::Stopped:
        break;
    }
    return 1;
}

// Why this run cannot work in the workspace, naming whoever holds it.
QString refusalText(const WorkspaceLockRefusal& refusal, const QString& workspace)
{
    const QString shown = QDir::toNativeSeparators(workspace);
    if (!refusal.holder)
        return QStringLiteral("The workspace %1 cannot be locked for this run (its folder may not "
                              "be written). Nothing was done; check the folder's permissions.")
            .arg(shown);
    const WorkspaceLockHolder& holder = *refusal.holder;
    switch (holder.program) {
    case WorkspaceLockHolder::Program::Run:
        return QStringLiteral("Another halvane-run (%1) is working in the workspace %2. This run "
                              "did nothing; start it again when the other one has finished.")
            .arg(holder.processText(), shown);
    case WorkspaceLockHolder::Program::Window:
        return QStringLiteral("The Halvane window (%1) is running a command in the workspace %2, "
                              "perhaps waiting on a question there. This run did nothing; start "
                              "it again when that command has finished.")
            .arg(holder.processText(), shown);
    case WorkspaceLockHolder::Program::Unknown:
        break;
    }
    return QStringLiteral("Another Halvane program is working in the workspace %1. This run did "
                          "nothing; start it again when it has finished.")
        .arg(shown);
}

// The run with its log written to out and to the --log file; the log's
// last lines are written when it returns.
int runLogged(const RunOptions& options, QTextStream& out, const RunSeams& seams)
{
    RunLog log(out);
    const QtWarningsLogged qtWarnings(log);
    if (!options.logFile.isEmpty()) {
        if (const auto failure = log.appendTo(options.logFile)) {
            log.write(QStringLiteral("Error"), *failure);
            return 1;
        }
    }
    const FolderScope workspace(options.workspace);
    if (!workspace.entered()) {
        log.write(QStringLiteral("Error"),
                  QStringLiteral("The workspace folder %1 does not exist or cannot be entered; "
                                 "give the folder of brimwell.mdb with --workspace.")
                      .arg(QDir::toNativeSeparators(options.workspace)));
        return 1;
    }
    WorkspaceLock lock(options.workspace);
    if (const auto refusal = lock.acquire()) {
        log.write(QStringLiteral("Error"), refusalText(*refusal, options.workspace));
        return 1;
    }
    log.write(runTitle,
              QStringLiteral("Working in %1, dates %2 to %3.")
                  .arg(QDir::toNativeSeparators(options.workspace),
                       options.from.toString(Qt::ISODate), options.to.toString(Qt::ISODate)));
    return runInWorkspace(options, log, seams);
}

} // namespace

int runProgram(const QStringList& arguments, QTextStream& out, QTextStream& err,
               const RunSeams& seams)
{
    RunArguments parsed;
    try {
        parsed = parseRunArguments(arguments, QDate::currentDate());
    } catch (const UsageError& error) {
        err << "halvane-run: " << error.description() << "\n" << usageText();
        err.flush();
        return 2;
    }
    switch (parsed.action) {
    case RunAction::Help:
        out << helpText();
        return 0;
    case RunAction::Version:
        out << "halvane-run " << HALVANE_VERSION << "\n";
        return 0;
    case RunAction::Run:
        break;
    }

    const RunOptions& options = parsed.options;
    if (!options.quiet)
        return runLogged(options, out, seams);
    // Cron mails what a job prints: nothing on an ordinary evening, the whole
    // log when a person has something to do.
    QString held;
    QTextStream heldOut(&held);
    const int status = runLogged(options, heldOut, seams);
    if (status != 0) {
        out << held;
        out.flush();
    }
    return status;
}

} // namespace halvane

// halvane-bench DIR [options]: whole commands timed on a large generated
// workspace, and the design choices measured against their alternatives in
// the same run. See --help.
#include "bench/BenchOptions.h"
#include "bench/BenchReport.h"
#include "bench/BenchWorkspace.h"
#include "bench/CommitReference.h"
#ifdef HALVANE_BENCH_CONNECTOR
#include "bench/ConnectorBench.h"
#endif
#include "bench/EditListBench.h"
#include "bench/MatchMemoryBench.h"
#include "bench/MatchingReference.h"
#include "bench/QuietOperator.h"
#include "bench/ScaleBench.h"
#include "bench/ServerBench.h"
#include "bench/StatusLineProbe.h"
#include "core/Errors.h"
#include "data/KelvoraStore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>
#include <optional>

using namespace halvane;
using namespace halvane::bench;

namespace {

// Progress and failures go to stderr; the figures alone to stdout.
void note(const QString& text)
{
    QTextStream(stderr) << text << Qt::endl;
}

// The check on its own connection, as an export opens the file.
IntegrityFigures timeIntegrityCheck(const QString& kelvoraFile, double exportSeconds)
{
    Database kelvora(kelvoraFile);
    QElapsedTimer timer;
    timer.start();
    kelvora.requireIntact();
    return {QFileInfo(kelvoraFile).size(), timer.nsecsElapsed() / 1e9, exportSeconds};
}

BenchResults runBench(const BenchOptions& options)
{
    BenchResults results;
    results.cores = QThread::idealThreadCount();
    note(QStringLiteral("Preparing the workspace in %1 ...")
             .arg(QDir::toNativeSeparators(options.dir)));
    results.workspace = prepareWorkspace(options.dir, options.keep, options.workspace);

    // Each command runs at the tenth right before the full size, so that a
    // machine whose speed drifts over the run moves both of a ratio alike.
    std::optional<BenchWorkspace> tenth;
    if (options.scale) {
        const QString tenthDir = QDir(options.dir).filePath(QStringLiteral("scale-tenth"));
        note(QStringLiteral("Preparing the workspace of a tenth of the invoices in %1 ...")
                 .arg(QDir::toNativeSeparators(tenthDir)));
        prepareTenthWorkspace(tenthDir, options.keep, options.workspace);
        tenth.emplace(tenthDir, options.fromDate, options.toDate);
        results.scale = ScaleComparison{};
    }

    BenchWorkspace bench(options.dir, options.fromDate, options.toDate);
    {
        KelvoraStore kelvora(bench.session().settings.PM_PATH);
        results.workspace.kelvoraCustomers =
            kelvora.database().count(QStringLiteral("select count(*) from customer"));
        results.workspace.kelvoraItems =
            kelvora.database().count(QStringLiteral("select count(*) from inventory"));
    }

    // The question after an export offers to clear the staged lines, which the
    // references below still read.
    QuietOperator op({QStringLiteral("Export to Kelvora")});
    using Command = CommandFigures (BenchWorkspace::*)(QuietOperator&);
    const auto run = [&](const QString& name, Command command) {
        if (tenth) {
            note(QStringLiteral("%1 at a tenth of the invoices ...").arg(name));
            results.scale->commands << ((*tenth).*command)(op);
        }
        note(QStringLiteral("%1 ...").arg(name));
        return (bench.*command)(op);
    };
    const CommandFigures import = run(QStringLiteral("Import Data"), &BenchWorkspace::importData);
    const CommandFigures inventory =
        run(QStringLiteral("Get Inventory On Hand"), &BenchWorkspace::getInventoryOnHand);
    const CommandFigures validate =
        run(QStringLiteral("Validate items"), &BenchWorkspace::validateItems);
    const CommandFigures exported =
        run(QStringLiteral("Export Items to Kelvora"), &BenchWorkspace::exportItems);
    const CommandFigures checked =
        run(QStringLiteral("Check QuickBooks Changes"), &BenchWorkspace::checkQuickBooksChanges);
    results.commands = {import, inventory, validate, exported, checked};
    tenth.reset();
    note(QStringLiteral("Integrity check of Kelvora's file ..."));
    results.integrity = timeIntegrityCheck(bench.kelvoraFile(), exported.seconds);

    note(QStringLiteral("Matching with one query per line ..."));
    MatchingFigures& matching = results.matching;
    matching.lines = validate.lines;
    matching.validateSeconds = validate.seconds;
    matching.matchedLines = bench.staging().count(
        QStringLiteral("select count(*) from Brimwell where C_Number <> 0 and Item_Number <> 0"));
    const ReferenceMatching reference =
        matchByQueryPerLine(bench.staging(), bench.kelvoraFile(), options.referenceLines);
    matching.referenceLines = reference.lines;
    matching.referenceSeconds = reference.seconds;
    matching.referenceCustomersFound = reference.customersFound;
    matching.referenceItemsFound = reference.itemsFound;

    note(QStringLiteral("Validate items with 10,000 remembered matches ..."));
    results.matchMemory = compareMatchMemory(bench, op, 10000);

    note(QStringLiteral("Staging writes with one commit per row ..."));
    const CommitComparison commits = compareCommits(
        bench.staging(), QDir(options.dir).filePath(QStringLiteral("bench-commits.mdb")),
        options.commitRows);
    results.commits = {commits.batchedRows, commits.batchedSeconds, commits.committedRows,
                       commits.committedSeconds, import.seconds};

    note(QStringLiteral("Import Data with the status line painted ..."));
    results.statusLine = importWithStatusLine(bench);

    if (options.editLists != EditListRun::None) {
        note(QStringLiteral("Edit lists, each in a process of its own ..."));
        results.editLists = benchEditLists(QCoreApplication::applicationFilePath(), options.dir,
                                           options.editLists == EditListRun::FirstPage);
    }
    return results;
}

} // namespace

int main(int argc, char** argv)
{
    // The status line is painted on a window nobody needs to see.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("halvane-bench"));

    const QStringList arguments = app.arguments();
    if (arguments.size() == 5 && arguments[1] == editListChildArgument) {
        try {
            return runEditListChild(arguments[2], arguments[3], arguments[4] == firstPageOnly);
        } catch (const Failure& failure) {
            note(QStringLiteral("halvane-bench: %1").arg(failure.description()));
            return 1;
        }
    }

    std::optional<BenchOptions> options;
    try {
        options = benchOptions(app.arguments());
    } catch (const Failure& failure) {
        note(QStringLiteral("halvane-bench: %1\nSee halvane-bench --help.")
                 .arg(failure.description()));
        return 2;
    }
    if (!options)
        return 0;
    try {
        if (!options->server.isEmpty()) {
            QTextStream(stdout) << workstationsReport(
                benchWorkstations(options->dir, options->server, options->workspace));
            return 0;
        }
        if (options->connector) {
#ifdef HALVANE_BENCH_CONNECTOR
            QTextStream(stdout) << connectorReport(
                benchConnectorEvening(options->dir, options->workspace, options->fromDate,
                                      options->toDate, options->sliceDays));
            return 0;
#else
            throw Failure(QStringLiteral("--connector needs halvane-connector, which this build "
                                         "leaves out (no Qt HTTP Server or libsodium)."));
#endif
        }
        const BenchResults results = runBench(*options);
        QTextStream(stdout) << benchReport(results);
        if (!options->jsonFile.isEmpty())
            writeJson(benchJson(results), options->jsonFile);
    } catch (const Failure& failure) {
        note(QStringLiteral("halvane-bench: %1").arg(failure.description()));
        return 1;
    }
    return 0;
}

#include "bench/BenchWorkspace.h"

#include "bench/PeakMemory.h"
#include "bench/QuietOperator.h"
#include "bench/TimedProcessor.h"
#include "core/Errors.h"
#include "data/KelvoraStore.h"
#include "export/ExportItems.h"
#include "import/ImportData.h"
#include "import/RetrieveCommands.h"
#include "qbxml/DefaultProcessor.h"
#include "reconcile/CheckQuickBooksChanges.h"
#include "standin/StandInProcessor.h"
#include "validate/ValidateItems.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

namespace halvane::bench {

namespace {

bool holdsWorkspace(const QDir& dir)
{
    for (const QString& name : workspace::workspaceFiles()) {
        if (!QFileInfo::exists(dir.filePath(name)))
            return false;
    }
    return true;
}

double secondsSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

WorkspaceFigures prepareWorkspace(const QString& dir, bool keep,
                                  const workspace::WorkspaceOptions& options)
{
    WorkspaceFigures figures;
    figures.dir = dir;
    if (!keep || !holdsWorkspace(QDir(dir))) {
        QElapsedTimer timer;
        timer.start();
        workspace::createWorkspace(dir, options);
        figures.generationSeconds = secondsSince(timer);
        figures.generatedWith = options;
    }
    figures.companyFileBytes =
        QFileInfo(QDir(dir).filePath(StandInProcessor::companyFileName)).size();
    return figures;
}

BenchWorkspace::BenchWorkspace(const QString& dir, QString fromDate, QString toDate)
    : m_dir(dir), m_fromDate(std::move(fromDate)), m_toDate(std::move(toDate))
{
    workHere();
    m_staging = std::make_unique<StagingStore>(m_session.DBFILE);
    m_session.settings = m_staging->getPath();
    m_processors =
        timedProcessors(defaultRequestProcessorFactory(QDir::currentPath()), m_quickBooks);

    // Every run starts alike: the log would grow by the whole company each run,
    // and the journal of an earlier run's export would make this one ask
    // whether to send its lines again.
    QFile::remove(StandInProcessor::exchangeLogName);
    KelvoraStore(m_session.settings.PM_PATH)
        .database()
        .execute(QStringLiteral("delete from item_tracking"));
    for (const char* table :
         {"Export_Journal_Tracking", "Export_Journal_OnHand", "Export_Journal_Customers",
          "Export_Journal_History", "Export_Journal"})
        staging().execute(QStringLiteral("delete from %1").arg(QLatin1StringView(table)));
}

void BenchWorkspace::workHere() const
{
    // Kelvora's data path in the settings is relative, as the program resolves it.
    if (!QDir::setCurrent(m_dir))
        throw Failure(QStringLiteral("Cannot work in the folder %1.").arg(m_dir));
}

QString BenchWorkspace::kelvoraFile() const
{
    return QDir(m_dir).absoluteFilePath(kelvoraFilePath(m_session.settings.PM_PATH));
}

CommandFigures BenchWorkspace::timed(const QString& name, QuietOperator& op, const Command& command)
{
    workHere();
    op.takeCounts();
    *m_quickBooks = {};
    CommandContext ctx{m_session, op, *m_staging, m_processors};
    resetPeakMemory();
    QElapsedTimer timer;
    timer.start();
    command(ctx);
    const double seconds = secondsSince(timer);
    const qint64 peakBytes = peakMemoryBytes();
    const OperatorCounts counts = op.takeCounts();
    if (!counts.failures.isEmpty())
        throw Failure(
            QStringLiteral("%1 reported: %2").arg(name, counts.failures.join(QLatin1Char('\n'))));
    return {name,
            0,
            seconds,
            m_quickBooks->seconds,
            counts.statusWrites,
            counts.boxes,
            peakBytes,
            m_quickBooks->largestResponseBytes};
}

CommandFigures BenchWorkspace::importData(QuietOperator& op)
{
    CommandFigures figures = timed(QStringLiteral("Import Data"), op, [this](CommandContext& ctx) {
        if (halvane::importData(ctx, m_fromDate, m_toDate) != ImportDataOutcome::Completed)
            throw Failure(QStringLiteral("Import Data refused the dates %1 and %2.")
                              .arg(m_fromDate, m_toDate));
    });
    figures.lines = qint64(m_session.lineCount);
    return figures;
}

CommandFigures BenchWorkspace::checkQuickBooksChanges(QuietOperator& op)
{
    CommandFigures figures =
        timed(QStringLiteral("Check QuickBooks Changes"), op, [this](CommandContext& ctx) {
            if (halvane::checkQuickBooksChanges(ctx, m_fromDate, m_toDate) !=
                ImportDataOutcome::Completed)
                throw Failure(
                    QStringLiteral("Check QuickBooks Changes refused the dates %1 and %2.")
                        .arg(m_fromDate, m_toDate));
            if (!ctx.outcome.attention.isEmpty())
                throw Failure(QStringLiteral("Check QuickBooks Changes found differences right "
                                             "after the export: ") +
                              ctx.outcome.summary);
        });
    figures.lines = staging().count(QStringLiteral("select count(*) from Export_Journal_Tracking"));
    return figures;
}

CommandFigures BenchWorkspace::getInventoryOnHand(QuietOperator& op)
{
    CommandFigures figures =
        timed(QStringLiteral("Get Inventory On Hand"), op, halvane::getInventoryOnHand);
    figures.lines = qint64(m_session.retrievedCount);
    figures.counted = QStringLiteral("items");
    return figures;
}

CommandFigures BenchWorkspace::validateItems(QuietOperator& op)
{
    CommandFigures figures = timed(QStringLiteral("Validate items"), op, halvane::validateItems);
    figures.lines = staging().count(QStringLiteral("select count(*) from Brimwell"));
    return figures;
}

CommandFigures BenchWorkspace::exportItems(QuietOperator& op)
{
    CommandFigures figures =
        timed(QStringLiteral("Export Items to Kelvora"), op, halvane::exportItems);
    // The tracking table was emptied at the start: what it holds now is this export.
    KelvoraStore kelvora(m_session.settings.PM_PATH);
    figures.lines = kelvora.database().count(QStringLiteral("select count(*) from item_tracking"));
    return figures;
}

} // namespace halvane::bench

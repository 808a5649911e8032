/*
 * Runs the same evening of commands twice, through the halvane-run program and through the
 * halvane-connector service over loopback HTTP, and compares time, memory and line counts. Each
 * way gets its own workspace made with the same options, so that neither finds what the other
 * wrote, and differing counts are a Failure. For the service, this process plays both the Web
 * Connector and QuickBooks, so their cost is kept apart from the service's own. The report is
 * built afterwards from the filled ConnectorComparison and measures nothing itself.
 */
#include "bench/ConnectorBench.h"

#include "bench/PeakMemory.h"
#include "bench/ProcessorTime.h"
#include "connector/ConnectorProgram.h"
#include "connector/WebConnectorStandIn.h"
#include "core/Errors.h"
#include "data/Database.h"
#include "qbxml/DefaultProcessor.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QTextStream>

namespace halvane::bench {

namespace {

// The login that setPassword() stores in the bench's own workspace and runUpdate() then presents
// to the service; both must use the same pair.
const QString user = QStringLiteral("bench");
const QString password = QStringLiteral("a bench evening");

// Looks in the bench's own folder, so that the programs lying beside it are measured and not
// others found on the search path.
QString programBeside(const QString& name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

// The edit list's PDF goes to the workspace's own folder.
QStringList eveningArguments(const QString& workspace, const QString& fromDate,
                             const QString& toDate)
{
    // connectorReport() reads the dates back from positions 1 and 3 and prints the steps from
    // "import" onwards, so a change of this order has to be made there as well.
    return {QStringLiteral("--from"),
            fromDate,
            QStringLiteral("--to"),
            toDate,
            QStringLiteral("--pdf"),
            QDir(workspace).filePath(QStringLiteral("all-items.pdf")),
            QStringLiteral("import"),
            QStringLiteral("inventory"),
            QStringLiteral("validate"),
            QStringLiteral("edit-list"),
            QStringLiteral("All Items (Detail)"),
            QStringLiteral("export")};
}

// Called once the program under test has ended, so that the counts are final and opening the
// databases adds nothing to the measured time.
void countLines(const QString& workspace, EveningFigures& figures)
{
    figures.stagedLines = Database(QDir(workspace).filePath(QStringLiteral("brimwell.mdb")))
                              .count(QStringLiteral("select count(*) from Brimwell"));
    figures.exportedLines = Database(QDir(workspace).filePath(QStringLiteral("kelvora/torvex.mdb")))
                                .count(QStringLiteral("select count(*) from item_tracking"));
}

QString lastLineOf(const QString& log)
{
    // Trimming drops the closing newline, without which the last piece would be empty. An empty
    // log gives an empty string, because split() still returns one piece.
    return log.trimmed().split(u'\n').constLast();
}

EveningFigures throughRun(const QString& workspace, const QStringList& runArguments)
{
    EveningFigures figures;
    figures.way = QStringLiteral("halvane-run");
    QProcess run;
    // Error output joins the normal output, so that the message of a failure shows both.
    run.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    run.start(programBeside(QStringLiteral("halvane-run")),
              QStringList{QStringLiteral("--workspace"), workspace} + runArguments);
    // -1 waits without limit; the default of 30 seconds could cut a long evening short.
    run.waitForFinished(-1);
    figures.seconds = timer.nsecsElapsed() / 1e9;
    const QString log = QString::fromUtf8(run.readAll());
    // 3: finished with lines left unmatched, as on every generated workspace.
    if (run.exitStatus() != QProcess::NormalExit || (run.exitCode() != 0 && run.exitCode() != 3))
        throw Failure(QStringLiteral("halvane-run failed:\n%1").arg(log));
    // These two calls name no process, unlike those used for the service. They are made while
    // halvane-run is the only child this comparison has started, which is why this way goes first.
    figures.peakBytes = peakMemoryOfChildrenBytes();
    figures.processorSeconds = processorSecondsOfChildren();
    figures.lastLine = lastLineOf(log);
    countLines(workspace, figures);
    return figures;
}

void setPassword(const QString& workspace)
{
    // ConnectorProgram runs inside the bench here and takes its input from a stream, so a string
    // replaces the keyboard, with the newline ending the password. Both of its outputs go to one
    // string, which becomes the message if it fails.
    QString given = password + u'\n';
    QString said;
    QTextStream in(&given);
    QTextStream out(&said);
    ConnectorProgram program;
    if (program.start({QStringLiteral("--workspace"), workspace, QStringLiteral("--set-password"),
                       QStringLiteral("--user"), user},
                      in, out, out) != 0)
        throw Failure(said);
}

// The Web Connector's update, QuickBooks being the stand-in on the
// workspace's company file, as the Web Connector's machine runs it.
void runUpdate(quint16 port, const QString& workspace, ConnectorComparison& comparison)
{
    QNetworkAccessManager network;
    const WebConnectorStandIn::Transport http =
        overNetwork(network, QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
    // Wraps the transport only to count the calls. The count rises before the call is made, so one
    // that fails is included.
    WebConnectorStandIn webConnector([&](const QString& operation, const QByteArray& body) {
        ++comparison.webConnectorCalls;
        return http(operation, body);
    });
    // One session serves the whole update. It is opened before the clock starts, so that opening
    // it does not count towards the evening.
    std::unique_ptr<RequestProcessor> quickBooks = defaultRequestProcessorFactory(workspace)();
    quickBooks->OpenConnection(QString(), QStringLiteral("Halvane"));
    const QString session = quickBooks->BeginSession(QString(), 2);
    double quickBooksSeconds = 0;
    const double processorBefore = processorSecondsOfSelf();
    QElapsedTimer timer;
    timer.start();
    const WebConnectorStandIn::Update update =
        webConnector.runUpdate(user, password, [&](const QString& request) {
            // Times each answer by itself; the sum is both a figure of the report and the part
            // taken off the bench's processor time below.
            QElapsedTimer asked;
            asked.start();
            const QByteArray response = quickBooks->ProcessRequest(session, request);
            quickBooksSeconds += asked.nsecsElapsed() / 1e9;
            comparison.responseBytes += response.size();
            return QString::fromUtf8(response);
        });
    comparison.connector.seconds = timer.nsecsElapsed() / 1e9;
    comparison.connector.quickBooksSeconds = quickBooksSeconds;
    if (processorBefore >= 0)
        comparison.webConnectorProcessorSeconds =
            processorSecondsOfSelf() - processorBefore - quickBooksSeconds;
    comparison.connector.lastLine = update.closed;
    // Closed before the result is judged, so that an unfinished evening still ends its session
    // before the Failure is thrown.
    quickBooks->EndSession(session);
    quickBooks->CloseConnection();
    // The evening counts as finished only if the last percentage reported is 100. An empty list
    // fails too, and is tested first because constLast() needs an element.
    if (update.percentages.isEmpty() || update.percentages.constLast() != 100)
        throw Failure(QStringLiteral("The service's evening did not finish (authenticate: %1): %2")
                          .arg(update.authenticated.join(QStringLiteral(", ")),
                               update.lastError.isEmpty() ? update.closed : update.lastError));
}

void throughConnector(const QString& workspace, ConnectorComparison& comparison)
{
    comparison.connector.way = QStringLiteral("halvane-connector");
    // Done before the service starts, so that the login is in place when the update authenticates.
    setPassword(workspace);
    QProcess service;
    QElapsedTimer timer;
    timer.start();
    // The limit on a body is the service's own matter; the bench times the
    // evening whatever the slices' sizes.
    service.start(programBeside(QStringLiteral("halvane-connector")),
                  QStringList{QStringLiteral("--workspace"), workspace, QStringLiteral("--listen"),
                              QStringLiteral("127.0.0.1:0"), QStringLiteral("--max-body-mb"),
                              QStringLiteral("4096"), QStringLiteral("--slice-days"),
                              QString::number(comparison.sliceDays), QStringLiteral("--")} +
                      comparison.runArguments);
    try {
        // The service was told to listen on port 0, which lets the system choose a free port, so
        // the real number has to be learned from the running process.
        const quint16 port = listeningPort(service);
        // Covers the time from launching the process until its port is known, and is reported
        // apart from the evening.
        comparison.serviceStartSeconds = timer.nsecsElapsed() / 1e9;
        runUpdate(port, workspace, comparison);
        // Read by process id while the service is still running; once it has ended there is no
        // process left to ask.
        comparison.connector.peakBytes = peakMemoryOfProcessBytes(service.processId());
        comparison.connector.processorSeconds = processorSecondsOf(service.processId());
    } catch (const Failure&) {
        // A failed evening must not leave the service running. It is killed and waited for, then
        // the same Failure goes on to the caller.
        service.kill();
        service.waitForFinished(-1);
        throw;
    }
    // The service is first asked to end and has 30 seconds to do so before it is killed. Either
    // way it is gone before its databases are opened for counting.
    service.terminate();
    if (!service.waitForFinished(30000)) {
        service.kill();
        service.waitForFinished(-1);
    }
    countLines(workspace, comparison.connector);
}

QString grouped(qint64 value)
{
    // A fixed locale keeps the report the same on every machine: 1234567 becomes 1,234,567.
    return QLocale(QLocale::English).toString(value);
}

QString fixed(double value, int decimals = 2)
{
    return QLocale(QLocale::English).toString(value, 'f', decimals);
}

QString megabytes(qint64 bytes)
{
    // Adding half a megabyte before the whole-number division rounds to the nearest: 1,572,864
    // bytes give 2, one byte less gives 1. A negative size marks an unknown figure and prints as a
    // question mark.
    return bytes < 0 ? QStringLiteral("?") : grouped((bytes + 512 * 1024) / (1024 * 1024));
}

} // namespace

ConnectorComparison benchConnectorEvening(const QString& dir,
                                          const workspace::WorkspaceOptions& workspace,
                                          const QString& fromDate, const QString& toDate,
                                          int sliceDays)
{
    const QString runWorkspace = QDir(dir).filePath(QStringLiteral("run"));
    const QString connectorWorkspace = QDir(dir).filePath(QStringLiteral("connector"));
    workspace::WorkspaceOptions options = workspace;
    // Set on a copy, so that the caller's options stay as they were.
    options.force = true;
    // Progress goes to the error stream, apart from normal output, and Qt::endl flushes it so that
    // it shows before the long step begins.
    QTextStream(stderr) << "Preparing two workspaces of the same company in "
                        << QDir::toNativeSeparators(dir) << " ..." << Qt::endl;
    workspace::createWorkspace(runWorkspace, options);
    workspace::createWorkspace(connectorWorkspace, options);

    ConnectorComparison comparison;
    comparison.sliceDays = sliceDays;
    QTextStream(stderr) << "The evening through halvane-run ..." << Qt::endl;
    comparison.run = throughRun(runWorkspace, eveningArguments(runWorkspace, fromDate, toDate));
    QTextStream(stderr) << "The evening through halvane-connector ..." << Qt::endl;
    // The service needs arguments of its own because the PDF's path lies in its workspace. They
    // are kept in the comparison, where throughConnector() and the report both read them.
    comparison.runArguments = eveningArguments(connectorWorkspace, fromDate, toDate);
    throughConnector(connectorWorkspace, comparison);
    // The times can be compared only if both ways did the same amount of work. This compares
    // numbers of rows, not their contents.
    if (comparison.run.stagedLines != comparison.connector.stagedLines ||
        comparison.run.exportedLines != comparison.connector.exportedLines)
        throw Failure(QStringLiteral("The two evenings differ: halvane-run staged %1 lines and "
                                     "exported %2, the service staged %3 and exported %4.")
                          .arg(comparison.run.stagedLines)
                          .arg(comparison.run.exportedLines)
                          .arg(comparison.connector.stagedLines)
                          .arg(comparison.connector.exportedLines));
    return comparison;
}

QString connectorReport(const ConnectorComparison& comparison)
{
    QString text;
    QTextStream out(&text);
    out << "An evening through the Web Connector service beside the same evening through "
           "halvane-run, from the same company\n";
    out << "Steps: "
        << comparison.runArguments.mid(comparison.runArguments.indexOf(QStringLiteral("import")))
               .join(u' ')
        << " for " << comparison.runArguments.value(1) << " to " << comparison.runArguments.value(3)
        << "; the service imports in slices of " << comparison.sliceDays << " days\n\n";
    // A field width stays in force until it is changed, so each row sets its widths anew and goes
    // back to 0 before the newline, which would otherwise be padded.
    out << qSetFieldWidth(20) << Qt::left << "Way" << qSetFieldWidth(10) << Qt::right << "Staged"
        << "Exported"
        << "Wall s"
        << "CPU s" << qSetFieldWidth(14) << "QuickBooks s" << qSetFieldWidth(10) << "Peak MB"
        << qSetFieldWidth(0) << "\n";
    for (const EveningFigures* way : {&comparison.run, &comparison.connector})
        out << qSetFieldWidth(20) << Qt::left << way->way << qSetFieldWidth(10) << Qt::right
            << grouped(way->stagedLines) << grouped(way->exportedLines) << fixed(way->seconds)
            << (way->processorSeconds < 0 ? QStringLiteral("?") : fixed(way->processorSeconds))
            << qSetFieldWidth(14)
            << (way->quickBooksSeconds < 0 ? QStringLiteral("-") : fixed(way->quickBooksSeconds))
            << qSetFieldWidth(10) << megabytes(way->peakBytes) << qSetFieldWidth(0) << "\n";
    out << "The service's evening took " << fixed(comparison.ratio())
        << " times halvane-run's time\n";
    out << "  halvane-run: the whole process, QuickBooks' stand-in inside it\n";
    out << "  halvane-connector: serverVersion to closeConnection, " << comparison.webConnectorCalls
        << " calls over loopback HTTP carrying " << megabytes(comparison.responseBytes)
        << " MB of QuickBooks' answers; QuickBooks s is the stand-in's part, in the bench's "
           "process, CPU s the service's own; the service started in "
        << fixed(comparison.serviceStartSeconds) << " s before it\n";
    // Left out when negative, since runUpdate() fills this in only if its first reading of the
    // processor time was usable.
    if (comparison.webConnectorProcessorSeconds >= 0)
        out << "  the Web Connector's side (envelopes written and read, HTTP) took "
            << fixed(comparison.webConnectorProcessorSeconds)
            << " s of processor time in the bench's process\n";
    // For halvane-run this is the last line of its output, for the service the text with which the
    // update was closed.
    out << "Last lines:\n  " << comparison.run.lastLine << "\n  " << comparison.connector.lastLine
        << "\n";
    return text;
}

} // namespace halvane::bench

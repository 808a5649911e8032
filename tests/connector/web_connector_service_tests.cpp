#include "RunSupport.h"
#include "StagingFixture.h"
#include "connector/PasswordHash.h"
#include "connector/WebConnectorService.h"
#include "connector/WebConnectorStandIn.h"
#include "core/WorkspaceLock.h"
#include "data/ActivityLog.h"
#include "data/Database.h"
#include "qbxml/DefaultProcessor.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

using namespace halvane;
using namespace halvane::testing;
using namespace std::chrono_literals;

namespace {

const QString user = QStringLiteral("office");
const QString password = QStringLiteral("evening-Secret 7");

// Two runs differ in their time stamps, so these go before logs are compared. The multiline option
// makes the anchor match at each line's start; without it only the first line would lose its
// stamp.
QString withoutTimes(const QString& log)
{
    static const QRegularExpression time(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d "),
        QRegularExpression::MultilineOption);
    return QString(log).remove(time);
}

// A file that cannot be opened gives an empty string, so a log that was not written shows up as a
// failed comparison.
QString textOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A workspace served to a Web Connector whose QuickBooks is the stand-in on
// the workspace's company file.
class ServiceFixture : public ::testing::Test {
protected:
    ServiceFixture() : workspace(makeWorkspace(dir, QStringLiteral("ws"))) {}

    ConnectorSettings settings(const QStringList& steps)
    {
        ConnectorSettings chosen;
        chosen.workspace = workspace;
        chosen.userName = user;
        chosen.passwordHash = hashPassword(password);
        // The sale day's arguments come before the steps, in the order in which the tests also
        // pass them to runInProcess for the twin.
        chosen.runArguments = saleDayArguments() + steps;
        // Without a delay, the tests that sign in wrongly do not have to wait for each refusal.
        chosen.refusalDelay = 0ms;
        return chosen;
    }

    // An evening that ends with steps needing no QuickBooks (an edit list,
    // the export), whose service waits on the run no longer than within.
    ConnectorSettings longStepsEvening(std::chrono::milliseconds within)
    {
        ConnectorSettings hurried = settings(
            {QStringLiteral("--pdf"), dir.filePath(QStringLiteral("all.pdf")),
             QStringLiteral("import"), QStringLiteral("validate"), QStringLiteral("edit-list"),
             QStringLiteral("All Items (Detail)"), QStringLiteral("export")});
        hurried.answerWithin = within;
        return hurried;
    }

    // Opens a session on a new processor and returns a function that answers requests within it.
    // The function captures the fixture and reads its processor member on each call, so it must
    // not outlive the test, and a second call of quickBooks would swap the processor under a
    // function returned earlier.
    std::function<QString(const QString&)> quickBooks()
    {
        processor = defaultRequestProcessorFactory(workspace)();
        processor->OpenConnection(QString(), QStringLiteral("Halvane"));
        const QString session = processor->BeginSession(QString(), 2);
        return [this, session](const QString& request) {
            return QString::fromUtf8(processor->ProcessRequest(session, request));
        };
    }

    // dir has to stay ahead of workspace: members are built in the order of declaration, and
    // makeWorkspace already uses dir. It is also destroyed last, so the directory is removed after
    // the processor is gone.
    QTemporaryDir dir;
    QString workspace;
    std::unique_ptr<RequestProcessor> processor;
};

qint64 exportedLines(const QString& workspace)
{
    return Database(workspace + QStringLiteral("/kelvora/torvex.mdb"))
        .count(QStringLiteral("select count(*) from item_tracking"));
}

} // namespace

TEST_F(ServiceFixture, AWholeEveningComesOutAsHalvaneRunMakesIt)
{
    const QStringList steps{QStringLiteral("import"), QStringLiteral("customers"),
                            QStringLiteral("validate")};
    const QString log = dir.filePath(QStringLiteral("service.log"));
    WebConnectorService service(settings(steps + QStringList{QStringLiteral("--log"), log}));
    WebConnectorStandIn webConnector(directTo(service));
    const WebConnectorStandIn::Update update = webConnector.runUpdate(user, password, quickBooks());

    ASSERT_EQ(update.authenticated.size(), 2);
    // A sign-in that succeeds gives the 32-character ticket and an empty second entry; a refused
    // one has nvu or busy in that second place.
    EXPECT_EQ(update.authenticated[0].size(), 32);
    EXPECT_EQ(update.authenticated[1], QString());
    ASSERT_FALSE(update.percentages.isEmpty());
    EXPECT_EQ(update.percentages.last(), 100);
    for (qsizetype i = 1; i < update.percentages.size(); ++i)
        EXPECT_LE(update.percentages[i - 1], update.percentages[i]);

    // The same company, the same evening through halvane-run.
    const QString twin = makeWorkspace(dir, QStringLiteral("twin"));
    const ProgramRun run =
        runInProcess(QStringList{QStringLiteral("--workspace"), twin} + saleDayArguments() + steps);
    // The two runs work in different directories, so the served workspace's path is turned into
    // the twin's before the logs are compared.
    const QString served = withoutTimes(textOf(log)).replace(workspace, twin);
    EXPECT_EQ(served, withoutTimes(run.out));
    // The closing message has to be the last line of the run's output. Trimming comes first, since
    // a line break at the end would make the last piece of the split empty.
    EXPECT_EQ(withoutTimes(update.closed), withoutTimes(run.out).trimmed().split(u'\n').last());
    // The activity log holds what halvane-run's holds, from the Web Connector.
    const QString entries =
        QStringLiteral("select Place, Command, Counts, Ending from Activity_Log order by Entry");
    Database servedStaging(workspace + QStringLiteral("/brimwell.mdb"));
    Database ranStaging(twin + QStringLiteral("/brimwell.mdb"));
    QList<QStringList> servedEntries = rowsOf(servedStaging, entries);
    QList<QStringList> ranEntries = rowsOf(ranStaging, entries);
    // Two empty lists would compare as equal, so the log must hold something. The size check below
    // keeps the index valid for both lists.
    ASSERT_FALSE(servedEntries.isEmpty());
    ASSERT_EQ(servedEntries.size(), ranEntries.size());
    for (qsizetype i = 0; i < servedEntries.size(); ++i) {
        // takeFirst checks Place and removes it in one go. It is the one column meant to differ,
        // so what is left can be compared whole after the loop.
        EXPECT_EQ(servedEntries[i].takeFirst(), activityPlace(QStringLiteral("Web Connector")));
        EXPECT_EQ(ranEntries[i].takeFirst(), activityPlace(QStringLiteral("halvane-run")));
    }
    EXPECT_EQ(servedEntries, ranEntries);
    EXPECT_TRUE(update.closed.contains(QStringLiteral("Finished"))) << update.closed.toStdString();
}

TEST_F(ServiceFixture, AnImportInSlicesStagesWhatOneImportOfTheRangeStages)
{
    // From five days before the sale day to the sale day itself, both included, makes six days.
    const QStringList range{QStringLiteral("--from"), saleDay().addDays(-5).toString(Qt::ISODate),
                            QStringLiteral("--to"), saleDay().toString(Qt::ISODate)};
    ConnectorSettings sliced = settings({});
    sliced.runArguments = range + QStringList{QStringLiteral("--clear"), QStringLiteral("import")};
    // The slice length is a setting of the service and not a run argument, so the twin, given the
    // same runArguments, imports the range in one piece.
    sliced.sliceDays = 2;
    WebConnectorService service(sliced);
    WebConnectorStandIn webConnector(directTo(service));
    const std::function<QString(const QString&)> answer = quickBooks();
    QStringList queries;
    const WebConnectorStandIn::Update update =
        webConnector.runUpdate(user, password, [&](const QString& request) {
            // Notes the kind of each query in the order the requests arrive, then lets the request
            // through unchanged. A slice that is skipped, repeated or out of order therefore
            // changes the list.
            for (const QString& query :
                 {QStringLiteral("<InvoiceQueryRq"), QStringLiteral("<CreditMemoQueryRq")})
                if (request.contains(query))
                    queries << query;
            return answer(request);
        });
    EXPECT_EQ(update.percentages.last(), 100);
    for (qsizetype i = 1; i < update.percentages.size(); ++i)
        EXPECT_LE(update.percentages[i - 1], update.percentages[i]);
    // With import as the only step and three slices, the first finished slice stands for a third
    // of the run: 100 / 3 gives 33.
    EXPECT_TRUE(update.percentages.contains(33)) << "the percentage follows the slices";
    // Six days in slices of two: three pairs of queries.
    const QStringList pair{QStringLiteral("<InvoiceQueryRq"), QStringLiteral("<CreditMemoQueryRq")};
    EXPECT_EQ(queries, pair + pair + pair);

    const QString twin = makeWorkspace(dir, QStringLiteral("twin"));
    runInProcess(QStringList{QStringLiteral("--workspace"), twin} + sliced.runArguments);
    const QString everyLine =
        QStringLiteral("select TxnLineID, Invoice_Date, Quantity from Brimwell order by 1");
    Database servedStaging(workspace + QStringLiteral("/brimwell.mdb"));
    Database ranStaging(twin + QStringLiteral("/brimwell.mdb"));
    const QList<QStringList> staged = rowsOf(servedStaging, everyLine);
    EXPECT_EQ(staged, rowsOf(ranStaging, everyLine));
    // Lines of a single date would lie within one slice and prove little, so the staged lines must
    // span at least two dates.
    EXPECT_GT(
        rowsOf(servedStaging, QStringLiteral("select distinct Invoice_Date from Brimwell")).size(),
        1);
}

TEST_F(ServiceFixture, StepsWithoutQuickBooksKeepTheWebConnectorWaitingNotBlocked)
{
    // Shorter than the edit list and the export take, so that each call is
    // answered while they run.
    const ConnectorSettings hurried = longStepsEvening(5ms);
    WebConnectorService service(hurried);
    WebConnectorStandIn webConnector(directTo(service));
    const std::function<QString(const QString&)> answer = quickBooks();
    int companyQueries = 0;
    // While a step runs without needing QuickBooks, the service has no request from the run to
    // hand over and sends a company query to keep the exchange going. Counting those queries shows
    // that calls were answered before the steps had ended.
    const WebConnectorStandIn::Update update =
        webConnector.runUpdate(user, password, [&](const QString& request) {
            companyQueries += request.contains(QStringLiteral("<CompanyQueryRq"));
            return answer(request);
        });
    // Has to stop the test here, because last() may not be called on an empty list.
    ASSERT_FALSE(update.percentages.isEmpty());
    EXPECT_EQ(update.percentages.last(), 100) << update.lastError.toStdString();
    EXPECT_GT(companyQueries, 0) << "every call waited for the steps to end";
    for (qsizetype i = 1; i < update.percentages.size(); ++i)
        EXPECT_LE(update.percentages[i - 1], update.percentages[i]);

    const QString twin = makeWorkspace(dir, QStringLiteral("twin"));
    const ProgramRun run =
        runInProcess(QStringList{QStringLiteral("--workspace"), twin} + hurried.runArguments);
    EXPECT_EQ(withoutTimes(update.closed), withoutTimes(run.out).trimmed().split(u'\n').last());
    EXPECT_EQ(exportedLines(workspace), exportedLines(twin));
}

TEST_F(ServiceFixture, ASessionClosedDuringALongStepLeavesTheRunToEndAndTheNextUpdateWaits)
{
    const ConnectorSettings hurried = longStepsEvening(1ms);
    WebConnectorService service(hurried);
    WebConnectorStandIn webConnector(directTo(service));
    const std::function<QString(const QString&)> answer = quickBooks();
    const QString ticket = webConnector.authenticate(user, password).value(0);
    // The user stops the update during the edit list, the third of four
    // steps, while the export waits on another program's write to Kelvora.
    for (int percent = 0; percent < 50;) {
        const QString request = webConnector.sendRequestXml(ticket);
        ASSERT_FALSE(request.isEmpty()) << webConnector.getLastError(ticket).toStdString();
        percent = webConnector.receiveResponseXml(ticket, answer(request));
        ASSERT_GE(percent, 0);
    }
    Database kelvora(workspace + QStringLiteral("/kelvora/torvex.mdb"));
    // Taken before the session is closed. Otherwise the export might finish first, and the sign-in
    // that follows would be let in instead of being told busy.
    kelvora.beginImmediate();
    const QString closed = webConnector.closeConnection(ticket);
    EXPECT_TRUE(closed.startsWith(QStringLiteral("The Web Connector's session has closed; "
                                                 "Halvane's run goes on")))
        << closed.toStdString();
    QString company = webConnector.authenticate(user, password).value(1);
    EXPECT_EQ(company, QStringLiteral("busy")) << "the next update waits for the run";
    kelvora.rollback();
    // Tries again every 10 ms, for about a minute at most (6000 times 10 ms). A busy answer opens
    // no session, so asking again does no harm, and the first sign-in let in ends the loop.
    for (int tries = 0; tries < 6000 && company == QLatin1StringView("busy"); ++tries) {
        std::this_thread::sleep_for(10ms);
        company = webConnector.authenticate(user, password).value(1);
    }
    EXPECT_EQ(company, QString()) << "the run has ended: the next update begins";

    // The run went on to the end of its export, as halvane-run's does.
    const QString twin = makeWorkspace(dir, QStringLiteral("twin"));
    runInProcess(QStringList{QStringLiteral("--workspace"), twin} + hurried.runArguments);
    // Two exports without lines would also be equal, so the count must be above zero.
    EXPECT_GT(exportedLines(workspace), 0);
    EXPECT_EQ(exportedLines(workspace), exportedLines(twin));
}

TEST_F(ServiceFixture, ASignInAnswersBusyRatherThanWaitForAnEarlierRunToEnd)
{
    QDateTime now = QDateTime::currentDateTimeUtc();
    ConnectorSettings quick = settings({QStringLiteral("import")});
    // With no grace, the sign-in may not wait for the earlier run, so the answer depends on
    // whether that run has ended and not on how fast it does.
    quick.earlierRunGrace = 0ms;
    // The clock captures now by reference, so adding to the variable moves the service's time
    // without sleeping.
    WebConnectorService service(quick, [&now] { return now; });
    WebConnectorStandIn webConnector(directTo(service));
    const QString ticket = webConnector.authenticate(user, password).value(0);
    ASSERT_FALSE(webConnector.sendRequestXml(ticket).isEmpty());
    // The Web Connector goes quiet with the run waiting on QuickBooks; told
    // to stop, the run waits to log how it ended.
    Database staging(workspace + QStringLiteral("/brimwell.mdb"));
    // The run writes its ending to the activity log in this database. The open transaction holds
    // that write up, which keeps the run alive while the next sign-in is answered.
    staging.beginImmediate();
    // 601 seconds of silence take the first session past its idle limit, so its ticket no longer
    // stands in the way and busy can come only from the run.
    now = now.addSecs(601);
    QString company = webConnector.authenticate(user, password).value(1);
    // Comes before the assertion, which leaves the test when it fails; the run is free to write
    // its ending either way.
    staging.rollback();
    ASSERT_EQ(company, QStringLiteral("busy"));
    for (int tries = 0; tries < 6000 && company == QLatin1StringView("busy"); ++tries) {
        std::this_thread::sleep_for(10ms);
        company = webConnector.authenticate(user, password).value(1);
    }
    EXPECT_EQ(company, QString()) << "the run has ended: the next update begins";
}

TEST_F(ServiceFixture, QuickBooksOwnErrorStopsTheRunAndGetLastErrorSaysIt)
{
    WebConnectorService service(settings({QStringLiteral("import"), QStringLiteral("validate")}));
    WebConnectorStandIn webConnector(directTo(service));
    const QString ticket = webConnector.authenticate(user, password).value(0);
    // Import asks each of its queries; QuickBooks fails every one.
    int percent = 0;
    // Ten turns are a ceiling, so a service that kept asking in spite of the errors would fail the
    // test instead of hanging it.
    for (int turn = 0; turn < 10 && percent >= 0 && percent < 100; ++turn) {
        ASSERT_FALSE(webConnector.sendRequestXml(ticket).isEmpty());
        percent = webConnector.receiveResponseXml(
            ticket, QString(), QStringLiteral("0x80040400"),
            QStringLiteral("QuickBooks found an error when parsing the provided XML text stream."));
    }
    EXPECT_EQ(percent, -1);
    // The operator reads QuickBooks' own words, then where the run stopped.
    const QString lastError = webConnector.getLastError(ticket);
    EXPECT_TRUE(lastError.contains(QStringLiteral("QuickBooks found an error when parsing the "
                                                  "provided XML text stream. (0x80040400)")))
        << lastError.toStdString();
    EXPECT_TRUE(lastError.endsWith(QStringLiteral("Stopped after an error in step 1 (import).")))
        << lastError.toStdString();
    // The closing message repeats the end of the last error. getLastError was asked first because
    // closing ends the session the ticket belongs to.
    EXPECT_TRUE(lastError.endsWith(webConnector.closeConnection(ticket)));
}

TEST_F(ServiceFixture, ConnectionErrorEndsTheSessionAndTheRunStops)
{
    WebConnectorService service(settings({QStringLiteral("import")}));
    WebConnectorStandIn webConnector(directTo(service));
    const QString ticket = webConnector.authenticate(user, password).value(0);
    ASSERT_FALSE(webConnector.sendRequestXml(ticket).isEmpty());
    EXPECT_EQ(webConnector.connectionError(ticket, QStringLiteral("0x80040408"),
                                           QStringLiteral("Could not start QuickBooks.")),
              QStringLiteral("done"));
    // The ticket still gets its closing message after connectionError, and that message tells that
    // the run was stopped.
    EXPECT_TRUE(webConnector.closeConnection(ticket).contains(QStringLiteral("Stopped")));
    // The workspace is free for the next evening.
    EXPECT_EQ(webConnector.authenticate(user, password).value(1), QString());
}

TEST_F(ServiceFixture, NobodyElseGetsIn)
{
    QDateTime now = QDateTime::currentDateTimeUtc();
    WebConnectorService service(settings({QStringLiteral("import")}), [&now] { return now; });
    WebConnectorStandIn webConnector(directTo(service));

    int refusals = 0;
    // The three pairs are a password with one letter in another case, a user name in another case,
    // and nothing at all. The first two show that both comparisons are case-sensitive.
    for (const auto& [name, typed] :
         {std::pair{user, QStringLiteral("evening-secret 7")},
          std::pair{QStringLiteral("Office"), password}, std::pair{QString(), QString()}}) {
        const QStringList refused = webConnector.authenticate(name, typed);
        EXPECT_EQ(refused.value(1), QStringLiteral("nvu"));
        EXPECT_EQ(refused.size(), 2);
        ++refusals;
        // The ticket of a refused session admits nothing.
        EXPECT_EQ(webConnector.sendRequestXml(refused.value(0)), QString());
    }
    Database staging(workspace + QStringLiteral("/brimwell.mdb"));
    const QList<QStringList> recorded = rowsOf(
        staging, QStringLiteral("select Place, Command, Ending from Activity_Log order by Entry"));
    // Read before the first successful sign-in, so the log holds one entry for each refusal and
    // nothing else. The last entry also carries the count of failures in a row, here 3.
    ASSERT_EQ(recorded.size(), refusals);
    EXPECT_EQ(recorded.last(),
              (QStringList{activityPlace(QStringLiteral("Web Connector")),
                           QStringLiteral("Web Connector sign-in"),
                           QStringLiteral("failed: wrong user or password, 3 in a row")}));
    // A call before authenticate, or with a ticket of its own making.
    EXPECT_EQ(webConnector.sendRequestXml(QStringLiteral("0123456789abcdef0123456789abcdef")),
              QString());
    EXPECT_TRUE(webConnector.getLastError(QString()).startsWith(QStringLiteral("This ticket")));
    EXPECT_EQ(webConnector.receiveResponseXml(QStringLiteral("x"), QStringLiteral("<QBXML/>")), -1);

    const QString ticket = webConnector.authenticate(user, password).value(0);
    // The user and password are right this time, so the answer is busy and not nvu.
    EXPECT_EQ(webConnector.authenticate(user, password).value(1), QStringLiteral("busy"))
        << "two sessions at once";
    EXPECT_FALSE(webConnector.sendRequestXml(ticket).isEmpty());
    // A foreign ticket's failures are not the session's.
    EXPECT_EQ(webConnector.receiveResponseXml(ticket.left(31) + u'x', QStringLiteral("<QBXML/>")),
              -1);
    EXPECT_EQ(webConnector.getLastError(ticket), QString());
    now = now.addSecs(601);
    EXPECT_EQ(webConnector.sendRequestXml(ticket), QString()) << "an expired ticket";
    // The run begun above was still waiting for an answer. earlierRunGrace keeps its default here,
    // unlike in the test that sets it to zero, so the sign-in can allow that run time to stop.
    EXPECT_EQ(webConnector.authenticate(user, password).value(1), QString())
        << "a session that idled out gives way";
}

TEST_F(ServiceFixture, AWorkspaceInUseAnswersBusy)
{
    WorkspaceLock held(workspace);
    // acquire gives a false value when it succeeds, so from here on the test itself holds the
    // workspace.
    ASSERT_FALSE(held.acquire());
    WebConnectorService service(settings({QStringLiteral("import")}));
    WebConnectorStandIn webConnector(directTo(service));
    const QStringList answer = webConnector.authenticate(user, password);
    EXPECT_EQ(answer.value(1), QStringLiteral("busy"));
    // The ticket that comes with a busy answer opens nothing.
    EXPECT_EQ(webConnector.sendRequestXml(answer.value(0)), QString());
}

TEST_F(ServiceFixture, ARefusedEnvelopeIsAnsweredWithAClientFault)
{
    ConnectorSettings small = settings({QStringLiteral("import")});
    small.maxEnvelopeBytes = 300;
    WebConnectorService service(small);
    // One byte over the limit of 300. The spaces are no XML either, so the message about the
    // length shows that size is checked before anything is parsed.
    const ServiceAnswer fault = service.answer(QByteArray(301, ' '));
    EXPECT_TRUE(fault.isFault);
    EXPECT_TRUE(fault.envelope.contains("<faultcode>soap:Client</faultcode>"))
        << fault.envelope.toStdString();
    EXPECT_TRUE(fault.envelope.contains("reads at most 300")) << fault.envelope.toStdString();
    // These 14 bytes are well within the limit, so this time the parser is what refuses them.
    EXPECT_TRUE(service.answer("<soap:Envelope").envelope.contains("not well-formed XML"));
}

#include "ResponseText.h"
#include "SampleCompany.h"
#include "StagingFixture.h"
#include "core/Errors.h"
#include "import/ImportData.h"
#include "import/QueryCommands.h"
#include "qbxml/RequestComposer.h"
#include "standin/StandInProcessor.h"

#include <QDir>
#include <stdexcept>

using namespace halvane;
using namespace halvane::testing;

namespace {

Box errorBox(const QString& description)
{
    return {Box::Inform, description, QStringLiteral("Error"), MessageIcon::Exclamation};
}

class QueryCommandsTest : public StagingFixture {
protected:
    void SetUp() override
    {
        StagingFixture::SetUp();
        session.fromDate = QDate(2005, 1, 1);
        session.toDate = QDate(2005, 1, 31);
        ctx->newRequestProcessor = standInProcessorFactory(dir.path(), journal);
    }

    void writeCompany() { writeFile(path(StandInProcessor::companyFileName), sampleCompany); }

    QString expectedRequest(RequestKind kind) const
    {
        return buildRequest(kind, session.fromDate, session.toDate);
    }

    std::shared_ptr<StandInJournal> journal = std::make_shared<StandInJournal>();
};

// Writes down every call with its arguments, and answers with a fixed response.
class RecordingProcessor : public RequestProcessor {
public:
    explicit RecordingProcessor(QStringList& calls) : m_calls(calls) {}
    ~RecordingProcessor() override { m_calls << QStringLiteral("dropped"); }

    void OpenConnection(const QString& appId, const QString& appName) override
    {
        m_calls << QStringLiteral("OpenConnection(%1, %2)").arg(appId, appName);
    }
    QString BeginSession(const QString& companyFile, int openMode) override
    {
        m_calls << QStringLiteral("BeginSession(%1, %2)").arg(companyFile).arg(openMode);
        return QStringLiteral("ticket-7");
    }
    QByteArray ProcessRequest(const QString& ticket, const QString& request) override
    {
        m_calls << QStringLiteral("ProcessRequest(%1, %2)").arg(ticket, request);
        return "<QBXML/>";
    }
    void EndSession(const QString& ticket) override
    {
        m_calls << QStringLiteral("EndSession(%1)").arg(ticket);
    }
    void CloseConnection() override { m_calls << QStringLiteral("CloseConnection()"); }

private:
    QStringList& m_calls;
};

// Answers each request with the next of its responses.
class AnsweringProcessor : public RequestProcessor {
public:
    explicit AnsweringProcessor(QStringList& responses) : m_responses(responses) {}

    void OpenConnection(const QString&, const QString&) override {}
    QString BeginSession(const QString&, int) override { return QStringLiteral("ticket"); }
    QByteArray ProcessRequest(const QString&, const QString&) override
    {
        return m_responses.takeFirst().toUtf8();
    }
    void EndSession(const QString&) override {}
    void CloseConnection() override {}

private:
    QStringList& m_responses;
};

} // namespace

TEST_F(QueryCommandsTest, ACreditMemoWithoutADateTakesTheDateOfTheInvoiceReadLast)
{
    QStringList responses{
        invoiceResponse(invoice("2005-01-20", "1001", "A", invoiceLine("X", "sold", "2"))),
        qbxmlResponse("CreditMemoQueryRs",
                      salesRecord("CreditMemoRet", QString(), "C1", "A",
                                  salesLine("CreditMemoLineRet", "X", "returned", "1")))};
    ctx->newRequestProcessor = [&responses] {
        return std::make_unique<AnsweringProcessor>(responses);
    };
    runQuery(*ctx);
    runCreditQuery(*ctx);
    EXPECT_EQ(rows("select Invoice_Ref, Invoice_Date from Brimwell order by id"),
              (QList<QStringList>{{"1001", "2005-01-20"}, {"C1", "2005-01-20"}}));
    EXPECT_TRUE(op.boxes().isEmpty());
}

TEST_F(QueryCommandsTest, TheExchangeNamesTheApplicationAndTakesTheOpenCompanyFileAsItIsOpen)
{
    QStringList calls;
    ctx->newRequestProcessor = [&calls] { return std::make_unique<RecordingProcessor>(calls); };
    runCustomerQuery(*ctx);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("OpenConnection(123, qbQuery)"),
                                  QStringLiteral("BeginSession(, 2)"),
                                  QStringLiteral("ProcessRequest(ticket-7, ") +
                                      expectedRequest(RequestKind::Customers) + u')',
                                  QStringLiteral("EndSession(ticket-7)"),
                                  QStringLiteral("CloseConnection()"), QStringLiteral("dropped")}));
    EXPECT_TRUE(op.boxes().isEmpty());
}

TEST_F(QueryCommandsTest, AnUnwritableExchangeLogIsToldOnceInTheStatusLineAndImportGoesOn)
{
    writeCompany();
    ASSERT_TRUE(QDir().mkdir(path(StandInProcessor::exchangeLogName)));
    importData(*ctx, QStringLiteral("01/01/2005"), QStringLiteral("01/31/2005"));
    op.answerNo(); // keep the first import's lines
    importData(*ctx, QStringLiteral("01/01/2005"), QStringLiteral("01/31/2005"));

    QStringList notices;
    for (const QString& text : op.statuses()) {
        if (text.contains(StandInProcessor::exchangeLogName))
            notices << text;
    }
    ASSERT_EQ(notices.size(), 1) << notices.join(u'\n').toStdString();
    EXPECT_TRUE(notices[0].startsWith(
        QStringLiteral("Could not write the QuickBooks exchange log %1: ")
            .arg(QDir::toNativeSeparators(path(StandInProcessor::exchangeLogName)))));
    // January holds two invoice lines and one credit memo line, staged once.
    EXPECT_EQ(count(QStringLiteral("Brimwell")), 3);
    for (const Box& box : op.boxes())
        EXPECT_NE(box.title, QStringLiteral("Error")) << box.text.toStdString();
}

TEST_F(QueryCommandsTest, AFailingStepIsShownAndWhatItOpenedIsCleanedUpByTheProcessor)
{
    struct Case {
        StandInOperation failing;
        QStringList operations;
        bool responseKept; // the failure came after the response arrived
    };
    const Case cases[] = {
        {StandInOperation::OpenConnection, {"OpenConnection"}, false},
        {StandInOperation::BeginSession,
         {"OpenConnection", "BeginSession", "CloseConnection"},
         false},
        {StandInOperation::ProcessRequest,
         {"OpenConnection", "BeginSession", "ProcessRequest", "EndSession", "CloseConnection"},
         false},
        {StandInOperation::EndSession,
         {"OpenConnection", "BeginSession", "ProcessRequest", "EndSession", "EndSession",
          "CloseConnection"},
         true},
        {StandInOperation::CloseConnection,
         {"OpenConnection", "BeginSession", "ProcessRequest", "EndSession", "CloseConnection",
          "CloseConnection"},
         true},
    };
    writeCompany();
    for (const Case& c : cases) {
        ScriptedOperator fresh;
        journal = std::make_shared<StandInJournal>();
        journal->failAt(c.failing,
                        QStringLiteral("QuickBooks refused: step %1").arg(int(c.failing)));
        CommandContext context{session, fresh, *staging,
                               standInProcessorFactory(dir.path(), journal)};
        session.strRequest = QStringLiteral("old request");
        session.strResponse = "old response";

        runQuery(context);

        EXPECT_EQ(fresh.boxes(),
                  QList<Box>{
                      errorBox(QStringLiteral("QuickBooks refused: step %1").arg(int(c.failing)))});
        EXPECT_EQ(journal->operations(), c.operations);
        EXPECT_EQ(session.strRequest, expectedRequest(RequestKind::Invoices));
        EXPECT_EQ(session.strResponse.isEmpty(), !c.responseKept) << int(c.failing);
    }
    EXPECT_EQ(count(QStringLiteral("Brimwell")), 0); // the reader never ran
}

TEST_F(QueryCommandsTest, BothTextsAreEmptiedBeforeTheRequestIsComposed)
{
    session.strRequest = QStringLiteral("old request");
    session.strResponse = "old response";
    QStringList seen;
    ctx->newRequestProcessor = [&]() -> std::unique_ptr<RequestProcessor> {
        seen << session.strRequest << QString::fromUtf8(session.strResponse);
        throw std::runtime_error("no COM on this machine");
    };
    runCustomerQuery(*ctx);
    EXPECT_EQ(seen, (QStringList{expectedRequest(RequestKind::Customers), QString()}));
    EXPECT_EQ(op.boxes(), QList<Box>{errorBox(QStringLiteral("no COM on this machine"))});
    EXPECT_EQ(session.strRequest, expectedRequest(RequestKind::Customers));
    EXPECT_TRUE(session.strResponse.isEmpty());
}

TEST_F(QueryCommandsTest, WithoutAnyProcessorTheOperatorIsTold)
{
    ctx->newRequestProcessor = nullptr;
    runInventoryQuery(*ctx);
    ASSERT_EQ(op.boxes().size(), 1);
    EXPECT_EQ(op.boxes()[0].title, QStringLiteral("Error"));
    EXPECT_EQ(op.boxes()[0].icon, MessageIcon::Exclamation);
    EXPECT_TRUE(op.boxes()[0].text.startsWith(QStringLiteral("Could not start QuickBooks")));
}

TEST_F(QueryCommandsTest, EachCommandSendsItsOwnRequestAndKeepsTheResponse)
{
    writeCompany();
    struct Case {
        void (*command)(CommandContext&);
        RequestKind kind;
        const char* response;
    };
    const Case cases[] = {
        {runQuery, RequestKind::Invoices, "<InvoiceQueryRs requestID=\"\" statusCode=\"0\""},
        {runCreditQuery, RequestKind::CreditMemos,
         "<CreditMemoQueryRs requestID=\"\" statusCode=\"0\""},
        {runCustomerQuery, RequestKind::Customers,
         "<CustomerQueryRs requestID=\"\" statusCode=\"0\""},
        {runInventoryQuery, RequestKind::Inventory,
         "<ItemInventoryQueryRs requestID=\"\" statusCode=\"0\""},
    };
    for (const Case& c : cases) {
        journal = std::make_shared<StandInJournal>();
        ctx->newRequestProcessor = standInProcessorFactory(dir.path(), journal);
        c.command(*ctx);
        EXPECT_EQ(session.strRequest, expectedRequest(c.kind));
        EXPECT_TRUE(session.strResponse.contains(c.response)) << c.response;
        EXPECT_EQ(journal->operations(),
                  (QStringList{"OpenConnection", "BeginSession", "ProcessRequest", "EndSession",
                               "CloseConnection"}));
    }
    for (const Box& box : op.boxes())
        EXPECT_NE(box.title, QStringLiteral("Error")) << box.text.toStdString();
}

TEST_F(QueryCommandsTest, TheInvoiceResponseReachesItsReader)
{
    writeCompany();
    runQuery(*ctx);
    // January's two invoices hold two lines directly and one inside a group.
    EXPECT_EQ(count(QStringLiteral("Brimwell")), 2);
    EXPECT_TRUE(op.boxes().isEmpty());
}

TEST_F(QueryCommandsTest, ImportDataWithoutACompanyFileReportsBothQueriesAndCompletes)
{
    importData(*ctx, QStringLiteral("01/01/2005"), QStringLiteral("01/31/2005"));
    const QString closed =
        QStringLiteral("Could not start QuickBooks: no company file is open. Open "
                       "QuickBooks and the company file, then try again.");
    EXPECT_EQ(op.boxes(),
              (QList<Box>{errorBox(closed),
                          errorBox(closed),
                          {Box::Inform, QStringLiteral("Processing complete. 0 lines processed."),
                           QStringLiteral("Get Items")}}));
    EXPECT_EQ(journal->operations(),
              (QStringList{"OpenConnection", "BeginSession", "CloseConnection", "OpenConnection",
                           "BeginSession", "CloseConnection"}));
    EXPECT_EQ(session.strRequest, expectedRequest(RequestKind::CreditMemos));
    EXPECT_TRUE(session.strResponse.isEmpty());
}

#include "FileFaults.h"
#include "SampleCompany.h"
#include "core/Errors.h"
#include "qbxml/RequestComposer.h"
#include "qbxml/XmlDocument.h"
#include "standin/StandInCompany.h"
#include "standin/StandInProcessor.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

QString qbxmlRequest(const QString& queries, const QString& onError = QStringLiteral("stopOnError"))
{
    return QStringLiteral("<?xml version=\"1.0\" ?>\r\n<QBXML><QBXMLMsgsRq onError=\"%1\">%2"
                          "</QBXMLMsgsRq></QBXML>\r\n")
        .arg(onError, queries);
}

// The texts of one child element of every record of that name, in order.
QStringList childTexts(const XmlDocument& response, const char* record, const char* child)
{
    QStringList texts;
    for (const XmlNode& node : response.elementsByTagName(record)) {
        for (const XmlNode& field : node.childNodes()) {
            if (field.hasName(child))
                texts << field.text();
        }
    }
    return texts;
}

QStringList childNames(const XmlNode& node)
{
    QStringList names;
    for (const XmlNode& child : node.childNodes())
        names << child.name();
    return names;
}

class StandInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        writeFile(companyPath(), sampleCompany);
    }

    QString companyPath() const { return dir.filePath(StandInProcessor::companyFileName); }

    // One whole exchange, as the query commands make it.
    QString exchange(const QString& request)
    {
        StandInProcessor processor(dir.path(), journal);
        return exchange(processor, request);
    }

    static QString exchange(RequestProcessor& processor, const QString& request)
    {
        processor.OpenConnection(QStringLiteral("123"), QStringLiteral("qbQuery"));
        const QString ticket = processor.BeginSession(QString(), 2);
        const QString response = processor.ProcessRequest(ticket, request);
        processor.EndSession(ticket);
        processor.CloseConnection();
        return response;
    }

    // The description the exchange of request fails with; empty when it answers.
    QString failureOf(const QString& request)
    {
        try {
            exchange(request);
        } catch (const Failure& failure) {
            return failure.description();
        }
        return {};
    }

    // The exchange's response, parsed.
    void answer(const QString& request, XmlDocument& response)
    {
        const QString text = exchange(request);
        ASSERT_TRUE(response.loadXml(text)) << response.parseErrorReason().toStdString();
    }

    QTemporaryDir dir;
    std::shared_ptr<StandInJournal> journal = std::make_shared<StandInJournal>();
};

} // namespace

TEST_F(StandInTest, InvoicesAndCreditMemosAreSelectedByTheirDateRangeBothEndsIncluded)
{
    struct Case {
        QDate from;
        QDate to;
        QStringList invoices;
        QStringList creditMemos;
    };
    const Case cases[] = {
        {{2005, 1, 1}, {2005, 1, 31}, {"1001", "1003"}, {"C1"}},
        {{2005, 1, 2}, {2005, 1, 30}, {}, {"C1"}},
        {{2005, 1, 31}, {2005, 1, 31}, {"1003"}, {}},
        {{2004, 12, 31}, {2005, 2, 1}, {"1000", "1001", "1002", "1003"}, {"C1"}},
        {{2005, 1, 15}, {2005, 1, 15}, {}, {"C1"}},
        {{2005, 1, 31}, {2005, 1, 1}, {}, {}},
    };
    for (const Case& c : cases) {
        XmlDocument invoices;
        answer(buildRequest(RequestKind::Invoices, c.from, c.to), invoices);
        EXPECT_EQ(childTexts(invoices, "InvoiceRet", "RefNumber"), c.invoices)
            << c.from.toString().toStdString();
        XmlDocument creditMemos;
        answer(buildRequest(RequestKind::CreditMemos, c.from, c.to), creditMemos);
        EXPECT_EQ(childTexts(creditMemos, "CreditMemoRet", "RefNumber"), c.creditMemos);
    }
}

TEST_F(StandInTest, AnswerIsFramedAsQuickBooksFramesItWithRecordsCopiedWhole)
{
    const QString text = exchange(buildRequest(RequestKind::Invoices, {2005, 1, 1}, {2005, 1, 1}));
    EXPECT_TRUE(text.startsWith(QStringLiteral(
        "<?xml version=\"1.0\" ?>\n<QBXML>\n<QBXMLMsgsRs>\n<InvoiceQueryRs requestID=\"\" "
        "statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"Status OK\">\n<InvoiceRet>\n")))
        << text.toStdString();
    XmlDocument response;
    ASSERT_TRUE(response.loadXml(text));
    const QList<XmlNode> invoices = response.elementsByTagName("InvoiceRet");
    ASSERT_EQ(invoices.size(), 1);
    XmlDocument company;
    ASSERT_TRUE(company.loadXml(sampleCompany));
    const XmlNode original = company.elementsByTagName("InvoiceRet")[1];
    EXPECT_EQ(childNames(invoices[0]), childNames(original));
    EXPECT_EQ(invoices[0].text(), original.text());
    EXPECT_EQ(invoices[0].childNodes()[5].childNodes().size(), 5); // the line with all its fields
    EXPECT_EQ(response.elementsByTagName("QBXMLMsgsRs").size(), 1);
}

TEST_F(StandInTest, NothingInRangeAnswersStatusOneWithoutRecords)
{
    for (RequestKind kind : {RequestKind::Invoices, RequestKind::CreditMemos}) {
        XmlDocument response;
        answer(buildRequest(kind, {2006, 1, 1}, {2006, 12, 31}), response);
        const XmlNode status = response.documentElement().childNodes().first().childNodes().first();
        EXPECT_EQ(status.name(),
                  kind == RequestKind::Invoices ? "InvoiceQueryRs" : "CreditMemoQueryRs");
        EXPECT_EQ(status.attribute("requestID"), QString());
        EXPECT_EQ(status.attribute("statusCode"), QStringLiteral("1"));
        EXPECT_EQ(status.attribute("statusSeverity"), QStringLiteral("Info"));
        EXPECT_EQ(status.attribute("statusMessage"),
                  QStringLiteral("A query request did not find a matching object in QuickBooks"));
        EXPECT_TRUE(status.childNodes().isEmpty());
    }
}

TEST_F(StandInTest, LinesComeOnlyWithIncludeLineItemsTrue)
{
    const QString range = QStringLiteral("<TxnDateRangeFilter><FromTxnDate>2005-01-01</FromTxnDate>"
                                         "<ToTxnDate>2005-01-31</ToTxnDate></TxnDateRangeFilter>");
    struct Case {
        const char* include;
        bool lines;
    };
    const Case cases[] = {{"", false},
                          {"<IncludeLineItems>false</IncludeLineItems>", false},
                          {"<IncludeLineItems>true</IncludeLineItems>", true}};
    for (const Case& c : cases) {
        XmlDocument response;
        answer(qbxmlRequest(QStringLiteral("<InvoiceQueryRq>%1%2</InvoiceQueryRq>"
                                           "<CreditMemoQueryRq>%1%2</CreditMemoQueryRq>")
                                .arg(range, QString::fromLatin1(c.include))),
               response);
        const QList<XmlNode> invoices = response.elementsByTagName("InvoiceRet");
        ASSERT_EQ(invoices.size(), 2) << c.include;
        const QStringList withLines{"TxnID", "TxnDate",        "RefNumber",           "CustomerRef",
                                    "Memo",  "InvoiceLineRet", "InvoiceLineGroupRet", "Subtotal"};
        const QStringList withoutLines{"TxnID",       "TxnDate", "RefNumber",
                                       "CustomerRef", "Memo",    "Subtotal"};
        EXPECT_EQ(childNames(invoices[0]), c.lines ? withLines : withoutLines) << c.include;
        EXPECT_EQ(response.elementsByTagName("CreditMemoLineRet").size(), c.lines ? 2 : 0)
            << c.include;
        EXPECT_EQ(childTexts(response, "CreditMemoRet", "TotalAmount"), QStringList{"4.50"})
            << c.include;
    }
}

TEST_F(StandInTest, CustomersAndInventoryAreAnsweredWholeWhereverTheyStand)
{
    XmlDocument customers;
    answer(buildRequest(RequestKind::Customers), customers);
    EXPECT_EQ(childTexts(customers, "CustomerRet", "FullName"),
              (QStringList{"Brook Farm", QStringLiteral("Caf\u00e9 & Co"), "Old Mill"}));
    EXPECT_EQ(customers.elementsByTagName("CustomerQueryRs").first().attribute("statusCode"), "0");

    XmlDocument items;
    answer(qbxmlRequest(QStringLiteral("<ItemInventoryQueryRq requestID=\"7 &amp; &quot;8&quot;\">"
                                       "<MaxReturned>0</MaxReturned></ItemInventoryQueryRq>")),
           items);
    EXPECT_EQ(childTexts(items, "ItemInventoryRet", "QuantityOnHand"), QStringList{"12"});
    const XmlNode response = items.elementsByTagName("ItemInventoryQueryRs").first();
    EXPECT_EQ(response.attribute("requestID"), QStringLiteral("7 & \"8\""));
}

TEST_F(StandInTest, UnsupportedQueryIsAnsweredWithAnErrorStatus)
{
    const QString queries =
        QStringLiteral("<AccountQueryRq requestID=\"1\"/><CustomerQueryRq requestID=\"2\"/>");
    XmlDocument stopped;
    answer(qbxmlRequest(queries), stopped);
    const QList<XmlNode> answers = stopped.elementsByTagName("QBXMLMsgsRs").first().childNodes();
    ASSERT_EQ(answers.size(), 1); // stopOnError: nothing after the error
    EXPECT_EQ(answers[0].name(), QStringLiteral("AccountQueryRs"));
    EXPECT_EQ(answers[0].attribute("requestID"), QStringLiteral("1"));
    EXPECT_GE(answers[0].attribute("statusCode").toInt(), 1000);
    EXPECT_EQ(answers[0].attribute("statusSeverity"), QStringLiteral("Error"));
    EXPECT_TRUE(answers[0].attribute("statusMessage").contains(QStringLiteral("AccountQueryRq")));

    XmlDocument continued;
    answer(qbxmlRequest(queries, QStringLiteral("continueOnError")), continued);
    EXPECT_EQ(continued.elementsByTagName("CustomerRet").size(), 3);
}

// QuickBooks' own warning for a field it does not support: code 530, severity
// Warn, and the records it would give without the field, if any.
TEST_F(StandInTest, AFieldTheStandInDoesNotHonourIsAnsweredWithAWarningBesideTheRecords)
{
    struct Case {
        const char* query;
        const char* response;
        const char* record;
        qsizetype records;
    };
    const Case cases[] = {
        {"<ItemInventoryQueryRq><MaxReturned>5</MaxReturned></ItemInventoryQueryRq>",
         "ItemInventoryQueryRs", "ItemInventoryRet", 1},
        {"<InvoiceQueryRq><TxnDateRangeFilter><FromTxnDate>2006-01-01</FromTxnDate>"
         "</TxnDateRangeFilter><MaxReturned>5</MaxReturned></InvoiceQueryRq>",
         "InvoiceQueryRs", "InvoiceRet", 0},
    };
    for (const Case& c : cases) {
        XmlDocument response;
        answer(qbxmlRequest(QLatin1String(c.query)), response);
        const XmlNode status = response.elementsByTagName(c.response).first();
        EXPECT_EQ(status.attribute("statusCode"), QStringLiteral("530")) << c.query;
        EXPECT_EQ(status.attribute("statusSeverity"), QStringLiteral("Warn")) << c.query;
        EXPECT_EQ(
            status.attribute("statusMessage"),
            QStringLiteral("The field \"MaxReturned\" is not supported by this implementation."))
            << c.query;
        EXPECT_EQ(response.elementsByTagName(c.record).size(), c.records) << c.query;
    }
}

TEST_F(StandInTest, AFilterDateThatIsNoDateIsAnsweredWithAnErrorStatus)
{
    XmlDocument response;
    answer(qbxmlRequest(QStringLiteral("<InvoiceQueryRq><TxnDateRangeFilter><FromTxnDate>01/01/2005"
                                       "</FromTxnDate></TxnDateRangeFilter></InvoiceQueryRq>")),
           response);
    const XmlNode status = response.elementsByTagName("InvoiceQueryRs").first();
    EXPECT_EQ(status.attribute("statusSeverity"), QStringLiteral("Error"));
    EXPECT_TRUE(status.attribute("statusMessage").contains(QStringLiteral("01/01/2005")));
    EXPECT_TRUE(response.elementsByTagName("InvoiceRet").isEmpty());
}

TEST_F(StandInTest, ARangeOpenAtOneEndHasNoLimitThere)
{
    XmlDocument response;
    answer(qbxmlRequest(QStringLiteral("<InvoiceQueryRq><TxnDateRangeFilter><FromTxnDate>2005-01-31"
                                       "</FromTxnDate></TxnDateRangeFilter></InvoiceQueryRq>")),
           response);
    EXPECT_EQ(childTexts(response, "InvoiceRet", "RefNumber"), (QStringList{"1002", "1003"}));
}

TEST_F(StandInTest, ARequestThatDoesNotParseFailsLikeTheRealProcessor)
{
    for (const char* request : {"", "not xml", "<QBXML><QBXMLMsgsRq>", "<QBXML><Other/></QBXML>"}) {
        StandInProcessor processor(dir.path());
        processor.OpenConnection(QStringLiteral("123"), QStringLiteral("qbQuery"));
        const QString ticket = processor.BeginSession(QString(), 2);
        try {
            processor.ProcessRequest(ticket, QString::fromLatin1(request));
            ADD_FAILURE() << "accepted: " << request;
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.description(),
                      QStringLiteral(
                          "QuickBooks found an error when parsing the provided XML text stream."));
        }
    }
}

TEST_F(StandInTest, WithoutACompanyFileNoSessionBegins)
{
    QFile::remove(companyPath());
    StandInProcessor processor(dir.path(), journal);
    processor.OpenConnection(QStringLiteral("123"), QStringLiteral("qbQuery"));
    try {
        processor.BeginSession(QString(), 2);
        FAIL() << "a session began without a company file";
    } catch (const Failure& failure) {
        EXPECT_EQ(
            failure.description(),
            QStringLiteral("Could not start QuickBooks: no company file is open. Open QuickBooks "
                           "and the company file, then try again."));
    }
}

TEST_F(StandInTest, ACompanyFileThatDoesNotParseFailsTheRequest)
{
    writeFile(companyPath(), QStringLiteral("<QBXML><QBXMLMsgsRs>"));
    try {
        exchange(buildRequest(RequestKind::Customers));
        FAIL() << "a broken company file was read";
    } catch (const Failure& failure) {
        EXPECT_TRUE(failure.description().startsWith(QStringLiteral("The company file ")))
            << failure.description().toStdString();
    }
}

TEST_F(StandInTest, OperationsOutOfOrderFail)
{
    StandInProcessor processor(dir.path(), journal);
    EXPECT_THROW(processor.BeginSession(QString(), 2), Failure);
    EXPECT_THROW(processor.CloseConnection(), Failure);
    processor.OpenConnection(QStringLiteral("123"), QStringLiteral("qbQuery"));
    EXPECT_THROW(processor.OpenConnection(QStringLiteral("123"), QStringLiteral("qbQuery")),
                 Failure);
    EXPECT_THROW(
        processor.ProcessRequest(QStringLiteral("guess"), buildRequest(RequestKind::Customers)),
        Failure);
    const QString ticket = processor.BeginSession(QString(), 2);
    EXPECT_FALSE(ticket.isEmpty());
    EXPECT_THROW(processor.BeginSession(QString(), 2), Failure);
    EXPECT_THROW(processor.ProcessRequest(ticket + u'x', buildRequest(RequestKind::Customers)),
                 Failure);
    EXPECT_THROW(processor.CloseConnection(), Failure);
    processor.EndSession(ticket);
    EXPECT_THROW(processor.EndSession(ticket), Failure);
    EXPECT_THROW(processor.ProcessRequest(ticket, buildRequest(RequestKind::Customers)), Failure);
    processor.CloseConnection();
}

TEST_F(StandInTest, ACompanyFileNamedOtherThanTheOpenOneIsRefused)
{
    StandInProcessor processor(dir.path());
    processor.OpenConnection(QStringLiteral("123"), QStringLiteral("qbQuery"));
    EXPECT_THROW(processor.BeginSession(QStringLiteral("other.qbw"), 2), Failure);
    EXPECT_FALSE(processor.BeginSession(companyPath(), 2).isEmpty());
}

TEST_F(StandInTest, DroppingAProcessorEndsItsSessionAndClosesItsConnection)
{
    {
        StandInProcessor processor(dir.path(), journal);
        processor.OpenConnection(QStringLiteral("123"), QStringLiteral("qbQuery"));
        processor.BeginSession(QString(), 2);
    }
    EXPECT_EQ(journal->operations(),
              (QStringList{"OpenConnection", "BeginSession", "EndSession", "CloseConnection"}));

    // Even a session that refuses to end does not keep the connection open.
    const auto stubborn = std::make_shared<StandInJournal>();
    stubborn->failAt(StandInOperation::EndSession, QStringLiteral("busy"));
    {
        StandInProcessor processor(dir.path(), stubborn);
        processor.OpenConnection(QStringLiteral("123"), QStringLiteral("qbQuery"));
        processor.BeginSession(QString(), 2);
    }
    EXPECT_EQ(stubborn->operations(),
              (QStringList{"OpenConnection", "BeginSession", "EndSession", "CloseConnection"}));
}

TEST_F(StandInTest, EveryOperationCanBeMadeToFailWithADescription)
{
    const StandInOperation operations[] = {
        StandInOperation::OpenConnection, StandInOperation::BeginSession,
        StandInOperation::ProcessRequest, StandInOperation::EndSession,
        StandInOperation::CloseConnection};
    for (StandInOperation operation : operations) {
        journal = std::make_shared<StandInJournal>();
        journal->failAt(operation, QStringLiteral("planned failure"));
        try {
            exchange(buildRequest(RequestKind::Customers));
            ADD_FAILURE() << "no failure";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.description(), QStringLiteral("planned failure"));
        }
        EXPECT_FALSE(journal->operations().isEmpty());
    }
}

TEST_F(StandInTest, EveryRequestAndResponseIsLoggedWithATimestamp)
{
    const QString first = buildRequest(RequestKind::Customers);
    const QString second = buildRequest(RequestKind::Invoices, {2005, 1, 1}, {2005, 1, 31});
    const QString firstResponse = exchange(first);
    const QString secondResponse = exchange(second);
    StandInProcessor processor(dir.path());
    processor.OpenConnection(QStringLiteral("123"), QStringLiteral("qbQuery"));
    EXPECT_THROW(
        processor.ProcessRequest(processor.BeginSession(QString(), 2), QStringLiteral("<broken")),
        Failure);

    QFile log(dir.filePath(StandInProcessor::exchangeLogName));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    const QRegularExpression heading(
        QStringLiteral(
            "^---- \\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}(Z|[+-]\\d\\d:\\d\\d) "
            "(\\w+)\\n"),
        QRegularExpression::MultilineOption);
    QStringList kinds;
    QStringList bodies;
    qsizetype bodyStart = -1;
    for (auto it = heading.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (bodyStart >= 0)
            bodies << text.mid(bodyStart, match.capturedStart() - bodyStart);
        kinds << match.captured(2);
        bodyStart = match.capturedEnd();
    }
    bodies << text.mid(bodyStart);
    EXPECT_EQ(kinds,
              (QStringList{"request", "response", "request", "response", "request", "failure"}));
    ASSERT_EQ(bodies.size(), 6);
    EXPECT_EQ(bodies[0], first);
    EXPECT_EQ(bodies[1], firstResponse);
    EXPECT_EQ(bodies[2], second);
    EXPECT_EQ(bodies[3], secondResponse);
    EXPECT_EQ(bodies[4], QStringLiteral("<broken\n"));
    EXPECT_EQ(
        bodies[5],
        QStringLiteral("QuickBooks found an error when parsing the provided XML text stream.\n"));
}

TEST_F(StandInTest, AHugeResponseIsLoggedByItsOpeningOnly)
{
    const QString longName = QStringLiteral("N").repeated(400 * 1024);
    writeFile(companyPath(),
              QStringLiteral("<?xml version=\"1.0\" ?><QBXML><QBXMLMsgsRs><CustomerQueryRs>"
                             "<CustomerRet><FullName>%1</FullName></CustomerRet>"
                             "</CustomerQueryRs></QBXMLMsgsRs></QBXML>")
                  .arg(longName));
    const QString response = exchange(buildRequest(RequestKind::Customers));
    ASSERT_TRUE(response.contains(longName));
    QFile log(dir.filePath(StandInProcessor::exchangeLogName));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_LT(text.size(), 300 * 1024);
    EXPECT_TRUE(text.contains(" more bytes not logged)\n"));
    EXPECT_TRUE(text.contains("<CustomerQueryRs"));
}

namespace {

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

TEST_F(StandInTest, ACompanyFileThatIsNotWellFormedIsRefusedWithItsReasonAndByte)
{
    struct Case {
        QByteArray name;
        const char* reason;
        int byte;
    };
    const Case cases[] = {
        {"Caf\xFF", "The text is not valid UTF-8 (byte 0xFF)", 3},
        {"Caf\xC3", "The text is not valid UTF-8 (byte 0xC3)", 3},
        {"\xC0\xAF", "The text is not valid UTF-8 (byte 0xC0)", 0},
        {"\xED\xA0\x80", "The text is not valid UTF-8 (byte 0xED)", 0},
        {"\xF4\x90\x80\x80", "The text is not valid UTF-8 (byte 0xF4)", 0},
        {"\xE2\x82", "The text is not valid UTF-8 (byte 0xE2)", 0},
        {"Hardware&#0;", "The character reference to U+0000 is not allowed in XML", 8},
        {"Esc\x1B", "The character U+001B is not allowed in XML", 3},
        {"a&b", "The character & must begin a reference; the character itself is written &amp;", 1},
    };
    const QByteArray opening = "<QBXML><CustomerRet><FullName>";
    for (const Case& c : cases) {
        writeBytes(companyPath(), opening + c.name + "</FullName></CustomerRet></QBXML>");
        EXPECT_EQ(failureOf(buildRequest(RequestKind::Customers)),
                  QStringLiteral("The company file %1 is not a qbXML document: %2 at byte %3.")
                      .arg(companyPath(), QString::fromUtf8(c.reason),
                           QString::number(opening.size() + c.byte)));
    }
    writeBytes(companyPath(), "<QBXML/>\n<QBXML/>");
    EXPECT_TRUE(failureOf(buildRequest(RequestKind::Customers))
                    .contains(QStringLiteral("Only one top level element is allowed at byte 9.")));
    writeBytes(companyPath(), "<QBXML/>\ntrailing words");
    EXPECT_TRUE(failureOf(buildRequest(RequestKind::Customers))
                    .contains(QStringLiteral("Text is not allowed outside the root element")));
}

TEST_F(StandInTest, PercentSignsInTheFolderNameStayInTheMessage)
{
    QTemporaryDir percent(QDir::tempPath() + QStringLiteral("/halvane %1 %2-XXXXXX"));
    ASSERT_TRUE(percent.isValid());
    const QString path = percent.filePath(StandInProcessor::companyFileName);
    writeBytes(path, "<QBXML>&#0;</QBXML>");
    StandInProcessor processor(percent.path());
    try {
        exchange(processor, buildRequest(RequestKind::Customers));
        FAIL() << "a broken company file was read";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.description(),
                  QStringLiteral("The company file ") + path +
                      QStringLiteral(" is not a qbXML document: The character reference to U+0000 "
                                     "is not allowed in XML at byte 7."));
    }
}

TEST_F(StandInTest, ARecordWhoseDateCannotBeReadIsAnsweredAsStoredWhateverTheRange)
{
    writeFile(
        companyPath(),
        QStringLiteral(
            "<QBXML><InvoiceRet><TxnDate>2005-01-10</TxnDate><RefNumber>in</RefNumber></InvoiceRet>"
            "<InvoiceRet><TxnDate>2005-03-10</TxnDate><RefNumber>out</RefNumber></InvoiceRet>"
            "<InvoiceRet><TxnDate>2005-02-30</TxnDate><RefNumber>no such "
            "day</RefNumber></InvoiceRet>"
            "<InvoiceRet><TxnDate>yesterday</TxnDate><RefNumber>words</RefNumber></InvoiceRet>"
            "<InvoiceRet><RefNumber>undated</RefNumber></InvoiceRet></QBXML>"));
    XmlDocument response;
    answer(buildRequest(RequestKind::Invoices, {2005, 1, 1}, {2005, 1, 31}), response);
    EXPECT_EQ(childTexts(response, "InvoiceRet", "RefNumber"),
              (QStringList{"in", "no such day", "words", "undated"}));
    EXPECT_EQ(childTexts(response, "InvoiceRet", "TxnDate"),
              (QStringList{"2005-01-10", "2005-02-30", "yesterday"}));
}

TEST_F(StandInTest, WhitespaceThatIsAFieldsOnlyTextIsAnsweredAsStored)
{
    writeFile(companyPath(),
              QStringLiteral("<QBXML>\n  <ItemInventoryRet>\n    <FullName>Bolt</FullName>\n"
                             "    <SalesDesc>\t</SalesDesc>\n  </ItemInventoryRet>\n</QBXML>\n"));
    XmlDocument response;
    answer(buildRequest(RequestKind::Inventory), response);
    EXPECT_EQ(childTexts(response, "ItemInventoryRet", "SalesDesc"), QStringList{"\t"});
    EXPECT_EQ(childNames(response.elementsByTagName("ItemInventoryRet").first()),
              (QStringList{"FullName", "SalesDesc"}));
}

TEST_F(StandInTest, AnExchangeLogThatCannotBeOpenedIsReportedOnceUntilItWorksAgain)
{
    QStringList notices;
    const RequestProcessorFactory processors = standInProcessorFactory(dir.path());
    auto exchangeNoting = [&] {
        const std::unique_ptr<RequestProcessor> processor = processors();
        processor->setNoticeReceiver([&notices](const QString& text) { notices << text; });
        return exchange(*processor, buildRequest(RequestKind::Customers));
    };
    const QString logPath = dir.filePath(StandInProcessor::exchangeLogName);
    const QString expected =
        QStringLiteral("Could not write the QuickBooks exchange log %1: ").arg(logPath);

    ASSERT_TRUE(QDir().mkdir(logPath)); // a folder where the log should be
    EXPECT_TRUE(exchangeNoting().contains(QStringLiteral("<CustomerRet>")));
    EXPECT_TRUE(exchangeNoting().contains(QStringLiteral("<CustomerRet>")));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith(expected)) << notices[0].toStdString();
    EXPECT_TRUE(notices[0].endsWith(QStringLiteral(". Going on without it.")));

    ASSERT_TRUE(QDir().rmdir(logPath));
    exchangeNoting();
    EXPECT_EQ(notices.size(), 1);
    EXPECT_TRUE(QFileInfo(logPath).size() > 0);

    ASSERT_TRUE(QFile::remove(logPath));
    ASSERT_TRUE(QDir().mkdir(logPath));
    exchangeNoting();
    EXPECT_EQ(notices.size(), 2);
}

TEST_F(StandInTest, AnExchangeLogCutShortByAFullDiskIsReportedAndTheAnswerStillComes)
{
    QStringList notices;
    StandInProcessor processor(dir.path());
    processor.setNoticeReceiver([&notices](const QString& text) { notices << text; });
    QString response;
    {
        const FileSizeLimit nearlyFull(64);
        response = exchange(processor, buildRequest(RequestKind::Customers));
    }
    EXPECT_TRUE(response.contains(QStringLiteral("<CustomerRet>")));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(
        notices[0].startsWith(QStringLiteral("Could not write the QuickBooks exchange log ")))
        << notices[0].toStdString();
    EXPECT_LE(QFileInfo(dir.filePath(StandInProcessor::exchangeLogName)).size(), 64);
}

TEST_F(StandInTest, TheCompanyIsReadAgainOnlyWhenItsSizeOrModificationTimeChanged)
{
    const RequestProcessorFactory processors = standInProcessorFactory(dir.path(), journal);
    // The customers answered, or the failure.
    const auto customers = [&]() -> QStringList {
        const std::unique_ptr<RequestProcessor> processor = processors();
        try {
            XmlDocument response;
            EXPECT_TRUE(
                response.loadXml(exchange(*processor, buildRequest(RequestKind::Customers))));
            return childTexts(response, "CustomerRet", "FullName");
        } catch (const Failure& failure) {
            return {failure.description()};
        }
    };
    const auto writeCompany = [&](const QString& records, const QDateTime& modified) {
        writeFile(companyPath(), QStringLiteral("<QBXML>%1</QBXML>").arg(records));
        QFile file(companyPath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    };
    const QDateTime modified = QDateTime::currentDateTime().addSecs(-60);

    // On one line a record is parsed again when answered; laid out as printed
    // it is copied as stored.
    for (const char* lineEnd : {"", "\n"}) {
        const auto customer = [lineEnd](const char* before, const char* name) {
            return QStringLiteral("%1<CustomerRet>%3<FullName>%2</FullName>%3</CustomerRet>")
                .arg(QLatin1StringView(before), QLatin1StringView(name),
                     QLatin1StringView(lineEnd));
        };
        writeCompany(customer("", "Aaron"), modified);
        EXPECT_EQ(customers(), QStringList{QStringLiteral("Aaron")});
        // Same size and time: the file is taken as unchanged, and the record
        // looked for where it stood, four bytes before where it stands now.
        writeCompany(customer("<X/>", "A"), modified);
        EXPECT_EQ(
            customers(),
            QStringList{QStringLiteral("The company file %1 changed while it was read. Try again.")
                            .arg(companyPath())});
        EXPECT_EQ(customers(), QStringList{QStringLiteral("A")});
        writeCompany(customer("", "Abbey"), modified.addSecs(1));
        EXPECT_EQ(customers(), QStringList{QStringLiteral("Abbey")});
        writeCompany(customer("", "Bartholomew"), modified.addSecs(1));
        EXPECT_EQ(customers(), QStringList{QStringLiteral("Bartholomew")});
    }
}

// An invoice moved to another day and saved at once may leave the file its
// size and, on a file system with a coarse clock, its modification time: a
// time that recent does not tell the file unchanged, nor its records' dates.
TEST_F(StandInTest, ACompanyChangedWithinItsModificationTimesTickIsReadAgain)
{
    const RequestProcessorFactory processors = standInProcessorFactory(dir.path(), journal);
    const auto invoicesOfTheLastDay = [&] {
        const std::unique_ptr<RequestProcessor> processor = processors();
        XmlDocument response;
        EXPECT_TRUE(response.loadXml(exchange(
            *processor, buildRequest(RequestKind::Invoices, {2005, 1, 31}, {2005, 1, 31}))));
        return childTexts(response, "InvoiceRet", "RefNumber");
    };
    EXPECT_EQ(invoicesOfTheLastDay(), QStringList{QStringLiteral("1003")});
    const QDateTime modified = QFileInfo(companyPath()).lastModified();
    QString moved = sampleCompany;
    moved.replace(QStringLiteral("<TxnDate>2005-01-31</TxnDate>"),
                  QStringLiteral("<TxnDate>2005-01-30</TxnDate>"));
    writeFile(companyPath(), moved);
    QFile file(companyPath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    EXPECT_EQ(invoicesOfTheLastDay(), QStringList());
}

TEST_F(StandInTest, ACompanyReadAtOnceOrARecordAtATimeAnswersAlike)
{
    // Laid out one element a line, as a response prints them, most records are
    // copied as stored rather than printed; answers must not tell either.
    const QString asPrinted =
        QString(sampleCompany).replace(QStringLiteral("><"), QStringLiteral(">\n<"));
    const QString requests[] = {
        buildRequest(RequestKind::Invoices, QDate(2005, 1, 1), QDate(2005, 1, 31)),
        buildRequest(RequestKind::CreditMemos), buildRequest(RequestKind::Inventory),
        buildRequest(RequestKind::Customers)};
    for (const QString& company : {QString(sampleCompany), asPrinted}) {
        // A DOCTYPE leaves the company to be held whole.
        const QString whole = QString(company).replace(QStringLiteral("<QBXML>"),
                                                       QStringLiteral("<!DOCTYPE QBXML>\n<QBXML>"));
        for (const QString& request : requests) {
            writeFile(companyPath(), whole);
            const QString answeredWhole = exchange(request);
            writeFile(companyPath(), company);
            EXPECT_EQ(exchange(request), answeredWhole) << request.toStdString();
        }
    }
}

TEST_F(StandInTest, OnlyRecordsLaidOutAsAResponsePrintsThemAreCopiedAsStored)
{
    const QByteArray asPrinted = "<CustomerRet>\n<FullName>Aaron</FullName>\n</CustomerRet>";
    const QByteArray oneLine = "<CustomerRet><FullName>Abbey</FullName></CustomerRet>";
    writeFile(companyPath(), QString::fromUtf8("<QBXML>\n" + asPrinted + '\n' + oneLine +
                                               "\n<CustomerRet />\n</QBXML>"));
    StandInCompany company(companyPath());
    company.refresh();
    QList<QByteArray> copied;
    for (std::size_t handle : company.select("CustomerRet", {}))
        copied << company.storedPrint(handle).toByteArray();
    EXPECT_EQ(copied, (QList<QByteArray>{asPrinted, QByteArray(), "<CustomerRet />"}));
}

namespace {

// A company edited in QuickBooks: 1001 modified on 10 January, 1003 moved to
// March and modified on 12 January, and two transactions deleted since.
const QString editedCompany = QStringLiteral(R"(<?xml version="1.0" ?>
<QBXML>
<QBXMLMsgsRs>
<InvoiceQueryRs requestID="" statusCode="0" statusSeverity="Info" statusMessage="Status OK">
<InvoiceRet><TxnID>9-1</TxnID><TimeModified>2005-01-10T09:30:00</TimeModified><EditSequence>2</EditSequence><TxnDate>2005-01-01</TxnDate><RefNumber>1001</RefNumber><InvoiceLineRet><TxnLineID>10-1</TxnLineID><Quantity>2</Quantity></InvoiceLineRet></InvoiceRet>
<InvoiceRet><TxnID>13-1</TxnID><TimeModified>2005-01-01T08:00:00</TimeModified><EditSequence>1</EditSequence><TxnDate>2005-01-02</TxnDate><RefNumber>1002</RefNumber></InvoiceRet>
<InvoiceRet><TxnID>14-1</TxnID><TimeModified>2005-01-12T17:00:00</TimeModified><EditSequence>3</EditSequence><TxnDate>2005-03-01</TxnDate><RefNumber>1003</RefNumber></InvoiceRet>
</InvoiceQueryRs>
<CreditMemoQueryRs requestID="" statusCode="0" statusSeverity="Info" statusMessage="Status OK">
<CreditMemoRet><TxnID>15-1</TxnID><TimeModified>2005-01-11T12:00:00</TimeModified><TxnDate>2005-01-15</TxnDate><RefNumber>C1</RefNumber></CreditMemoRet>
</CreditMemoQueryRs>
<TxnDeletedQueryRs requestID="" statusCode="0" statusSeverity="Info" statusMessage="Status OK">
<TxnDeletedRet><TxnDelType>Invoice</TxnDelType><TxnID>20-1</TxnID><TimeDeleted>2005-01-13T10:00:00</TimeDeleted><RefNumber>1004</RefNumber></TxnDeletedRet>
<TxnDeletedRet><TxnDelType>CreditMemo</TxnDelType><TxnID>21-1</TxnID><TimeDeleted>2005-01-14T10:00:00</TimeDeleted><RefNumber>C2</RefNumber></TxnDeletedRet>
<TxnDeletedRet><TxnDelType>Check</TxnDelType><TxnID>22-1</TxnID><TimeDeleted>2005-01-14T11:00:00</TimeDeleted></TxnDeletedRet>
</TxnDeletedQueryRs>
</QBXMLMsgsRs>
</QBXML>
)");

// The company held whole (a DOCTYPE stops the index) answers as the indexed one.
const QString editedCompanies[] = {
    editedCompany,
    QString(editedCompany)
        .replace(QStringLiteral("<QBXML>"), QStringLiteral("<!DOCTYPE QBXML>\n<QBXML>"))};

QString statusOf(const XmlDocument& response, const char* name)
{
    const QList<XmlNode> answers = response.elementsByTagName(name);
    return answers.isEmpty() ? QString() : answers.constFirst().attribute("statusCode");
}

} // namespace

TEST_F(StandInTest, TransactionsAskedForByTxnIdAreAnsweredWhateverTheirDates)
{
    struct Case {
        RequestKind kind;
        QStringList txnIds;
        const char* response;
        const char* record;
        QStringList refs;
        QString status;
    };
    const Case cases[] = {
        {RequestKind::Invoices,
         {"14-1", "9-1"},
         "InvoiceQueryRs",
         "InvoiceRet",
         {"1001", "1003"},
         "0"},
        {RequestKind::Invoices, {"9-1", "20-1"}, "InvoiceQueryRs", "InvoiceRet", {"1001"}, "500"},
        {RequestKind::Invoices, {"15-1"}, "InvoiceQueryRs", "InvoiceRet", {}, "500"},
        {RequestKind::CreditMemos, {"15-1"}, "CreditMemoQueryRs", "CreditMemoRet", {"C1"}, "0"},
    };
    for (const QString& company : editedCompanies) {
        writeFile(companyPath(), company);
        for (const Case& c : cases) {
            XmlDocument response;
            answer(buildTransactionsByIdRequest(c.kind, c.txnIds), response);
            EXPECT_EQ(childTexts(response, c.record, "RefNumber"), c.refs)
                << c.txnIds.join(' ').toStdString();
            EXPECT_EQ(statusOf(response, c.response), c.status) << c.txnIds.join(' ').toStdString();
        }
    }
    XmlDocument unknown;
    answer(buildTransactionsByIdRequest(RequestKind::Invoices, {QStringLiteral("20-1")}), unknown);
    EXPECT_TRUE(unknown.elementsByTagName("InvoiceQueryRs")
                    .constFirst()
                    .attribute("statusMessage")
                    .contains(QStringLiteral("(\"20-1\")")));
}

TEST_F(StandInTest, TransactionsAreSelectedByWhenTheyWereLastModified)
{
    struct Case {
        QDateTime from;
        QDateTime to;
        QStringList invoices;
        QStringList creditMemos;
    };
    const QTime midnight(0, 0);
    const Case cases[] = {
        {QDateTime({2005, 1, 10}, midnight),
         QDateTime({2005, 1, 31}, midnight),
         {"1001", "1003"},
         {"C1"}},
        {QDateTime({2005, 1, 10}, QTime(9, 30)),
         QDateTime({2005, 1, 12}, QTime(16, 59)),
         {"1001"},
         {"C1"}},
        {QDateTime({2005, 1, 1}, midnight), QDateTime({2005, 1, 9}, midnight), {"1002"}, {}},
        {QDateTime({2005, 2, 1}, midnight), QDateTime({2005, 2, 28}, midnight), {}, {}},
    };
    for (const QString& company : editedCompanies) {
        writeFile(companyPath(), company);
        for (const Case& c : cases) {
            XmlDocument invoices;
            answer(buildModifiedTransactionsRequest(RequestKind::Invoices, c.from, c.to), invoices);
            EXPECT_EQ(childTexts(invoices, "InvoiceRet", "RefNumber"), c.invoices)
                << c.from.toString(Qt::ISODate).toStdString();
            XmlDocument creditMemos;
            answer(buildModifiedTransactionsRequest(RequestKind::CreditMemos, c.from, c.to),
                   creditMemos);
            EXPECT_EQ(childTexts(creditMemos, "CreditMemoRet", "RefNumber"), c.creditMemos)
                << c.from.toString(Qt::ISODate).toStdString();
        }
    }
}

TEST_F(StandInTest, DeletedInvoicesAndCreditMemosAreListedByTheirTypes)
{
    for (const QString& company : editedCompanies) {
        writeFile(companyPath(), company);
        XmlDocument response;
        answer(buildDeletedTransactionsRequest(), response);
        EXPECT_EQ(childTexts(response, "TxnDeletedRet", "TxnID"), (QStringList{"20-1", "21-1"}));
        EXPECT_EQ(statusOf(response, "TxnDeletedQueryRs"), QStringLiteral("0"));
    }
    writeFile(companyPath(), sampleCompany);
    XmlDocument none;
    answer(buildDeletedTransactionsRequest(), none);
    EXPECT_EQ(statusOf(none, "TxnDeletedQueryRs"), QStringLiteral("1"));
    XmlDocument untyped;
    answer(qbxmlRequest(QStringLiteral("<TxnDeletedQueryRq requestID=\"\"/>")), untyped);
    EXPECT_EQ(statusOf(untyped, "TxnDeletedQueryRs"), QStringLiteral("3120"));
}

#include "ResponseText.h"
#include "StagingFixture.h"
#include "import/QueryCommands.h"
#include "import/ResponseReaders.h"
#include "standin/StandInProcessor.h"

using namespace halvane;
using namespace halvane::testing;

namespace {

const QString field = QStringLiteral("FIELD"); // where a case puts its text

// The sales readers as at the program's start, with nothing carried over.
template <SalesResponseReader readSales>
bool readFromStart(CommandContext& ctx, const QByteArray& response)
{
    LineValues line;
    return readSales(ctx, response, line);
}

struct Reader {
    const char* name;
    ListResponseReader read;
    QString responseElement;
    QString record; // holds field
};

const Reader readers[] = {
    {"invoices", readFromStart<readInvoiceResponse>, QStringLiteral("InvoiceQueryRs"),
     invoice("2005-01-10", "1001", "Brook Farm", invoiceLine("Bolt", field, "2"))},
    {"credit memos", readFromStart<readCreditMemoResponse>, QStringLiteral("CreditMemoQueryRs"),
     salesRecord("CreditMemoRet", "2005-01-10", "C1", "Brook Farm",
                 salesLine("CreditMemoLineRet", "Bolt", field, "2"))},
    {"customers", readCustomerResponse, QStringLiteral("CustomerQueryRs"),
     QStringLiteral("<CustomerRet><FullName>FIELD</FullName></CustomerRet>")},
    {"inventory", readInventoryResponse, QStringLiteral("ItemInventoryQueryRs"),
     QStringLiteral("<ItemInventoryRet><FullName>Bolt</FullName><SalesDesc>FIELD</SalesDesc>"
                    "<QuantityOnHand>3</QuantityOnHand></ItemInventoryRet>")},
};

class HostileResponseTest : public StagingFixture {
protected:
    // Reads the response with a fresh operator; the boxes it showed.
    QList<Box> read(const Reader& reader, const QString& response)
    {
        ScriptedOperator fresh;
        CommandContext context{session, fresh, *staging, {}};
        reader.read(context, response.toUtf8());
        return fresh.boxes();
    }

    int stagedRows()
    {
        return count(QStringLiteral("Brimwell")) + count(QStringLiteral("QB_Customers")) +
               count(QStringLiteral("QB_Inventory"));
    }
};

} // namespace

TEST_F(HostileResponseTest, EveryReaderStagesTheRecordWhenItsTextIsWellFormed)
{
    for (const Reader& reader : readers) {
        const QString record =
            QString(reader.record).replace(field, QStringLiteral("Bolt &amp; nut"));
        EXPECT_TRUE(read(reader, qbxmlResponse(reader.responseElement, record)).isEmpty())
            << reader.name;
        EXPECT_EQ(stagedRows(), 1) << reader.name;
        exec("delete from Brimwell");
        exec("delete from QB_Customers");
        exec("delete from QB_Inventory");
    }
}

TEST_F(HostileResponseTest, AResponseThatIsNotWellFormedIsRefusedWithItsReasonAndNothingIsStaged)
{
    struct Case {
        QString text;   // put in the record's field
        QString after;  // after the whole response
        QString status; // the response element's status attributes
        const char* reason;
    };
    const Case cases[] = {
        {"10&#0;01", {}, statusOk, "The character reference to U+0000 is not allowed in XML"},
        {"Hardware&#x0;:Bolt",
         {},
         statusOk,
         "The character reference to U+0000 is not allowed in XML"},
        {"Bell&#7;", {}, statusOk, "The character reference to U+0007 is not allowed in XML"},
        {QStringLiteral("Start\u0001"), {}, statusOk, "The character U+0001 is not allowed in XML"},
        {QStringLiteral("Esc\u001b[2J"),
         {},
         statusOk,
         "The character U+001B is not allowed in XML"},
        {QStringLiteral("Del\u007f"), {}, statusOk, "The character U+007F is not allowed in XML"},
        {"&#127;", {}, statusOk, "The character reference to U+007F is not allowed in XML"},
        {"Caf&eacute;", {}, statusOk, "Reference to undefined entity 'eacute'"},
        {"Smith & Sons",
         {},
         statusOk,
         "The character & must begin a reference; the character itself is written &amp;"},
        {"Bolt", "<InvoiceRet/>", statusOk, "Only one top level element is allowed"},
        {"Bolt", "trailing text", statusOk, "Text is not allowed outside the root element"},
        {"Bolt",
         {},
         statusOk + QStringLiteral(" statusCode=\"3100\""),
         "The attribute statusCode appears twice in the element "},
        {"Bolt",
         {},
         QStringLiteral("statusCode=\"0\" statusSeverity=\"Info\" statusMessage=\"<\""),
         "The character < is not allowed in an attribute value"},
    };
    const QString prefix = QStringLiteral("loadXML failed, reason: ");
    for (const Reader& reader : readers) {
        for (const Case& c : cases) {
            const QString record = QString(reader.record).replace(field, c.text);
            const QList<Box> boxes =
                read(reader, qbxmlResponse(reader.responseElement, record, c.status) + c.after);
            ASSERT_EQ(boxes.size(), 1) << reader.name << ": " << c.reason;
            EXPECT_TRUE(boxes[0].text.startsWith(prefix + QString::fromUtf8(c.reason)))
                << reader.name << ": " << boxes[0].text.toStdString();
            EXPECT_TRUE(boxes[0].text.contains(QStringLiteral(" (line "))) << c.reason;
            EXPECT_EQ(boxes[0].title, QStringLiteral("Error"));
            EXPECT_EQ(boxes[0].icon, MessageIcon::Exclamation);
            EXPECT_EQ(stagedRows(), 0) << reader.name << ": " << c.reason;
        }
    }
}

TEST_F(HostileResponseTest, AHostileCompanyFileReachesNoReader)
{
    struct Case {
        QByteArray refNumber;
        QByteArray after; // after the company's root element
    };
    const Case cases[] = {{"10\xFF", {}}, {"10&#0;01", {}}, {"1001", "<InvoiceRet/>"}};
    session.fromDate = QDate(2005, 1, 1);
    session.toDate = QDate(2005, 1, 31);
    ctx->newRequestProcessor = standInProcessorFactory(dir.path());
    for (const Case& c : cases) {
        QFile file(path(StandInProcessor::companyFileName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("<QBXML><InvoiceRet><TxnDate>2005-01-10</TxnDate><RefNumber>" + c.refNumber +
                   "</RefNumber><InvoiceLineRet><Quantity>1</Quantity></InvoiceLineRet>"
                   "</InvoiceRet></QBXML>" +
                   c.after);
        file.close();
        op = ScriptedOperator();
        runQuery(*ctx);
        ASSERT_EQ(op.boxes().size(), 1) << c.refNumber.constData();
        EXPECT_TRUE(op.boxes()[0].text.startsWith(QStringLiteral("The company file ")))
            << op.boxes()[0].text.toStdString();
        EXPECT_EQ(op.boxes()[0].title, QStringLiteral("Error"));
        EXPECT_EQ(stagedRows(), 0);
    }
}

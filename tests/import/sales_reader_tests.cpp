#include "ResponseText.h"
#include "StagingFixture.h"
#include "import/ResponseReaders.h"

using namespace halvane;
using namespace halvane::testing;

namespace {
const QString staged = QStringLiteral(
    "select Invoice_Date, Invoice_Ref, C_Name, Item_Description, Quantity, C_Number, Item_Number, "
    "Price, Description_Ref, Full_Name, Item_Name from Brimwell order by id");
const QString errorTitle = QStringLiteral("Error");
const QString none; // an absent element
} // namespace

class SalesReaderTest : public StagingFixture {
protected:
    bool readInvoices(const QString& invoices, const QString& status = statusOk)
    {
        return readInvoiceResponse(*ctx, invoiceResponse(invoices, status).toUtf8(), line);
    }

    LineValues line;
};

TEST_F(SalesReaderTest, StagesEveryLineWithItsInvoiceValues)
{
    EXPECT_TRUE(
        readInvoices(invoice("2026-12-14", "1001", "Corner's Deli",
                             invoiceLine("Hardware:Tools:Hammer", "Claw hammer", "2", "12.50") +
                                 invoiceLine("Paint", "White paint", "1.5", "20")) +
                     invoice("2026-12-15", "INV-7", "Smith & Sons",
                             invoiceLine("Nails", "Box of nails", "-3", "-1.25"))));
    EXPECT_EQ(rows(staged),
              (QList<QStringList>{
                  {"2026-12-14", "1001", "Corner's Deli", "Claw hammer", "2", "0", "0", "12.5",
                   "Claw hammer", "Hardware:Tools:Hammer", "Hardware:Tools:Hammer"},
                  {"2026-12-14", "1001", "Corner's Deli", "White paint", "1.5", "0", "0", "20",
                   "White paint", "Paint", "Paint"},
                  {"2026-12-15", "INV-7", "Smith & Sons", "Box of nails", "-3", "0", "0", "-1.25",
                   "Box of nails", "Nails", "Nails"},
              }));
    EXPECT_EQ(session.lineCount, 3);
    EXPECT_TRUE(op.boxes().isEmpty());
    EXPECT_EQ(op.statuses(), (QStringList{"1001 Date: 12/14/2026  Item: Claw hammer  Qty: 2",
                                          "1001 Date: 12/14/2026  Item: White paint  Qty: 1.5",
                                          "INV-7 Date: 12/15/2026  Item: Box of nails  Qty: -3"}));
}

TEST_F(SalesReaderTest, StatusSeveritiesAndUnreadableResponses)
{
    const QString oneLine = invoice("2026-12-14", "1", "A", invoiceLine("X", "d", "1"));
    struct Case {
        const char* name;
        QString response;
        bool result;
        QList<Box> boxes;
        int rows;
    };
    const Case cases[] = {
        {"nothing matched",
         invoiceResponse(
             {},
             R"(statusCode="1" statusSeverity="Info" statusMessage="A query request did not find a matching object in QuickBooks")"),
         true,
         {},
         0},
        {"warning as QuickBooks writes it",
         invoiceResponse(
             oneLine,
             R"(statusCode="530" statusSeverity="Warn" statusMessage="Some data was left out")"),
         true,
         {{Box::Inform, "Some data was left out", "Warning from QuickBooks",
           MessageIcon::Exclamation}},
         1},
        {"warning written out",
         invoiceResponse(
             oneLine,
             R"(statusCode="530" statusSeverity="Warning" statusMessage="Some data was left out")"),
         true,
         {{Box::Inform, "Some data was left out", "Warning from QuickBooks",
           MessageIcon::Exclamation}},
         1},
        {"error",
         invoiceResponse(
             oneLine,
             R"(statusCode="3100" statusSeverity="Error" statusMessage="The name is in use")"),
         false,
         {{Box::Inform, "The name is in use", "Error from QuickBooks", MessageIcon::Exclamation}},
         0},
        {"missing status attribute",
         invoiceResponse(oneLine, R"(statusCode="0" statusSeverity="Info")"),
         false,
         {{Box::Inform, "The attribute statusMessage is missing from InvoiceQueryRs.", errorTitle,
           MessageIcon::Exclamation}},
         0},
        {"no response element", QStringLiteral("<QBXML><QBXMLMsgsRs/></QBXML>"), true, {}, 0},
    };
    for (const Case& c : cases) {
        ScriptedOperator fresh;
        CommandContext context{session, fresh, *staging, {}};
        EXPECT_EQ(readInvoiceResponse(context, c.response.toUtf8(), line), c.result) << c.name;
        EXPECT_EQ(fresh.boxes(), c.boxes) << c.name;
        EXPECT_EQ(count("Brimwell"), c.rows) << c.name;
        exec("delete from Brimwell");
    }
}

TEST_F(SalesReaderTest, MalformedResponsesGiveTheParserReason)
{
    for (const QString& text :
         {QString(), QStringLiteral("<QBXML><InvoiceQueryRs>"), QStringLiteral("not xml")}) {
        ScriptedOperator fresh;
        CommandContext context{session, fresh, *staging, {}};
        EXPECT_FALSE(readInvoiceResponse(context, text.toUtf8(), line));
        ASSERT_EQ(fresh.boxes().size(), 1);
        EXPECT_TRUE(fresh.boxes()[0].text.startsWith("loadXML failed, reason: "))
            << fresh.boxes()[0].text.toStdString();
        EXPECT_GT(fresh.boxes()[0].text.size(), QStringLiteral("loadXML failed, reason: ").size());
        EXPECT_EQ(fresh.boxes()[0].title, errorTitle);
        EXPECT_EQ(fresh.boxes()[0].icon, MessageIcon::Exclamation);
    }
}

TEST_F(SalesReaderTest, BadNumbersStopTheReadingAndKeepEarlierRows)
{
    for (const char* rate : {"abc", "1e400", "NaN", "1,5"}) {
        exec("delete from Brimwell");
        op = ScriptedOperator();
        EXPECT_FALSE(readInvoices(invoice("2026-12-14", "1", "A",
                                          invoiceLine("X", "first", "1") +
                                              invoiceLine("Y", "bad", "1", rate) +
                                              invoiceLine("Z", "never read", "1"))))
            << rate;
        EXPECT_EQ(rows("select Item_Description from Brimwell"), (QList<QStringList>{{"first"}}))
            << rate;
        ASSERT_EQ(op.boxes().size(), 1);
        EXPECT_EQ(op.boxes()[0].title, errorTitle);
        EXPECT_TRUE(op.boxes()[0].text.contains(QString::fromLatin1(rate)))
            << op.boxes()[0].text.toStdString();
    }
}

TEST_F(SalesReaderTest, MissingChildrenAndLineGroups)
{
    const QString group =
        QStringLiteral(
            "<InvoiceLineGroupRet><ItemGroupRef><FullName>Kit</FullName></ItemGroupRef>") +
        invoiceLine("InGroup", "inside a group", "4") + QStringLiteral("</InvoiceLineGroupRet>");
    EXPECT_TRUE(readInvoices(invoice("2026-12-14", "1", "A",
                                     invoiceLine("X", "no quantity", none) +
                                         invoiceLine(none, "no item", "1") +
                                         invoiceLine("W", none, "2") + group)));
    EXPECT_EQ(rows("select Item_Description, Description_Ref, Full_Name, Item_Name, Quantity from "
                   "Brimwell order by id"),
              (QList<QStringList>{{"no item", "no item", "", "", "1"}, {"", "", "W", "W", "2"}}));
    EXPECT_EQ(op.statuses().first(),
              QStringLiteral("1 Date: 12/14/2026  Item: no quantity  Qty: 0"));
    EXPECT_EQ(session.lineCount, 2);
}

TEST_F(SalesReaderTest, LongNamesAreCutAndWarnedAboutWhenAsked)
{
    const QString thirty = QStringLiteral("C").repeated(30);
    const QString thirtyOne = QStringLiteral("D").repeated(31);
    const QString descThirtyOne =
        QStringLiteral(" ") + QStringLiteral("E").repeated(31) + QStringLiteral(" ");
    const QString records =
        invoice("2026-12-14", QStringLiteral("R").repeated(60), thirty,
                invoiceLine("X", "ok", "1")) +
        invoice("2026-12-14", "2", thirtyOne, invoiceLine("X", descThirtyOne, "1"));
    for (bool warnings : {true, false}) {
        exec("delete from Brimwell");
        op = ScriptedOperator();
        session.settings.WARNING_CUSTOMER = warnings;
        session.settings.WARNING_ITEM = warnings;
        EXPECT_TRUE(readInvoices(records));
        EXPECT_EQ(rows("select Invoice_Ref, C_Name, Item_Description, Description_Ref from "
                       "Brimwell order by id"),
                  (QList<QStringList>{{QString("R").repeated(50), thirty, "ok", "ok"},
                                      {"2", thirtyOne.left(30), QString("E").repeated(30),
                                       QString("E").repeated(31)}}));
        const QList<Box> expected =
            warnings
                ? QList<Box>{{Box::Inform, "Warning: Customer name > 30 characters: " + thirtyOne,
                              "Customer Name Too Long"},
                             {Box::Inform,
                              "Warning: Item Description > 30 characters: " + descThirtyOne,
                              "Item Description Too Long"}}
                : QList<Box>{};
        EXPECT_EQ(op.boxes(), expected);
    }
}

TEST_F(SalesReaderTest, CutsNeverSplitACharacter)
{
    // The emoji is the 30th character but spans UTF-16 units 30 and 31, so a cut
    // by code units would split it.
    const QString kept =
        QStringLiteral("Caf\u00e9 ").repeated(5) + QStringLiteral("Deli\U0001F600");
    session.settings.WARNING_CUSTOMER = false;
    EXPECT_TRUE(readInvoices(
        invoice("2026-12-14", "1", kept + QStringLiteral("x"), invoiceLine("X", "d", "1"))));
    EXPECT_EQ(rows("select C_Name from Brimwell"), (QList<QStringList>{{kept}}));
}

TEST_F(SalesReaderTest, DateCarriesOverToARecordWithoutOne)
{
    EXPECT_TRUE(readInvoices(invoice("2026-12-01", "1", "A", invoiceLine("X", "a", "1")) +
                             invoice(none, "2", "B", invoiceLine("X", "b", "1"))));
    EXPECT_EQ(rows("select Invoice_Date, Invoice_Ref from Brimwell order by id"),
              (QList<QStringList>{{"2026-12-01", "1"}, {"2026-12-01", "2"}}));
    EXPECT_FALSE(readInvoices(invoice("12/01/2026", "3", "C", invoiceLine("X", "c", "1"))));
    EXPECT_EQ(op.boxes().last().title, errorTitle);
}

TEST_F(SalesReaderTest, SelectedItemsAndGroupSelection)
{
    struct Case {
        const char* name;
        bool selectItems;
        const char* selectCharacter;
        const char* group;
        qint32 levels;
        QList<QStringList> staged; // Item_Description, Description_Ref, Item_Name
    };
    const QString lines = invoiceLine("Hardware:Tools:Hammer", "Hammer*", "1") +
                          invoiceLine("HARDWARE:Nails", "Nails", "1") +
                          invoiceLine("Paint:White", "*", "1") +
                          invoiceLine("Hardware", "Saw *", "1") +
                          invoiceLine("Tools:Long", QStringLiteral("L").repeated(30) + "*", "1") +
                          invoiceLine("Zero", "Zero*", "0");
    const Case cases[] = {
        {"no selection",
         false,
         "*",
         "",
         0,
         {{"Hammer*", "Hammer*", "Hardware:Tools:Hammer"},
          {"Nails", "Nails", "HARDWARE:Nails"},
          {"*", "*", "Paint:White"},
          {"Saw *", "Saw *", "Hardware"},
          {QString("L").repeated(30), QString("L").repeated(30) + "*", "Tools:Long"}}},
        {"selected items",
         true,
         "*",
         "",
         0,
         {{"Hammer", "Hammer*", "Hardware:Tools:Hammer"},
          {"*", "*", "Paint:White"},
          {"Saw ", "Saw *", "Hardware"}}},
        {"empty select character", true, "", "", 0, {}},
        {"group in lower case",
         false,
         "*",
         "hardware",
         1,
         {{"Hammer*", "Hammer*", "Hammer"},
          {"Nails", "Nails", "Nails"},
          {"Saw *", "Saw *", "Hardware"}}},
        {"group with levels 0", false, "*", "Hardware", 0, {}},
        {"blank group is none",
         false,
         "*",
         "   ",
         1,
         {{"Hammer*", "Hammer*", "Hardware:Tools:Hammer"},
          {"Nails", "Nails", "HARDWARE:Nails"},
          {"*", "*", "Paint:White"},
          {"Saw *", "Saw *", "Hardware"},
          {QString("L").repeated(30), QString("L").repeated(30) + "*", "Tools:Long"}}},
    };
    for (const Case& c : cases) {
        exec("delete from Brimwell");
        session.lineCount = 0;
        session.settings.SELECT_ITEMS = c.selectItems;
        session.settings.SELECT_CHARACTER = QString::fromLatin1(c.selectCharacter);
        session.settings.GROUP_SELECT = QString::fromLatin1(c.group);
        session.settings.GROUP_LEVELS = c.levels;
        session.settings.WARNING_ITEM = false;
        EXPECT_TRUE(readInvoices(invoice("2026-12-14", "1", "A", lines))) << c.name;
        EXPECT_EQ(
            rows("select Item_Description, Description_Ref, Item_Name from Brimwell order by id"),
            c.staged)
            << c.name;
        EXPECT_EQ(session.lineCount, c.staged.size()) << c.name;
    }
}

TEST_F(SalesReaderTest, EmptyDescriptionPassesAnEmptySelectCharacter)
{
    session.settings.SELECT_ITEMS = true;
    session.settings.SELECT_CHARACTER = QString();
    EXPECT_TRUE(readInvoices(
        invoice("2026-12-14", "1", "A", invoiceLine("X", "d", "1") + invoiceLine("Y", none, "1"))));
    EXPECT_EQ(rows("select Full_Name from Brimwell"), (QList<QStringList>{{"Y"}}));
}

TEST_F(SalesReaderTest, CreditMemosAreNegated)
{
    const QString response =
        qbxmlResponse("CreditMemoQueryRs",
                      salesRecord("CreditMemoRet", "2026-12-15", "CM-1", "A",
                                  salesLine("CreditMemoLineRet", "X", "returned", "2", "10") +
                                      salesLine("CreditMemoLineRet", "Y", "zero", "0") +
                                      salesLine("CreditMemoLineRet", "Z", "negative", "-3", "-4")) +
                          salesRecord("InvoiceRet", "2026-12-15", "ignored", "A",
                                      invoiceLine("X", "not a credit memo", "1")));
    EXPECT_TRUE(readCreditMemoResponse(*ctx, response.toUtf8(), line));
    EXPECT_EQ(rows("select Item_Description, Quantity, Price from Brimwell order by id"),
              (QList<QStringList>{{"returned", "-2", "10"}, {"negative", "3", "-4"}}));
    EXPECT_EQ(op.statuses(), (QStringList{"CM-1 Date: 12/15/2026  Item: returned  Qty: -2",
                                          "CM-1 Date: 12/15/2026  Item: zero  Qty: 0",
                                          "CM-1 Date: 12/15/2026  Item: negative  Qty: 3"}));
}

TEST_F(SalesReaderTest, RefusedRowIsNotCountedAndEarlierRowsStay)
{
    exec("create trigger refuse before insert on Brimwell when new.Item_Description = 'refused' "
         "begin select raise(abort, 'row refused by the database'); end");
    EXPECT_FALSE(
        readInvoices(invoice("2026-12-14", "1", "A",
                             invoiceLine("X", "kept", "1") + invoiceLine("X", "refused", "1") +
                                 invoiceLine("X", "never read", "1"))));
    EXPECT_EQ(rows("select Item_Description from Brimwell"), (QList<QStringList>{{"kept"}}));
    EXPECT_EQ(session.lineCount, 1);
    ASSERT_EQ(op.boxes().size(), 1);
    EXPECT_EQ(op.boxes()[0], (Box{Box::Inform, "row refused by the database", errorTitle,
                                  MessageIcon::Exclamation}));
}

TEST_F(SalesReaderTest, SqlMetacharactersAreStoredLiterally)
{
    const QString nasty = QStringLiteral("Robert'); DROP TABLE Brimwell;--");
    EXPECT_TRUE(readInvoices(
        invoice("2026-12-14", "1", nasty.left(30), invoiceLine(nasty, "a ' \" ; --", "1"))));
    EXPECT_EQ(rows("select C_Name, Item_Description, Full_Name from Brimwell"),
              (QList<QStringList>{{nasty.left(30), "a ' \" ; --", nasty}}));
}

TEST_F(SalesReaderTest, ADescriptionOfWhitespaceOnlyIsStagedAsText)
{
    EXPECT_TRUE(readInvoices(invoice("2026-12-14", "1", "A",
                                     invoiceLine("X", "\t", "1") + invoiceLine("Y", " \t ", "1") +
                                         invoiceLine("Z", "\r\n", "1"))));
    EXPECT_EQ(rows("select Item_Description, Description_Ref from Brimwell order by id"),
              (QList<QStringList>{{"\t", "\t"}, {"\t", "\t"}, {"\n", "\n"}}));
}

// Each staged line keeps the TxnID of its sale and its own TxnLineID; a record
// or line without one stages the empty text, never the identity read before.
TEST_F(SalesReaderTest, InvoiceAndCreditMemoLinesKeepTheirQuickBooksIdentities)
{
    struct Case {
        const char* response;
        const char* record;
        const char* line;
        bool (*read)(CommandContext&, const QByteArray&, LineValues&);
    };
    const Case cases[] = {
        {"InvoiceQueryRs", "InvoiceRet", "InvoiceLineRet", readInvoiceResponse},
        {"CreditMemoQueryRs", "CreditMemoRet", "CreditMemoLineRet", readCreditMemoResponse}};
    for (const Case& c : cases) {
        const QString body =
            QStringLiteral(
                "<%1><TxnID>1A2B-1071510123</TxnID><TxnDate>2026-12-15</TxnDate>"
                "<%2><TxnLineID>1A2C-1071510123</TxnLineID><Quantity>1</Quantity></%2>"
                "<%2><TxnLineID>1A2D-1071510123</TxnLineID><Quantity>2</Quantity></%2></%1>"
                "<%1><TxnDate>2026-12-15</TxnDate><%2><Quantity>3</Quantity></%2></%1>")
                .arg(QLatin1String(c.record), QLatin1String(c.line));
        EXPECT_TRUE(c.read(*ctx, qbxmlResponse(QLatin1String(c.response), body).toUtf8(), line));
        EXPECT_EQ(rows("select TxnID, TxnLineID from Brimwell order by id"),
                  (QList<QStringList>{{"1A2B-1071510123", "1A2C-1071510123"},
                                      {"1A2B-1071510123", "1A2D-1071510123"},
                                      {"", ""}}))
            << c.record;
        exec("delete from Brimwell");
    }
}

namespace {

struct SalesKind {
    const char* response;
    const char* record;
    const char* line;
    const char* group;
    bool (*read)(CommandContext&, const QByteArray&, LineValues&);
    double sign;
};
const SalesKind salesKinds[] = {{"InvoiceQueryRs", "InvoiceRet", "InvoiceLineRet",
                                 "InvoiceLineGroupRet", readInvoiceResponse, 1},
                                {"CreditMemoQueryRs", "CreditMemoRet", "CreditMemoLineRet",
                                 "CreditMemoLineGroupRet", readCreditMemoResponse, -1}};

QString kindLine(const SalesKind& kind, const char* id, const QString& item, const QString& desc,
                 const QString& quantity, const QString& rate)
{
    return QStringLiteral("<%1><TxnLineID>%2</TxnLineID><ItemRef><FullName>%3</FullName></ItemRef>")
               .arg(QLatin1String(kind.line), QLatin1String(id), item) +
           element("Desc", desc) + element("Quantity", quantity) + element("Rate", rate) +
           QStringLiteral("</%1>").arg(QLatin1String(kind.line));
}

// A sale of one kit, its own line first as QuickBooks writes it, then a plain line.
QString kitSale(const SalesKind& kind, const QString& components)
{
    return qbxmlResponse(
        QLatin1String(kind.response),
        QStringLiteral(
            "<%1><TxnID>9-1</TxnID><TxnDate>2026-12-14</TxnDate><RefNumber>77</RefNumber>"
            "<CustomerRef><FullName>Ames</FullName></CustomerRef><%2>"
            "<TxnLineID>10-1</TxnLineID><ItemGroupRef><FullName>Starter Kit</FullName>"
            "</ItemGroupRef><Desc>Starter Kit*</Desc><Quantity>1</Quantity>"
            "<TotalAmount>40.00</TotalAmount>")
                .arg(QLatin1String(kind.record), QLatin1String(kind.group)) +
            components + QStringLiteral("</%1>").arg(QLatin1String(kind.group)) +
            kindLine(kind, "15-1", "Paint", "Plain*", "1", "9.00") +
            QStringLiteral("</%1>").arg(QLatin1String(kind.record)));
}

} // namespace

// A sold item group (a kit): by default none of its lines is staged, shown or
// warned about, and those that would have been are counted; with the setting
// on, each of its lines is staged as a line of its own, and the group's own
// line is not. Every line read and not staged is noted for Import Data.
TEST_F(SalesReaderTest, LinesInsideItemGroupsAreCountedOrStagedAsLinesOfTheirOwn)
{
    const QString longDesc = QStringLiteral("Screwdriver set, six bits and a case");
    struct Case {
        const char* name;
        bool stageGroupLines;
        bool selectItems;
        QStringList staged; // TxnLineID of each staged row
        qint64 leftOut;
        QStringList notStaged;  // TxnLineIDs
        const char* group = ""; // the item group selected, at level 1
    };
    const Case cases[] = {
        {"left out", false, false, {"15-1"}, 3, {"10-1", "11-1", "12-1", "13-1", "14-1"}},
        {"left out, selected items only",
         false,
         true,
         {"15-1"},
         1,
         {"10-1", "11-1", "12-1", "13-1", "14-1"}},
        {"staged", true, false, {"11-1", "12-1", "13-1", "15-1"}, 0, {"10-1", "14-1"}},
        {"staged, one item group selected",
         true,
         false,
         {"11-1", "12-1", "13-1"},
         0,
         {"10-1", "14-1", "15-1"},
         "Tools"},
        {"staged, selected items only",
         true,
         true,
         {"12-1", "15-1"},
         0,
         {"10-1", "11-1", "13-1", "14-1"}},
    };
    session.settings.WARNING_ITEM = true;
    for (const SalesKind& k : salesKinds) {
        const QString response =
            kitSale(k, kindLine(k, "11-1", "Tools:Hammer", "Claw hammer", "2", "12.50") +
                           kindLine(k, "12-1", "Tools:Tape", "Tape measure*", "1", "8.00") +
                           kindLine(k, "13-1", "Tools:Screwdrivers", longDesc, "1", "20.00") +
                           kindLine(k, "14-1", "Tools:Level", "Level", "0", "9.00"));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(k.record) + ": " + c.name);
            exec("delete from Brimwell");
            op = ScriptedOperator();
            session.lineCount = 0;
            session.groupLinesLeftOut = 0;
            session.linesNotStaged.clear();
            session.settings.STAGE_GROUP_LINES = c.stageGroupLines;
            session.settings.SELECT_ITEMS = c.selectItems;
            session.settings.GROUP_SELECT = QString::fromLatin1(c.group);
            session.settings.GROUP_LEVELS = 1;
            EXPECT_TRUE(k.read(*ctx, response.toUtf8(), line));
            QStringList staged;
            for (const QStringList& row : rows("select TxnLineID from Brimwell order by id"))
                staged << row.first();
            EXPECT_EQ(staged, c.staged);
            EXPECT_EQ(session.lineCount, c.staged.size());
            EXPECT_EQ(session.groupLinesLeftOut, c.leftOut);
            EXPECT_EQ(session.linesNotStaged,
                      QSet<QString>(c.notStaged.begin(), c.notStaged.end()));
            // Only lines read are shown and warned about.
            EXPECT_EQ(op.statuses().size(), c.stageGroupLines ? 5 : 1);
            EXPECT_EQ(op.boxes().size(), c.stageGroupLines ? 1 : 0);
        }
        EXPECT_EQ(rows("select TxnID, Invoice_Ref, C_Name, Item_Description, Full_Name, Quantity, "
                       "Price from Brimwell where TxnLineID = '12-1'"),
                  (QList<QStringList>{{"9-1", "77", "Ames", "Tape measure", "Tools:Tape",
                                       QString::number(k.sign), "8"}}));
    }
}

// A line that would stop the reading stops it only where the group's lines are read.
TEST_F(SalesReaderTest, AGroupLineThatIsNoNumberStopsTheReadingOnlyWhereGroupLinesAreStaged)
{
    for (const SalesKind& k : salesKinds) {
        const QString response = kitSale(k, kindLine(k, "11-1", "Tools:Bad", "Bad", "1", "n/a"));
        for (bool stageGroupLines : {false, true}) {
            SCOPED_TRACE(std::string(k.record) + (stageGroupLines ? ", staged" : ", left out"));
            exec("delete from Brimwell");
            op = ScriptedOperator();
            session.groupLinesLeftOut = 0;
            session.settings.STAGE_GROUP_LINES = stageGroupLines;
            EXPECT_EQ(k.read(*ctx, response.toUtf8(), line), !stageGroupLines);
            EXPECT_EQ(count("Brimwell"), stageGroupLines ? 0 : 1);
            EXPECT_EQ(session.groupLinesLeftOut, 0);
            EXPECT_EQ(op.boxes().size(), stageGroupLines ? 1 : 0);
        }
    }
}

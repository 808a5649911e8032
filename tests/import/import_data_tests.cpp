#include "CannedQuickBooks.h"
#include "ResponseText.h"
#include "SampleCompany.h"
#include "StagingFixture.h"
#include "core/Dates.h"
#include "data/ExportJournal.h"
#include "import/ImportData.h"
#include "standin/StandInProcessor.h"

#include <QMap>
#include <functional>

using namespace halvane;
using namespace halvane::testing;

class ImportDataTest : public StagingFixture {
protected:
    void SetUp() override
    {
        StagingFixture::SetUp();
        const QString nothingFound = QStringLiteral(
            R"(statusCode="1" statusSeverity="Info" statusMessage="A query request did not find a matching object in QuickBooks")");
        ctx->newRequestProcessor =
            cannedQuickBooks(qbxmlResponse("InvoiceQueryRs", {}, nothingFound));
    }

    void stageLine(const QString& txnLineId, qint64 itemNumber, qint64 customerNumber)
    {
        exec(QStringLiteral("insert into Brimwell (C_Name, TxnLineID, Item_Number, C_Number) "
                            "values ('old', ?, ?, ?)"),
             {txnLineId, itemNumber, customerNumber});
    }

    // An export of the QuickBooks lines in the journal, as it stands when state.
    void journalExport(const QStringList& txnLineIds, ExportState state)
    {
        JournalEntry entry;
        entry.exportedAt = QDateTime(QDate(2027, 1, 4), QTime(18, 30));
        entry.kelvoraFile = path(QStringLiteral("torvex.mdb"));
        for (const QString& id : txnLineIds) {
            JournalTrackingRow row;
            row.kelvoraRow = 1;
            row.txnLineId = id;
            entry.tracking << row;
        }
        ExportJournal journal(staging->database());
        journal.setState(journal.addPending(entry), state);
    }

    // Staged lines that went and lines that stayed for each reason.
    void stageLinesLeftBehind()
    {
        stageLine(QStringLiteral("1-1"), 501, 101); // went
        stageLine(QStringLiteral("1-2"), 502, 102); // went, then its export was undone
        stageLine(QStringLiteral("1-3"), 503, 0);
        stageLine(QStringLiteral("1-4"), 0, 104);
        stageLine(QString(), 0, 0);
        stageLine(QString(), 506, 106);         // staged before TxnLineIDs: cannot be told, so sent
        stageLine(QStringLiteral("1-7"), 0, 0); // a copy of a line that went
        journalExport({QStringLiteral("1-1"), QStringLiteral("1-7")}, ExportState::Exported);
        journalExport({QStringLiteral("1-2")}, ExportState::Undone);
    }
};

namespace {
const QString linesLeftBehind = QStringLiteral(
    "\r\n\r\n3 of the 7 lines staged went to Kelvora; 4 did not (1 without a Kelvora customer "
    "number, 1 without a Kelvora item number, 1 without either number, 1 with both numbers but "
    "not exported). Clearing discards them too; No keeps every staged line.");
const QString existingEntries =
    QStringLiteral("Existing entries were found. OK to clear previous entries before proceeding ?");
} // namespace

// The two questions that clear the staged lines say which of them never went to
// Kelvora, and why, and then have No as their default.
TEST_F(ImportDataTest, TheClearingQuestionsSayWhichStagedLinesNeverWentAndDefaultToNo)
{
    struct Case {
        const char* command;
        std::function<void(CommandContext&)> run;
        QString question;
    };
    const Case cases[] = {
        {"Import Data",
         [](CommandContext& c) { importData(c, QStringLiteral("01/01/2005"), "01/31/2005"); },
         existingEntries},
        {"Clear previous entries", clearPreviousEntries,
         QStringLiteral("OK to clear previous entries ?")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        exec(QStringLiteral("delete from Brimwell"));
        stageLinesLeftBehind();
        op = ScriptedOperator();
        op.answerNo();
        c.run(*ctx);
        EXPECT_EQ(op.boxes().first(),
                  (Box{Box::QuestionNoByDefault, c.question + linesLeftBehind, "Clear"}));
        EXPECT_EQ(count(QStringLiteral("Brimwell")), 7);

        op = ScriptedOperator();
        op.answerYes();
        c.run(*ctx);
        EXPECT_EQ(op.boxTexts().mid(0, 2),
                  (QStringList{c.question + linesLeftBehind, "Entries have been cleared"}));
        EXPECT_EQ(count(QStringLiteral("Brimwell")), 0);
    }
}

TEST_F(ImportDataTest, WhenEveryStagedLineWentTheClearingQuestionIsAsItWas)
{
    stageLine(QStringLiteral("1-1"), 501, 101);
    stageLine(QStringLiteral("1-1"), 0, 0); // staged twice, one copy matched and sent
    journalExport({QStringLiteral("1-1")}, ExportState::Exported);
    op.answerNo();
    clearPreviousEntries(*ctx);
    EXPECT_EQ(op.boxes(), (QList<Box>{{Box::Question, "OK to clear previous entries ?", "Clear"}}));
}

TEST_F(ImportDataTest, InvalidDatesEndTheCommandBeforeAnythingIsTouched)
{
    exec(QStringLiteral("insert into Brimwell (C_Name) values ('kept')"));
    struct Case {
        const char* from;
        const char* to;
        ImportDataOutcome outcome;
        const char* message;
    };
    const Case cases[] = {
        {"", "", ImportDataOutcome::InvalidFromDate, "Invalid starting date."},
        {"13/45/2005", "01/31/2005", ImportDataOutcome::InvalidFromDate, "Invalid starting date."},
        {"01/01/2005", "02/30/2005", ImportDataOutcome::InvalidToDate, "Invalid ending date."},
        {"1/2/-2005", "01/31/2005", ImportDataOutcome::InvalidFromDate, "Invalid starting date."},
        {"01/01/2005", "-2005-01-31", ImportDataOutcome::InvalidToDate, "Invalid ending date."},
    };
    for (const Case& c : cases) {
        ScriptedOperator fresh;
        CommandContext context{session, fresh, *staging, {}};
        EXPECT_EQ(importData(context, QString::fromLatin1(c.from), QString::fromLatin1(c.to)),
                  c.outcome);
        EXPECT_EQ(fresh.boxes(), (QList<Box>{{Box::Inform, QString::fromLatin1(c.message),
                                              QStringLiteral("Invalid Date")}}));
        EXPECT_TRUE(fresh.statuses().isEmpty());
    }
    EXPECT_EQ(count(QStringLiteral("Brimwell")), 1);
    EXPECT_FALSE(session.fromDate.isValid());
}

TEST_F(ImportDataTest, EmptyStagingAsksNothingAndReportsTheCount)
{
    session.lineCount = 12;
    EXPECT_EQ(importData(*ctx, QStringLiteral("02/01/2005"), QStringLiteral("01/01/2005")),
              ImportDataOutcome::Completed);
    EXPECT_EQ(session.fromDate, QDate(2005, 2, 1)); // a start after the end is accepted
    EXPECT_EQ(session.toDate, QDate(2005, 1, 1));
    EXPECT_EQ(op.boxes(),
              (QList<Box>{{Box::Inform, QStringLiteral("Processing complete. 0 lines processed."),
                           QStringLiteral("Get Items")}}));
    EXPECT_EQ(op.statuses(),
              (QStringList{QStringLiteral("Begin processing ... "),
                           QStringLiteral("Processing Credit Memos ... "), QString()}));
}

TEST_F(ImportDataTest, ExistingEntriesQuestionYesClearsLinesAndInventory)
{
    stageLine(QStringLiteral("1-1"), 501, 101);
    journalExport({QStringLiteral("1-1")}, ExportState::Exported);
    exec(QStringLiteral("insert into QB_Inventory (Item_Name) values ('old')"));
    exec(QStringLiteral("insert into QB_Customers (c_name) values ('kept')"));
    op.answerYes();
    importData(*ctx, QStringLiteral("01/01/2005"), QStringLiteral("01/31/2005"));
    EXPECT_EQ(
        op.boxTexts(),
        (QStringList{
            QStringLiteral(
                "Existing entries were found. OK to clear previous entries before proceeding ?"),
            QStringLiteral("Entries have been cleared"),
            QStringLiteral("Processing complete. 0 lines processed.")}));
    EXPECT_EQ(op.boxes().first().title, QStringLiteral("Clear"));
    EXPECT_EQ(count(QStringLiteral("Brimwell")), 0);
    EXPECT_EQ(count(QStringLiteral("QB_Inventory")), 0);
    EXPECT_EQ(count(QStringLiteral("QB_Customers")), 1);
}

TEST_F(ImportDataTest, ExistingEntriesQuestionNoKeepsEverything)
{
    exec(QStringLiteral("insert into Brimwell (C_Name) values ('old')"));
    exec(QStringLiteral("insert into QB_Inventory (Item_Name) values ('old')"));
    op.answerNo();
    importData(*ctx, QStringLiteral("01/01/2005"), QStringLiteral("01/31/2005"));
    EXPECT_EQ(op.boxes().size(), 2);
    EXPECT_EQ(count(QStringLiteral("Brimwell")), 1);
    EXPECT_EQ(count(QStringLiteral("QB_Inventory")), 1);
}

TEST_F(ImportDataTest, ClearPreviousEntriesAsksFirst)
{
    stageLine(QStringLiteral("1-1"), 501, 101);
    journalExport({QStringLiteral("1-1")}, ExportState::Exported);
    op.answerNo();
    clearPreviousEntries(*ctx);
    EXPECT_EQ(count(QStringLiteral("Brimwell")), 1);
    op.answerYes();
    clearPreviousEntries(*ctx);
    EXPECT_EQ(count(QStringLiteral("Brimwell")), 0);
    EXPECT_EQ(op.boxTexts(), (QStringList{QStringLiteral("OK to clear previous entries ?"),
                                          QStringLiteral("OK to clear previous entries ?"),
                                          QStringLiteral("Entries have been cleared")}));
}

TEST_F(ImportDataTest, CountsInvoiceAndCreditMemoLinesTogether)
{
    // One answer serves both queries: each reader reads only its own response element.
    const QString invoices = qbxmlResponse(
        "InvoiceQueryRs", invoice("2005-01-05", "1", "A",
                                  invoiceLine("X", "sold", "2") + invoiceLine("Y", "zero", "0")));
    const QString credits = qbxmlResponse(
        "CreditMemoQueryRs", salesRecord("CreditMemoRet", "2005-01-06", "CM1", "A",
                                         salesLine("CreditMemoLineRet", "X", "returned", "1")));
    ctx->newRequestProcessor = cannedQuickBooks(invoices.left(invoices.indexOf("</QBXMLMsgsRs>")) +
                                                credits.mid(credits.indexOf("<CreditMemoQueryRs")));
    importData(*ctx, "01/01/2005", "01/31/2005");
    EXPECT_EQ(rows("select Item_Description, Quantity from Brimwell order by id"),
              (QList<QStringList>{{"sold", "2"}, {"returned", "-1"}}));
    EXPECT_EQ(op.boxTexts(), (QStringList{"Processing complete. 2 lines processed."}));
}

// Where Kelvora is on a server, an import notes its QuickBooks company on the
// lines it stages, and on no line staged before it.
TEST_F(ImportDataTest, OnAServerEachImportNamesItsCompanyOnlyOnTheLinesItStaged)
{
    session.settings.PM_PATH = QStringLiteral("odbc:DSN=Kelvora");
    struct Import {
        const char* company;
        QStringList descriptions;
    };
    const Import imports[] = {
        {"Corner Hardware East", {"hammer", "saw"}},
        {"Corner Hardware West", {"drill"}},
        {"Corner Hardware North", {"chisel", "plane"}},
    };
    QStringList staged;
    for (const Import& i : imports) {
        const QString companyName = QString::fromUtf8(i.company);
        SCOPED_TRACE(i.company);
        QString lines;
        for (const QString& desc : i.descriptions) {
            lines += invoiceLine("X", desc, "1");
            staged << desc + QStringLiteral(": ") + companyName;
        }
        const QString companyAnswer =
            qbxmlResponse("CompanyQueryRs",
                          QStringLiteral("<CompanyRet><CompanyName>%1</CompanyName></CompanyRet>")
                              .arg(companyName));
        const QString invoices =
            qbxmlResponse("InvoiceQueryRs", invoice("2005-01-05", "1", "A", lines));
        ctx->newRequestProcessor =
            cannedQuickBooks(companyAnswer.left(companyAnswer.indexOf("</QBXMLMsgsRs>")) +
                             invoices.mid(invoices.indexOf("<InvoiceQueryRs")));
        op = ScriptedOperator();
        op.answerNo(); // keep the earlier entries
        importData(*ctx, "01/01/2005", "01/31/2005");
        QStringList named;
        for (const QStringList& row :
             rows("select Item_Description, QB_Company from Brimwell order by id"))
            named << row.join(QStringLiteral(": "));
        EXPECT_EQ(named.join(QLatin1Char('\n')).toStdString(),
                  staged.join(QLatin1Char('\n')).toStdString());
    }
}

TEST_F(ImportDataTest, TheStagedLinesAreIndexedAgainOnceTheLinesAreIn)
{
    ctx->newRequestProcessor = cannedQuickBooks(qbxmlResponse(
        "InvoiceQueryRs", invoice("2005-01-05", "1", "A", invoiceLine("X", "sold", "2"))));
    importData(*ctx, "01/01/2005", "01/31/2005");
    ASSERT_EQ(count("Brimwell"), 1);
    EXPECT_EQ(rows("select name from sqlite_master where type = 'index' and tbl_name = 'Brimwell' "
                   "order by name"),
              (QList<QStringList>{{"Brimwell_C_Name"}, {"Brimwell_Full_Name"}}));
}

// Importing overlapping dates while keeping the earlier entries stages each
// QuickBooks line once; a line without a TxnLineID is never taken for one
// already staged.
TEST_F(ImportDataTest, ImportingAgainWhileKeepingEarlierEntriesStagesEachQuickBooksLineOnce)
{
    exec("insert into Brimwell (Item_Description, Quantity, TxnLineID) values ('older', 1, '')");
    const auto line = [](const QString& id, const QString& desc) {
        return QStringLiteral(
                   "<InvoiceLineRet>%1<Desc>%2</Desc><Quantity>1</Quantity></InvoiceLineRet>")
            .arg(id.isEmpty() ? QString() : "<TxnLineID>" + id + "</TxnLineID>", desc);
    };
    struct Case {
        QList<std::pair<QString, QString>> lines; // TxnLineID (empty: none), description
        QString message;
        QStringList added;
        QString summary;
    };
    const Case cases[] = {
        {{{"L-1", "first"}, {"L-2", "second"}},
         "Processing complete. 2 lines processed.",
         {"first", "second"},
         "2 lines staged."},
        {{{"L-2", "second"}, {"L-3", "third"}, {"", "no id"}},
         "Processing complete. 2 lines processed. 1 line already staged was left out, unchanged in "
         "QuickBooks.",
         {"third", "no id"},
         "2 lines staged; 1 line left out as already staged."},
        {{{"L-1", "first"}, {"L-2", "second"}, {"L-3", "third"}, {"", "no id"}},
         "Processing complete. 1 lines processed. 3 lines already staged were left out, unchanged "
         "in QuickBooks.",
         {"no id"},
         "1 line staged; 3 lines left out as already staged."},
    };
    QStringList staged{"older"};
    for (const Case& c : cases) {
        QString lines;
        for (const auto& [id, desc] : c.lines)
            lines += line(id, desc);
        ctx->newRequestProcessor = cannedQuickBooks(
            qbxmlResponse("InvoiceQueryRs", invoice("2005-01-05", "1", "A", lines)));
        op = ScriptedOperator();
        op.answerNo(); // keep the earlier entries
        importData(*ctx, "01/01/2005", "01/31/2005");
        EXPECT_EQ(op.boxes().last(), (Box{Box::Inform, c.message, "Get Items"}));
        EXPECT_EQ(session.lineCount, c.added.size());
        EXPECT_EQ(ctx->outcome.summary.toStdString(), c.summary.toStdString());
        staged << c.added;
        QStringList descriptions;
        for (const QStringList& row : rows("select Item_Description from Brimwell order by id"))
            descriptions << row.value(0);
        EXPECT_EQ(descriptions, staged);
    }
}

// A sale corrected in QuickBooks keeps its lines' TxnLineIDs. Imported again
// while the earlier entries are kept, a line no export has sent replaces its
// staged line when any value it is staged with differs, its Kelvora numbers
// back to 0 for Validate to find again; a line the same as staged is left out;
// a line no longer one to stage (voided, quantity 0, select character gone)
// takes its staged line out, which needs attention.
TEST_F(ImportDataTest, ALineChangedInQuickBooksReplacesItsStagedLineWithItsNumbersCleared)
{
    struct Sale {
        QString date = "2005-01-05";
        QString ref = "1001";
        QString customer = "Brook Farm";
        QString item = "Hardware:Bolt";
        QString description = "Bolt";
        QString quantity = "2";
        QString rate = "1.50";
    };
    // The sale, and another invoice's line that stays as it is.
    const auto company = [](const Sale& sale) {
        return qbxmlResponse(
            "InvoiceQueryRs",
            QStringLiteral(
                "<InvoiceRet><TxnID>9-1646382260</TxnID><TxnDate>%1</TxnDate><RefNumber>%2"
                "</RefNumber><CustomerRef><FullName>%3</FullName></CustomerRef><InvoiceLineRet>"
                "<TxnLineID>10-1646382260</TxnLineID><ItemRef><FullName>%4</FullName></ItemRef>"
                "<Desc>%5</Desc><Quantity>%6</Quantity><Rate>%7</Rate></InvoiceLineRet>"
                "</InvoiceRet>")
                    .arg(sale.date, sale.ref, sale.customer, sale.item, sale.description,
                         sale.quantity, sale.rate) +
                invoice("2005-01-06", "1002", "Brook Farm",
                        "<InvoiceLineRet><TxnLineID>20-1646382261</TxnLineID><Desc>Nut*</Desc>"
                        "<Quantity>1</Quantity></InvoiceLineRet>"));
    };
    enum class Staged { Unchanged, Replaced, TakenOut };
    struct Case {
        const char* what;
        Sale before;
        Sale after;
        Staged staged;
        bool selectItemsBefore = false; // the settings of each import
        bool selectItemsAfter = false;
    };
    const Case cases[] = {
        {"the same line again", {}, {}, Staged::Unchanged},
        {"quantity", {}, {.quantity = "5"}, Staged::Replaced},
        {"date", {}, {.date = "2005-01-07"}, Staged::Replaced},
        {"reference", {}, {.ref = "1001A"}, Staged::Replaced},
        {"customer", {}, {.customer = "Old Mill"}, Staged::Replaced},
        {"item", {}, {.item = "Hardware:Nut"}, Staged::Replaced},
        {"description", {}, {.description = "Bolt, zinc"}, Staged::Replaced},
        {"rate", {}, {.rate = "1.75"}, Staged::Replaced},
        // The description staged without its select character now: no change in QuickBooks.
        {"selected items only turned on",
         {.description = "Bolt*"},
         {.description = "Bolt*"},
         Staged::Unchanged,
         false,
         true},
        // A voided invoice keeps its lines, each with a quantity of 0.
        {"quantity corrected to 0", {}, {.quantity = "0"}, Staged::TakenOut},
        {"select character taken off",
         {.description = "Bolt*"},
         {.description = "Bolt"},
         Staged::TakenOut,
         true,
         true},
    };
    const QString otherLeftOut = "1 line already staged was left out, unchanged in QuickBooks.";
    QMap<Staged, QString> told{
        {Staged::Unchanged, "2 lines already staged were left out, unchanged in QuickBooks."},
        {Staged::Replaced,
         otherLeftOut + " 1 line already staged was replaced by its change in QuickBooks; run "
                        "Validate items again before exporting."},
        {Staged::TakenOut,
         otherLeftOut + " 1 line already staged was taken out: QuickBooks no longer has it as a "
                        "line to stage (voided or quantity 0, no longer selected, or inside an "
                        "item group whose lines are not staged)."},
    };
    ctx->newRequestProcessor = standInProcessorFactory(dir.path());
    const QString stagedSale = "select Invoice_Date, Invoice_Ref, C_Name, Full_Name, "
                               "Item_Description, Quantity, Price, C_Number, Item_Number "
                               "from Brimwell where TxnLineID = '10-1646382260'";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        exec("delete from Brimwell");
        session.settings.SELECT_ITEMS = c.selectItemsBefore;
        writeFile(path(StandInProcessor::companyFileName), company(c.before));
        op = ScriptedOperator();
        importData(*ctx, "01/01/2005", "01/31/2005");
        exec("update Brimwell set C_Number = 7, Item_Number = 500"); // as Validate finds them

        session.settings.SELECT_ITEMS = c.selectItemsAfter;
        writeFile(path(StandInProcessor::companyFileName), company(c.after));
        op = ScriptedOperator();
        ctx->outcome = CommandOutcome();
        op.answerNo(); // keep the earlier entries
        importData(*ctx, "01/01/2005", "01/31/2005");

        const Sale& a = c.after;
        const bool replaced = c.staged == Staged::Replaced;
        const QString number = replaced ? "0" : "7", item = replaced ? "0" : "500";
        EXPECT_EQ(rows(stagedSale),
                  c.staged == Staged::TakenOut
                      ? QList<QStringList>{}
                      : (QList<QStringList>{{a.date, a.ref, a.customer, a.item, a.description,
                                             QString::number(a.quantity.toDouble()),
                                             QString::number(a.rate.toDouble()), number, item}}));
        EXPECT_EQ(rows("select C_Number, Item_Number from Brimwell where TxnLineID = "
                       "'20-1646382261'"),
                  (QList<QStringList>{{"7", "500"}}));
        EXPECT_EQ(count("Brimwell"), c.staged == Staged::TakenOut ? 1 : 2);
        EXPECT_EQ(session.lineCount, 0);
        EXPECT_EQ(op.boxes().last(),
                  (Box{Box::Inform, "Processing complete. 0 lines processed. " + told[c.staged],
                       "Get Items"}));
        EXPECT_EQ(ctx->outcome.attention,
                  c.staged == Staged::TakenOut
                      ? QStringList{"1 staged line taken out: QuickBooks no longer has it as a "
                                    "line to stage"}
                      : QStringList{});
    }
}

// Lines of kits sold or returned that were not staged are said after the
// count and need attention; with the setting on they are staged instead.
TEST_F(ImportDataTest, LinesInsideItemGroupsNotStagedAreSaidAndNeedAttention)
{
    const auto kit = [](const char* group, const char* line, int lines) {
        QString text = QStringLiteral("<%1><ItemGroupRef><FullName>Kit</FullName></ItemGroupRef>"
                                      "<Quantity>1</Quantity>")
                           .arg(QLatin1String(group));
        for (int i = 0; i < lines; ++i)
            text += salesLine(line, "Tools:Part", "part", "1");
        return text + QStringLiteral("</%1>").arg(QLatin1String(group));
    };
    const auto sales = [&](int invoiceKitLines, int returnedKitLines) {
        const QString invoices = qbxmlResponse(
            "InvoiceQueryRs",
            invoice("2005-01-05", "1", "A",
                    invoiceLine("X", "sold", "2") +
                        kit("InvoiceLineGroupRet", "InvoiceLineRet", invoiceKitLines)));
        const QString credits = qbxmlResponse(
            "CreditMemoQueryRs",
            salesRecord("CreditMemoRet", "2005-01-06", "CM1", "A",
                        kit("CreditMemoLineGroupRet", "CreditMemoLineRet", returnedKitLines)));
        return invoices.left(invoices.indexOf("</QBXMLMsgsRs>")) +
               credits.mid(credits.indexOf("<CreditMemoQueryRs"));
    };
    struct Case {
        const char* name;
        bool stageGroupLines;
        QString sales;
        QString message;
        QStringList attention;
    };
    const Case cases[] = {
        {"a kit sold and one returned",
         false,
         sales(2, 1),
         "Processing complete. 1 lines processed. 3 lines inside item groups were not staged; to "
         "stage them, turn on \"Stage Item Group Lines\" in Settings.",
         {"3 lines inside item groups not staged"}},
        {"one line of a kit",
         false,
         sales(1, 0),
         "Processing complete. 1 lines processed. 1 line inside an item group was not staged; to "
         "stage it, turn on \"Stage Item Group Lines\" in Settings.",
         {"1 line inside an item group not staged"}},
        {"kits staged line by line",
         true,
         sales(2, 1),
         "Processing complete. 4 lines processed.",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec("delete from Brimwell");
        op = ScriptedOperator();
        ctx->outcome = CommandOutcome();
        session.settings.STAGE_GROUP_LINES = c.stageGroupLines;
        ctx->newRequestProcessor = cannedQuickBooks(c.sales);
        importData(*ctx, "01/01/2005", "01/31/2005");
        EXPECT_EQ(op.boxTexts(), QStringList{c.message});
        EXPECT_EQ(ctx->outcome.attention, c.attention);
        EXPECT_EQ(ctx->outcome.needsAttention(), !c.attention.isEmpty());
    }
}

#include "DatabaseSeams.h"
#include "ExportItemsTexts.h"
#include "JournalFixture.h"
#include "core/Errors.h"
#include "data/ExportJournal.h"
#include "data/KelvoraStore.h"
#include "export/ExportCustomers.h"
#include "export/ExportItems.h"
#include "export/UndoLastExport.h"

#include <QDir>
#include <optional>

using namespace halvane;
using namespace halvane::testing;

namespace {

const QString trackingRows = QStringLiteral("select item_number, c_number, invoice_number, "
                                            "quantity_shipped from item_tracking order by id");

} // namespace

class ExportJournalTest : public JournalFixture {
protected:
    // Export Items, Yes to the export, then clearing answered as given.
    void exportItemsAnswering(bool clear)
    {
        op = ScriptedOperator();
        op.answerYes();
        clear ? op.answerYes() : op.answerNo();
        exportItems(*ctx);
        EXPECT_FALSE(op.answersLeft());
    }
};

TEST_F(ExportJournalTest, RecordsWhatTheExportWroteAndOutlivesClearing)
{
    session.settings.DEDUCT_SALES = true;
    stageSale("L-1", "1001", 500, 2);
    stageSale("L-2", "1002", 501, 1.5);
    stageSale("L-3", "1003", 500, 1);
    exportItemsAnswering(true);

    EXPECT_EQ(count("Brimwell"), 0);
    EXPECT_EQ(rows("select id, Kind, State, Kelvora_File from Export_Journal"),
              (QList<QStringList>{{"1", "Items", "exported", kelvora->location()}}));
    // Each row with its key in Kelvora, its QuickBooks line and the values written.
    EXPECT_EQ(
        rows("select Kelvora_Row, TxnID, TxnLineID, Item_Number, C_Number, Invoice_Date, "
             "Invoice_Number, "
             "Quantity_Shipped from Export_Journal_Tracking order by id"),
        (QList<QStringList>{{"1", "TXN-1001", "L-1", "500", "7", "2026-12-15", "1001", "2"},
                            {"2", "TXN-1002", "L-2", "501", "7", "2026-12-15", "1002", "1.5"},
                            {"3", "TXN-1003", "L-3", "500", "7", "2026-12-15", "1003", "1"}}));
    EXPECT_EQ(rows("select Item_Number, OnHand_Before, OnHand_After from Export_Journal_OnHand "
                   "order by Item_Number"),
              (QList<QStringList>{{"500", "10", "7"}, {"501", "10", "8.5"}}));
}

TEST_F(ExportJournalTest, CustomerExportRecordsEachCustomerAndHistoryRow)
{
    stageCustomer("Smith & Sons");
    stageCustomer("Acme");
    op.answerYes();
    op.answerStartingNumber(QStringLiteral("1000"));
    exportCustomers(*ctx);
    EXPECT_EQ(rows("select Kind, State from Export_Journal"),
              (QList<QStringList>{{"Customers", "exported"}}));
    const QList<QStringList> journalled =
        rows("select Kelvora_Row, C_Number, c_name, c_zip from Export_Journal_Customers order by "
             "C_Number");
    EXPECT_EQ(journalled,
              (QList<QStringList>{{journalled.value(0).value(0), "1001", "Smith & Sons", "62701"},
                                  {journalled.value(1).value(0), "1002", "Acme", "62701"}}));
    // Each key the journal holds is its own customer's row in Kelvora, whatever the engine's key.
    QHash<QString, QString> numberByKey;
    for (const QStringList& row :
         kelvoraRows(QStringLiteral("select %1, c_number from customer")
                         .arg(kelvora->rowKeyColumn(QStringLiteral("customer")))))
        numberByKey.insert(row.value(0), row.value(1));
    for (const QStringList& customer : journalled)
        EXPECT_EQ(numberByKey.value(customer.value(0)), customer.value(1));
    EXPECT_EQ(rows("select count(*), min(Sales_Category), max(Sales_Category), min(C_Number) from "
                   "Export_Journal_History"),
              (QList<QStringList>{{"24", "1", "12", "1001"}}));
}

TEST_F(ExportJournalTest, RepeatedLinesAskWithNoAsDefaultAndNoSkipsThem)
{
    stageSale("L-1", "1001", 500, 2);
    stageSale("L-2", "1002", 501, 3);
    exportItemsAnswering(false);
    stageSale("L-3", "1003", 501, 4); // new since the first export

    struct Case {
        bool exportAgain;
        QString shipped;
        QList<QStringList> added;
    };
    const Case cases[] = {
        {false, "4", {{"501", "7", "1003", "4"}}},
        {true,
         "9",
         {{"500", "7", "1001", "2"}, {"501", "7", "1002", "3"}, {"501", "7", "1003", "4"}}},
    };
    for (const Case& c : cases) {
        const QList<QStringList> before = kelvoraRows(trackingRows);
        const QString question =
            "2 of the 3 lines to export already went to Kelvora, on " + momentOf(1) +
            ".\r\n\r\nExport them again ?\r\n\r\nYes exports all 3 lines; No leaves those "
            "2 out and exports the other 1.";
        op = ScriptedOperator();
        op.answerYes();
        c.exportAgain ? op.answerYes() : op.answerNo();
        op.answerNo();
        exportItems(*ctx);
        const Box clearQuestion =
            c.exportAgain
                ? Box{Box::Question, lastQuestion(c.shipped), "Export to Kelvora"}
                : Box{Box::QuestionNoByDefault,
                      lastQuestion(c.shipped,
                                   "1 of the 3 lines staged went to Kelvora; 2 did not (2 left "
                                   "out as already exported)."),
                      "Export to Kelvora"};
        EXPECT_EQ(op.boxes(), (QList<Box>{{Box::Question, exportQuestion, "Export Data"},
                                          {Box::QuestionNoByDefault, question, "Export Data"},
                                          clearQuestion}));
        EXPECT_EQ(kelvoraRows(trackingRows), before + c.added);

        // Taken back, so that the next case starts alike.
        op = ScriptedOperator();
        op.answerYes();
        undoLastExport(*ctx);
        EXPECT_EQ(kelvoraRows(trackingRows), before);
    }
}

TEST_F(ExportJournalTest, ASingleLineExportedBeforeIsAskedAbout)
{
    stageSale("L-1", "1001", 500, 2);
    exportItemsAnswering(false);
    stageSale("L-2", "1002", 501, 3);
    const QList<QStringList> before = kelvoraRows(trackingRows);

    op = ScriptedOperator();
    op.answerYes();
    op.answerNo();
    op.answerNo();
    exportItems(*ctx);
    EXPECT_EQ(
        op.boxes(),
        (QList<Box>{{Box::Question, exportQuestion, "Export Data"},
                    {Box::QuestionNoByDefault,
                     "1 of the 2 lines to export already went to Kelvora, on " + momentOf(1) +
                         ".\r\n\r\nExport it again ?\r\n\r\nYes exports all 2 lines; No "
                         "leaves it out and exports the other 1.",
                     "Export Data"},
                    {Box::QuestionNoByDefault,
                     lastQuestion("3", "1 of the 2 lines staged went to Kelvora; 1 did not (1 "
                                       "left out as already exported)."),
                     "Export to Kelvora"}}));
    EXPECT_EQ(kelvoraRows(trackingRows), before + QList<QStringList>({{"501", "7", "1002", "3"}}));
}

// A staged line whose QuickBooks line went, in this export or an earlier one,
// is done: only a line not matched needs a person. Told to clear what went,
// the export leaves just that line staged.
TEST_F(ExportJournalTest, OnlyLinesNotMatchedNeedAttentionAndStayWhenWhatWentIsCleared)
{
    struct Case {
        AfterExport afterNo;
        QList<QStringList> staged; // TxnLineID, item number
        QList<Box> clearing;
    };
    const QList<QStringList> everyLine{
        {"L-1", "500"}, {"L-2", "501"}, {"L-2", "501"}, {"L-3", "0"}, {"", "500"}};
    const Case cases[] = {
        {AfterExport::KeepStaged, everyLine, {}},
        {AfterExport::ClearLinesThatWent,
         {{"L-3", "0"}},
         {{Box::Inform,
           "Cleared 4 staged lines that went to Kelvora; 1 line that did not go stays staged.",
           "Clear"}}},
    };
    for (const Case& c : cases) {
        exec("delete from Brimwell");
        stageSale("L-1", "1001", 500, 2);
        exportItemsAnswering(false);
        exec("delete from Brimwell");
        for (const QStringList& line : everyLine)
            stageSale(line[0], "1002", line[1].toLongLong(), 1);

        op = ScriptedOperator();
        ctx->outcome = {};
        op.answerYes();
        op.answerNo(); // the repeated lines are left out
        op.answerNo();
        exportItemsThen(*ctx, c.afterNo);
        EXPECT_FALSE(op.answersLeft());
        EXPECT_EQ(op.boxes().mid(3), c.clearing);
        EXPECT_EQ(rows("select TxnLineID, Item_Number from Brimwell order by id"), c.staged);
        const QString summary =
            "2 lines exported, 3 lines left behind (1 without a Kelvora item number, 1 left out as "
            "already exported, 1 left out as staged twice); 0 on-hand values changed.";
        EXPECT_EQ(ctx->outcome.summary,
                  c.clearing.isEmpty() ? summary : summary + " " + c.clearing[0].text);
        EXPECT_EQ(ctx->outcome.attention,
                  QStringList{"1 line left behind (1 without a Kelvora item number)"});

        // Taken back, so that the next case starts alike.
        for (int undo = 0; undo < 2; ++undo) {
            op = ScriptedOperator();
            op.answerYes();
            undoLastExport(*ctx);
        }
        EXPECT_TRUE(kelvoraRows(trackingRows).isEmpty());
    }
}

// A QuickBooks line staged twice, as when the same dates are imported while
// the earlier entries are kept, goes once unless the operator says Yes; the
// question counts each QuickBooks line once. Lines without a TxnLineID
// (staged by an older version) are never repeats.
struct StagedTwiceCase {
    const char* name;
    bool exportedBefore;        // L-1 went in an earlier export
    bool exportAgain;           // the answer to the repeated-lines question
    const char* question;       // "" for none; MOMENT stands for the earlier export's
    QList<QStringList> written; // item, customer, invoice number, quantity
    const char* shipped;
    QList<QStringList> onHand; // after the deduction
    const char* wentAndWhyNot; // the clear question's addition, "" for none
};

const char* const stagedTwiceQuestion =
    "1 of the 5 lines to export repeats a QuickBooks line staged before it, as when the same "
    "dates are imported twice.\r\n\r\nExport them again ?\r\n\r\nYes exports all 5 lines; No "
    "exports each QuickBooks line once: 4 lines.";

// A refusal ends with what was done and what the operator can do next.
const char* const undoRefusalEnd =
    "\r\n\r\nNothing was changed. Utilities > Export History lists what the export wrote: "
    "correct Kelvora by hand from that list, or put the rows named above back as the export "
    "left them and undo again.";

void PrintTo(const StagedTwiceCase& c, std::ostream* os)
{
    *os << c.name;
}

class StagedTwiceTest : public ExportJournalTest,
                        public ::testing::WithParamInterface<StagedTwiceCase> {};

TEST_P(StagedTwiceTest, EachQuickBooksLineGoesOnceUnlessTheOperatorSaysYes)
{
    const StagedTwiceCase& c = GetParam();
    session.settings.DEDUCT_SALES = true;
    if (c.exportedBefore) {
        stageSale("L-1", "1001", 500, 2);
        exportItemsAnswering(true);
    }
    const QList<QStringList> before = kelvoraRows(trackingRows);
    stageSale("L-1", "1001", 500, 2);
    stageSale("L-2", "1002", 501, 3);
    stageSale("L-2", "1002", 501, 3);
    stageSale("", "1003", 500, 1);
    stageSale("", "1003", 500, 1);

    op = ScriptedOperator();
    op.answerYes();
    if (*c.question)
        c.exportAgain ? op.answerYes() : op.answerNo();
    op.answerNo();
    exportItems(*ctx);
    EXPECT_FALSE(op.answersLeft());

    QList<Box> expected{{Box::Question, exportQuestion, "Export Data"}};
    if (*c.question)
        expected << Box{Box::QuestionNoByDefault,
                        QString::fromUtf8(c.question).replace("MOMENT", momentOf(1)),
                        "Export Data"};
    expected << (*c.wentAndWhyNot
                     ? Box{Box::QuestionNoByDefault, lastQuestion(c.shipped, c.wentAndWhyNot),
                           "Export to Kelvora"}
                     : Box{Box::Question, lastQuestion(c.shipped), "Export to Kelvora"});
    EXPECT_EQ(op.boxes(), expected);
    EXPECT_EQ(kelvoraRows(trackingRows), before + c.written);
    EXPECT_EQ(
        kelvoraRows("select item_number, inventory_onhand from inventory order by item_number"),
        c.onHand);
}

INSTANTIATE_TEST_SUITE_P(
    Exports, StagedTwiceTest,
    ::testing::Values(
        StagedTwiceCase{
            "no_sends_each_once",
            false,
            false,
            stagedTwiceQuestion,
            {{"500", "7", "1001", "2"},
             {"501", "7", "1002", "3"},
             {"500", "7", "1003", "1"},
             {"500", "7", "1003", "1"}},
            "7",
            {{"500", "6"}, {"501", "7"}},
            "4 of the 5 lines staged went to Kelvora; 1 did not (1 left out as staged twice)."},
        StagedTwiceCase{"yes_sends_every_copy",
                        false,
                        true,
                        stagedTwiceQuestion,
                        {{"500", "7", "1001", "2"},
                         {"501", "7", "1002", "3"},
                         {"501", "7", "1002", "3"},
                         {"500", "7", "1003", "1"},
                         {"500", "7", "1003", "1"}},
                        "10",
                        {{"500", "6"}, {"501", "4"}},
                        ""},
        StagedTwiceCase{
            "no_also_leaves_out_lines_exported_before",
            true,
            false,
            "1 of the 5 lines to export repeats a QuickBooks line staged before it, as when the "
            "same dates are imported twice, and 1 of the 4 QuickBooks lines already went to "
            "Kelvora, on "
            "MOMENT.\r\n\r\nExport them again ?\r\n\r\nYes exports all 5 lines; No exports each "
            "QuickBooks line once and leaves out those already exported: 3 lines.",
            {{"501", "7", "1002", "3"}, {"500", "7", "1003", "1"}, {"500", "7", "1003", "1"}},
            "5",
            {{"500", "6"}, {"501", "7"}},
            "3 of the 5 lines staged went to Kelvora; 2 did not (1 left out as already exported, 1 "
            "left out as staged twice)."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExportJournalTest, UndoneLinesAreNoLongerRepeats)
{
    stageSale("L-1", "1001", 500, 2);
    exportItemsAnswering(false);
    op = ScriptedOperator();
    op.answerYes();
    undoLastExport(*ctx);
    exportItemsAnswering(false); // no question about L-1
    EXPECT_EQ(kelvoraRows(trackingRows), (QList<QStringList>{{"500", "7", "1001", "2"}}));
}

// Kelvora's keys need not start at 1 nor follow the journal's: each journalled
// row names the row it wrote. Asking for them costs no statement per line.
TEST_F(ExportJournalTest, EachJournalledRowNamesItsOwnKeyAtAFixedStatementCost)
{
    // Keys given by the engine, as an identity column gives them: 40 rows
    // written and all but the last taken out again.
    for (int row = 0; row < 40; ++row)
        kelvora->execute("insert into item_tracking (item_number) values (999)");
    kelvora->execute("delete from item_tracking where id < 40");
    qsizetype prepared = 0;
    std::optional<StatementRecording> recording(std::in_place,
                                                [&](const QString&, bool) { ++prepared; });
    const auto statementsToExport = [&](const QStringList& lines) {
        for (const QString& line : lines)
            stageSale(line, line.mid(2), 500, 1);
        prepared = 0;
        exportItemsAnswering(true);
        return prepared;
    };
    const qsizetype forTwo = statementsToExport({"L-1001", "L-1002"});
    const qsizetype forFive =
        statementsToExport({"L-1003", "L-1004", "L-1005", "L-1006", "L-1007"});
    recording.reset();

    EXPECT_LE(forFive, forTwo);
    EXPECT_EQ(
        rows("select Kelvora_Row, Invoice_Number from Export_Journal_Tracking order by id"),
        kelvoraRows("select id, invoice_number from item_tracking where id > 40 order by id"));
    EXPECT_EQ(rows("select min(Kelvora_Row), count(*) from Export_Journal_Tracking"),
              (QList<QStringList>{{"41", "7"}}));
}

// Undo compares every row the export wrote with Kelvora's: at a fixed
// statement cost, however many there are.
TEST_F(ExportJournalTest, UndoChecksEveryRowAtAFixedStatementCost)
{
    qsizetype prepared = 0;
    std::optional<StatementRecording> recording(std::in_place,
                                                [&](const QString&, bool) { ++prepared; });
    const auto statementsToUndo = [&](const QStringList& lines) {
        for (const QString& line : lines)
            stageSale(line, line.mid(2), 500, 1);
        exportItemsAnswering(true);
        op = ScriptedOperator();
        op.answerYes();
        prepared = 0;
        undoLastExport(*ctx);
        return prepared;
    };
    const qsizetype forTwo = statementsToUndo({"L-1001", "L-1002"});
    const qsizetype forFive = statementsToUndo({"L-1003", "L-1004", "L-1005", "L-1006", "L-1007"});
    recording.reset();

    EXPECT_LE(forFive, forTwo);
    EXPECT_TRUE(kelvoraRows(trackingRows).isEmpty());
}

// Kelvora's four tables after an undo hold exactly the rows they held before
// the export, keys included.
struct UndoCase {
    const char* name;
    bool deduct;
    bool replace;
    bool customers;
};

void PrintTo(const UndoCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExactUndoTest : public ExportJournalTest, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(ExactUndoTest, ReturnsKelvoraToItsRowsBeforeTheExport)
{
    const UndoCase& c = GetParam();
    session.settings.DEDUCT_SALES = c.deduct;
    session.settings.PROCESS_INVENTORY = c.replace;
    kelvora->execute(
        "insert into item_tracking (item_number, c_number, quantity_shipped) values (501, 7, 9)");
    kelvora->execute("update inventory set inventory_onhand = null where item_number = 501");
    stageSale("L-1", "1001", 500, 2.5);
    stageSale("L-2", "1002", 501, 1);
    stageOnHand(500, 40);
    stageCustomer("Smith & Sons");
    stageCustomer("Jones Hardware");
    const QList<QStringList> before = kelvoraContents();

    if (c.customers) {
        op.answerYes();
        op.answerStartingNumber(QStringLiteral("1000"));
        exportCustomers(*ctx);
    } else {
        exportItemsAnswering(false);
    }
    ASSERT_NE(kelvoraContents(), before);

    op = ScriptedOperator();
    op.answerYes();
    undoLastExport(*ctx);
    EXPECT_EQ(op.boxes().last().text, "Undid " +
                                          QString(c.customers ? "the export of customers of "
                                                              : "the export "
                                                                "of items of ") +
                                          momentOf(1) + ": Kelvora no longer holds what it wrote.");
    // The counts name what the question said the export wrote.
    const QString question = op.boxes().first().text;
    const qsizetype wrote = question.indexOf("It wrote ") + 9;
    EXPECT_EQ(ctx->outcome.summary.toStdString(),
              ("Took out " +
               QString(c.customers ? "the export of customers of " : "the export of items of ") +
               momentOf(1) + ": " + question.mid(wrote, question.indexOf(". Undoing") - wrote) +
               ".")
                  .toStdString());
    EXPECT_EQ(kelvoraContents(), before);
    EXPECT_EQ(rows("select State from Export_Journal"), (QList<QStringList>{{"undone"}}));
}

INSTANTIATE_TEST_SUITE_P(Exports, ExactUndoTest,
                         ::testing::Values(UndoCase{"tracking only", false, false, false},
                                           UndoCase{"with deduction", true, false, false},
                                           UndoCase{"with inventory replacement", true, true,
                                                    false},
                                           UndoCase{"customers", false, false, true}),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

TEST_F(ExportJournalTest, UndoShowsWhatItTakesBackAndStepsBackOneExportAtATime)
{
    session.settings.DEDUCT_SALES = true;
    const QList<QStringList> empty = kelvoraContents();
    stageSale("L-1", "1001", 500, 2);
    exportItemsAnswering(true);
    const QList<QStringList> afterFirst = kelvoraContents();
    stageSale("L-2", "1002", 501, 1.5);
    stageSale("L-3", "1003", 501, 1);
    exportItemsAnswering(true);

    op = ScriptedOperator();
    op.answerNo();
    undoLastExport(*ctx);
    EXPECT_EQ(
        op.boxes(),
        (QList<Box>{{Box::QuestionNoByDefault,
                     "Undo the export of items of " + momentOf(2) + " into " + kelvora->location() +
                         " ?\r\n\r\nIt wrote 2 sales lines with a total quantity of 2.5; the "
                         "on-hand quantity of 1 items. Undoing removes what it added and gives "
                         "back the on-hand quantities it deducted.",
                     "Undo Last Export"}}));
    for (const QList<QStringList>& expected : {afterFirst, empty}) {
        op = ScriptedOperator();
        op.answerYes();
        undoLastExport(*ctx);
        EXPECT_EQ(kelvoraContents(), expected);
    }
    op = ScriptedOperator();
    undoLastExport(*ctx);
    EXPECT_EQ(op.boxes(),
              (QList<Box>{{Box::Inform, "No export is left to undo.", "Undo Last Export"}}));
}

struct InTheWayCase {
    const char* name;
    const char* change;   // made in Kelvora after the export
    const char* named;    // the line of the refusal naming what stands in the way
    bool replace = false; // the export replaced the on-hand values, item 500's with 8
};

void PrintTo(const InTheWayCase& c, std::ostream* os)
{
    *os << c.name;
}

class UndoRefusedTest : public ExportJournalTest,
                        public ::testing::WithParamInterface<InTheWayCase> {};

TEST_P(UndoRefusedTest, ChangesNothingAndNamesTheRowsInTheWay)
{
    const InTheWayCase& c = GetParam();
    session.settings.DEDUCT_SALES = true;
    session.settings.PROCESS_INVENTORY = c.replace;
    stageSale("L-1", "1001", 500, 2);
    stageOnHand(500, 8);
    exportItemsAnswering(false);

    kelvora->execute(QString::fromLatin1(c.change));
    const QList<QStringList> changed = kelvoraContents();
    op = ScriptedOperator();
    op.answerYes();
    undoLastExport(*ctx);
    EXPECT_EQ(op.boxes().last(),
              (Box{Box::Inform,
                   "Kelvora changed after the export of items of " + momentOf(1) +
                       ", so it cannot be undone exactly:\r\n\r\n" + c.named + undoRefusalEnd,
                   "Undo Last Export"}));
    EXPECT_EQ(kelvoraContents(), changed);
    EXPECT_EQ(rows("select State from Export_Journal"), (QList<QStringList>{{"exported"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, UndoRefusedTest,
    ::testing::Values(
        InTheWayCase{"row_edited", "update item_tracking set quantity_shipped = 3",
                     "The sales line of invoice 1001 (item 500, customer 7, quantity 2) was "
                     "changed in item_tracking."},
        InTheWayCase{
            "row_gone", "delete from item_tracking",
            "The sales line of invoice 1001 (item 500, customer 7, quantity 2) is no longer in "
            "item_tracking."},
        InTheWayCase{"replaced_on_hand_changed",
                     "update inventory set inventory_onhand = 6.5 where item_number = 500",
                     "Item 500 has 6.5 on hand where the export left 8.", true},
        InTheWayCase{"deducted_item_gone", "delete from inventory where item_number = 500",
                     "Item 500 is no longer in inventory."}),
    [](const auto& info) { return std::string(info.param.name); });

// A deduction is given back onto whatever Kelvora holds now: a sale another
// workstation exported since, or a count in Kelvora, stays.
TEST_F(ExportJournalTest, UndoGivesBackTheDeductionOntoWhatChangedSince)
{
    struct Case {
        const char* name;
        const char* change;        // made in Kelvora after the export left item 500 at 8
        QList<QStringList> onHand; // items 500 and 501 after the undo
    };
    const Case cases[] = {
        {"sold meanwhile",
         "update inventory set inventory_onhand = inventory_onhand - 3 where item_number = 500",
         {{"500", "7"}, {"501", "10"}}},
        {"counted in Kelvora",
         "update inventory set inventory_onhand = 20.5",
         {{"500", "22.5"}, {"501", "20.5"}}},
    };
    session.settings.DEDUCT_SALES = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kelvora->execute("update inventory set inventory_onhand = 10");
        stageSale(QStringLiteral("L-%1").arg(c.name), "1001", 500, 2);
        exportItemsAnswering(true);
        kelvora->execute(QString::fromLatin1(c.change));

        op = ScriptedOperator();
        op.answerYes();
        undoLastExport(*ctx);
        EXPECT_EQ(op.boxes().last().text, "Undid the export of items of " +
                                              momentOf(states().size()) +
                                              ": Kelvora no longer holds what it wrote.");
        EXPECT_EQ(kelvoraRows("select item_number, inventory_onhand from inventory order by "
                              "item_number"),
                  c.onHand);
        EXPECT_TRUE(kelvoraRows(trackingRows).isEmpty());
        EXPECT_EQ(states().last(), "undone");
    }
}

// A journal whose deduction is not what the export's lines of the item
// shipped (a damaged or edited staging file) is not believed: the undo is
// refused before it asks, naming the item, and nothing changes.
TEST_F(ExportJournalTest, UndoRefusesADeductionItsLinesDoNotAddUpTo)
{
    struct Case {
        const char* name;
        const char* tampering; // of the staging file's journal after the export
        const char* named;
    };
    const Case cases[] = {
        {"raised",
         "update Export_Journal_OnHand set OnHand_Deducted = OnHand_Deducted + 99999 "
         "where Item_Number = 500",
         "Item 500: the journal says the export deducted 100002.5, but the sales lines it wrote "
         "of the item ship 3.5."},
        {"item it sold none of",
         "insert into Export_Journal_OnHand (Export_Id, Item_Number, OnHand_Before, "
         "OnHand_After, OnHand_Deducted) select max(id), 501, 10, 7, 3 from Export_Journal",
         "Item 501: the journal says the export deducted 3, but the sales lines it wrote of the "
         "item ship 0."},
    };
    session.settings.DEDUCT_SALES = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stageSale(QStringLiteral("L-%1-1").arg(c.name), "1001", 500, 2);
        stageSale(QStringLiteral("L-%1-2").arg(c.name), "1002", 500, 1.5);
        exportItemsAnswering(true);
        exec(QString::fromLatin1(c.tampering));
        const QList<QStringList> exported = kelvoraContents();

        op = ScriptedOperator();
        ctx = std::make_unique<CommandContext>(CommandContext{session, op, *staging, {}});
        undoLastExport(*ctx);
        EXPECT_EQ(
            op.boxes(),
            (QList<Box>{{Box::Inform,
                         "Halvane cannot undo the export of items of " + momentOf(states().size()) +
                             ": the export journal in the staging file does not agree "
                             "with itself about what the export deducted, so what the undo "
                             "would give back is not known:\r\n\r\n" +
                             c.named +
                             "\r\n\r\nThe journal was damaged or edited after the "
                             "export. Nothing was changed; correct Kelvora by hand, using "
                             "the Export History list.",
                         "Undo Last Export"}}));
        EXPECT_TRUE(ctx->outcome.needsAttention());
        EXPECT_EQ(kelvoraContents(), exported);
        EXPECT_EQ(states().last(), "exported");
        exec("update Export_Journal set State = 'undone'");
    }
}

// A refusal names twelve rows in the way and counts those past them.
TEST_F(ExportJournalTest, UndoRefusalNamesTwelveRowsAndCountsOnlyTheRest)
{
    struct Case {
        int changed; // lines of the export changed in Kelvora since
        const char* end;
    };
    const Case cases[] = {{12, ""}, {13, "\r\n... and 1 more."}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changed);
        exec("delete from Brimwell");
        for (int i = 1; i <= c.changed; ++i)
            stageSale(QStringLiteral("L-%1-%2").arg(c.changed).arg(i), QString::number(1000 + i),
                      500, 1);
        exportItemsAnswering(false);
        kelvora->execute("update item_tracking set quantity_shipped = 9");

        QStringList named;
        for (int i = 1; i <= 12; ++i)
            named << QStringLiteral(
                         "The sales line of invoice %1 (item 500, customer 7, quantity 1) "
                         "was changed in item_tracking.")
                         .arg(1000 + i);
        op = ScriptedOperator();
        op.answerYes();
        undoLastExport(*ctx);
        EXPECT_EQ(op.boxes().last().text.toStdString(),
                  ("Kelvora changed after the export of items of " + momentOf(states().size()) +
                   ", so it cannot be undone exactly:\r\n\r\n" + named.join("\r\n") + c.end +
                   undoRefusalEnd)
                      .toStdString());
        kelvora->execute("delete from item_tracking");
    }
}

TEST_F(ExportJournalTest, CustomerWithSalesStandsInTheWay)
{
    stageCustomer("Smith & Sons");
    op.answerYes();
    op.answerStartingNumber(QStringLiteral("1000"));
    exportCustomers(*ctx);
    kelvora->execute("insert into item_tracking (item_number, c_number, quantity_shipped) values "
                     "(500, 1001, 1)");
    const QList<QStringList> changed = kelvoraContents();
    op = ScriptedOperator();
    op.answerYes();
    undoLastExport(*ctx);
    EXPECT_EQ(op.boxes().last().text,
              "Kelvora changed after the export of customers of " + momentOf(1) +
                  ", so it cannot be undone exactly:\r\n\r\nCustomer 1001 (Smith & Sons) "
                  "has 1 sales lines in item_tracking." +
                  undoRefusalEnd);
    EXPECT_EQ(kelvoraContents(), changed);
}

TEST_F(ExportJournalTest, ExportWithoutRowKeysIsNotUndone)
{
    JournalEntry entry;
    entry.exportedAt = QDateTime(QDate(2026, 12, 15), QTime(9, 12));
    entry.kelvoraFile = kelvora->location();
    entry.tracking << JournalTrackingRow{QVariant(), "TXN-1", "L-1", 500, 7, "2026-12-15", 1001, 2};
    ExportJournal journal(staging->database());
    journal.setState(journal.addPending(entry), ExportState::Exported);
    kelvora->execute(
        "insert into item_tracking (item_number, c_number, invoice_date, invoice_number, "
        "quantity_shipped) values (500, 7, '2026-12-15', 1001, 2)");
    const QList<QStringList> before = kelvoraContents();

    undoLastExport(*ctx);
    EXPECT_EQ(
        op.boxes(),
        (QList<Box>{
            {Box::Inform,
             "Halvane cannot undo the export of items of 12/15/2026 at 09:12: " +
                 kelvoraNamed(kelvora->location()) +
                 " gave no row keys when the export wrote into it, so the rows it wrote cannot be "
                 "told from others. Nothing was changed; correct Kelvora by hand, using the Export "
                 "History list.",
             "Undo Last Export"}}));
    EXPECT_EQ(kelvoraContents(), before);
}

TEST_F(ExportJournalTest, CustomerExportWithoutRowKeysIsNotUndone)
{
    struct Case {
        const char* name;
        QVariant customerKey;
        QVariant historyKey;
    };
    const Case cases[] = {{"history rows", 1, QVariant()}, {"customer rows", QVariant(), 1}};
    kelvora->execute("insert into customer (c_number, c_name) values (1001, 'Smith & Sons')");
    kelvora->execute("insert into cust_sales_history (C_Number, Sales_Category) values (1001, 1)");
    const QList<QStringList> before = kelvoraContents();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JournalEntry entry;
        entry.kind = ExportKind::Customers;
        entry.exportedAt = QDateTime(QDate(2026, 12, 15), QTime(9, 12));
        entry.kelvoraFile = kelvora->location();
        entry.customers << JournalCustomer{c.customerKey, 1001, "Smith & Sons", {}, {}, {}, {}};
        entry.history << JournalHistoryRow{c.historyKey, 1001, 1};
        ExportJournal journal(staging->database());
        journal.setState(journal.addPending(entry), ExportState::Exported);

        op = ScriptedOperator();
        undoLastExport(*ctx);
        EXPECT_EQ(op.boxes(),
                  (QList<Box>{{Box::Inform,
                               "Halvane cannot undo the export of customers of 12/15/2026 at "
                               "09:12: " +
                                   kelvoraNamed(kelvora->location()) +
                                   " gave no row keys when the export wrote into it, so the rows "
                                   "it wrote cannot be told from others. Nothing was changed; "
                                   "correct Kelvora by hand, using the Export History list.",
                               "Undo Last Export"}}));
        EXPECT_EQ(kelvoraContents(), before);
        exec("update Export_Journal set State = 'undone'");
    }
}

struct QuestionCase {
    const char* name;
    qsizetype lines;         // sales lines the export wrote
    qsizetype onHand;        // items whose on-hand quantity it changed
    QList<qint64> customers; // the customer numbers it gave out
    const char* whatItWrote; // the question after "It wrote "
};

void PrintTo(const QuestionCase& c, std::ostream* os)
{
    *os << c.name;
}

QList<qint64> numbersFrom(qint64 first, qsizetype count, qint64 step = 1)
{
    QList<qint64> numbers;
    for (qsizetype i = 0; i < count; ++i)
        numbers << first + i * step;
    return numbers;
}

class UndoQuestionTest : public ExportJournalTest,
                         public ::testing::WithParamInterface<QuestionCase> {};

// The question names only what this export did, and however many customers
// it created, it stays a few lines long; No is its default and changes nothing.
TEST_P(UndoQuestionTest, NamesWhatTheExportWroteInAFewLinesWithNoAsDefault)
{
    const QuestionCase& c = GetParam();
    JournalEntry entry;
    entry.kind = c.customers.isEmpty() ? ExportKind::Items : ExportKind::Customers;
    entry.exportedAt = QDateTime(QDate(2026, 12, 15), QTime(9, 12));
    entry.kelvoraFile = kelvora->location();
    for (qsizetype i = 0; i < c.lines; ++i)
        entry.tracking << JournalTrackingRow{i + 1, "TXN-1", "L-1", 500, 7, "2026-12-15", 1001, 2};
    for (qsizetype i = 0; i < c.onHand; ++i)
        entry.onHand << JournalOnHand{500 + i, 10, 8, {}};
    for (qint64 number : c.customers) {
        entry.customers << JournalCustomer{number, number, "Smith & Sons", {}, {}, {}, {}};
        entry.history << JournalHistoryRow{number, number, 1};
    }
    ExportJournal journal(staging->database());
    journal.setState(journal.addPending(entry), ExportState::Exported);

    op.answerNo();
    undoLastExport(*ctx);
    EXPECT_EQ(op.boxes(), (QList<Box>{{Box::QuestionNoByDefault,
                                       "Undo the export of " +
                                           QString(c.customers.isEmpty() ? "items" : "customers") +
                                           " of 12/15/2026 at 09:12 into " +
                                           QDir::toNativeSeparators(kelvora->location()) +
                                           " ?\r\n\r\nIt wrote " + c.whatItWrote,
                                       "Undo Last Export"}}));
    EXPECT_EQ(states(), QStringList{"exported"});
}

INSTANTIATE_TEST_SUITE_P(
    Exports, UndoQuestionTest,
    ::testing::Values(
        QuestionCase{"lines_and_on_hand",
                     2,
                     1,
                     {},
                     "2 sales lines with a total quantity of 4; the on-hand quantity of 1 items. "
                     "Undoing removes what "
                     "it added and puts back the on-hand quantities it changed."},
        QuestionCase{"lines_only",
                     1,
                     0,
                     {},
                     "1 sales lines with a total quantity of 2. Undoing removes what it added."},
        QuestionCase{"on_hand_only",
                     0,
                     2,
                     {},
                     "the on-hand quantity of 2 items. Undoing puts back the on-hand quantities it "
                     "changed."},
        QuestionCase{"customers_in_runs", 0, 0,
                     numbersFrom(1001, 4) + QList<qint64>{1006} + numbersFrom(1008, 3),
                     "8 customers (1001 to 1004, 1006, 1008 to 1010) with their sales history. "
                     "Undoing removes what "
                     "it added."},
        QuestionCase{"eight_hundred_customers", 0, 0, numbersFrom(1001, 800),
                     "800 customers (1001 to 1800) with their sales history. Undoing removes what "
                     "it added."},
        QuestionCase{"eight_hundred_customers_apart", 0, 0, numbersFrom(1001, 800, 2),
                     "800 customers (1001, 1003, 1005, 1007, 1009, 1011, 1013, 1015, 1017, 1019, "
                     "1021, 1023 and 788 "
                     "more) with their sales history. Undoing removes what it added."}),
    [](const auto& info) { return std::string(info.param.name); });

#include "ExportItemsTexts.h"
#include "KelvoraFixture.h"
#include "KelvoraRefusal.h"
#include "LocaleScope.h"
#include "core/Errors.h"
#include "export/ExportItems.h"

using namespace halvane;
using namespace halvane::testing;

namespace {
const QString tracking =
    QStringLiteral("select item_number, c_number, invoice_date, invoice_number, quantity_shipped "
                   "from item_tracking order by id");
const QString onHand =
    QStringLiteral("select item_number, inventory_onhand from inventory order by item_number");
} // namespace

class ExportItemsTest : public KelvoraFixture {
protected:
    void stageSale(const QString& ref, qint64 customer, qint64 item, double quantity)
    {
        exec("insert into Brimwell (Invoice_Date, Invoice_Ref, C_Name, Quantity, C_Number, "
             "Item_Number) "
             "values ('2026-12-15', ?, 'x', ?, ?, ?)",
             {ref, quantity, customer, item});
    }
    void stageOnHand(qint64 item, double quantity)
    {
        exec(
            "insert into QB_Inventory (Item_Name, Quantity_OnHand, Item_Number) values ('x', ?, ?)",
            {quantity, item});
    }
    QList<QStringList> kelvoraRows(const QString& sql) { return rowsOf(*kelvora, sql); }
};

TEST_F(ExportItemsTest, NothingValidated)
{
    op.answerNo(); // unused unless inventory processing asks
    exportItems(*ctx);
    EXPECT_EQ(op.boxes(),
              (QList<Box>{
                  {Box::Inform,
                   "No items were found to export.  Be sure to 'Validate Items' before exporting.",
                   "Export Data"}}));

    op = ScriptedOperator();
    session.settings.PROCESS_INVENTORY = true;
    addItem(1, "a");
    stageOnHand(1, 4);
    op.answerNo();
    exportItems(*ctx);
    EXPECT_EQ(op.boxTexts(),
              (QStringList{"No items were found to export. OK to process inventory ?"}));
    EXPECT_TRUE(kelvoraRows(tracking).isEmpty());
    EXPECT_EQ(kelvoraRows(onHand), (QList<QStringList>{{"1", "0"}}));
}

TEST_F(ExportItemsTest, InventoryOnlyWhenNoLineIsValidated)
{
    session.settings.PROCESS_INVENTORY = true;
    addItem(1, "a");
    addItem(2, "b");
    addItem(3, "c");
    kelvora->execute("update inventory set inventory_onhand = 50");
    stageOnHand(1, 4.5);
    stageOnHand(2, 0);  // not written
    stageOnHand(0, 9);  // not matched
    stageOnHand(3, -2); // not written
    op.answerYes();
    op.answerNo();
    exportItems(*ctx);
    EXPECT_EQ(kelvoraRows(onHand), (QList<QStringList>{{"1", "4.5"}, {"2", "0"}, {"3", "0"}}));
    EXPECT_EQ(op.boxTexts(),
              (QStringList{"No items were found to export. OK to process inventory ?",
                           "Inventory Export Complete.  Total Inventory: 4.5", lastQuestion("0")}));
    EXPECT_EQ(count("QB_Inventory"), 4);
}

TEST_F(ExportItemsTest, ExportsLinesWithBothNumbersAndDerivesInvoiceNumbers)
{
    stageSale("1001", 7, 500, 2);
    stageSale(" 12.9 ", 7, 500, 1.25);
    stageSale("INV-3", 7, 501, 1);
    stageSale("", 8, 501, 3);
    stageSale("99", 0, 500, 5); // customer not found: skipped
    stageSale("98", 9, 0, 5);   // item not found: skipped
    op.answerYes();
    op.answerNo();
    exportItems(*ctx);
    EXPECT_EQ(kelvoraRows(tracking), (QList<QStringList>{{"500", "7", "2026-12-15", "1001", "2"},
                                                         {"500", "7", "2026-12-15", "12", "1.25"},
                                                         {"501", "7", "2026-12-15", "0", "1"},
                                                         {"501", "8", "2026-12-15", "0", "3"}}));
    EXPECT_EQ(
        op.boxTexts(),
        (QStringList{exportQuestion,
                     lastQuestion("7.25",
                                  "4 of the 6 lines staged went to Kelvora; 2 did not (1 without a "
                                  "Kelvora customer number, 1 without a Kelvora item number).")}));
    EXPECT_EQ(op.boxes().last().title, QStringLiteral("Export to Kelvora"));
    EXPECT_EQ(count("Brimwell"), 6); // No keeps the staged lines
}

TEST_F(ExportItemsTest, TotalsShowWithoutBinaryNoise)
{
    session.settings.PROCESS_INVENTORY = true;
    addItem(500, "a");
    addItem(501, "b");
    stageSale("1", 7, 500, 1.1);
    stageSale("2", 7, 501, 2.2);
    stageOnHand(500, 0.1);
    stageOnHand(501, 0.2);
    op.answerYes();
    op.answerNo();
    exportItems(*ctx);
    EXPECT_EQ(op.boxTexts(),
              (QStringList{exportQuestion, "Inventory Export Complete.  Total Inventory: 0.3",
                           lastQuestion("3.3")}));
}

TEST_F(ExportItemsTest, OnlyUnmatchedCustomersStillAskAndShipNothing)
{
    stageSale("1", 0, 500, 5);
    op.answerYes();
    op.answerYes();
    exportItems(*ctx);
    EXPECT_TRUE(kelvoraRows(tracking).isEmpty());
    EXPECT_EQ(op.boxTexts(),
              (QStringList{
                  exportQuestion,
                  lastQuestion(
                      "0", "0 of the 1 line staged went to Kelvora; 1 did not (1 without a Kelvora "
                           "customer number)."),
                  "Entries have been cleared"}));
    EXPECT_EQ(count("Brimwell"), 0);
}

TEST_F(ExportItemsTest, DeductionWarnsAboutMissingItemsAndReplacementWins)
{
    session.settings.DEDUCT_SALES = true;
    addItem(500, "a");
    kelvora->execute("update inventory set inventory_onhand = 10");
    stageSale("1", 7, 500, 3);
    stageSale("2", 7, 777, 1); // no Kelvora item: warned, tracked all the same
    op.answerYes();
    op.answerNo();
    exportItems(*ctx);
    EXPECT_EQ(kelvoraRows(onHand), (QList<QStringList>{{"500", "7"}}));
    EXPECT_EQ(kelvoraRows("select item_number from item_tracking order by id"),
              (QList<QStringList>{{"500"}, {"777"}}));
    EXPECT_EQ(op.boxes()[1],
              (Box{Box::Inform, "Warning - Item Not Found: 777", "Update Inventory"}));

    session.settings.PROCESS_INVENTORY = true;
    stageOnHand(500, 42);
    op = ScriptedOperator();
    op.answerYes();
    op.answerNo();
    exportItems(*ctx);
    EXPECT_EQ(kelvoraRows(onHand), (QList<QStringList>{{"500", "42"}}));
    EXPECT_EQ(op.boxTexts(),
              (QStringList{exportQuestion, "Warning - Item Not Found: 777",
                           "Inventory Export Complete.  Total Inventory: 42", lastQuestion("4")}));
}

TEST_F(ExportItemsTest, FailureLeavesKelvoraAndStagingAsTheyWere)
{
    session.settings.DEDUCT_SALES = true;
    session.settings.PROCESS_INVENTORY = true;
    addItem(500, "a");
    kelvora->execute("update inventory set inventory_onhand = 10");
    stageSale("1", 7, 500, 3);
    stageSale("2", 7, 500, 4);
    stageOnHand(500, 42);
    // The second tracking row is refused in the middle of the export.
    const KelvoraRefusal refusal(*kelvora, "before insert", "item_tracking",
                                 "new.invoice_number = 2");
    op.answerYes();
    try {
        exportItems(*ctx);
        FAIL() << "the refused row must fail the export";
    } catch (const DatabaseError& error) {
        // A server's text names the server before the engine's own.
        EXPECT_TRUE(error.description().endsWith(QStringLiteral("disk full")))
            << error.description().toStdString();
    }
    EXPECT_TRUE(kelvoraRows(tracking).isEmpty());
    EXPECT_EQ(kelvoraRows(onHand), (QList<QStringList>{{"500", "10"}}));
    EXPECT_EQ(count("Brimwell"), 2);
    EXPECT_EQ(count("QB_Inventory"), 1);
}

// Replacing Kelvora's on-hand quantities needs staged QuickBooks inventory
// with Kelvora item numbers: without any, replacing would set every quantity
// to 0, so none is touched but by the deduction, and the operator is told.
struct NoInventoryCase {
    const char* name;
    bool lineToExport;
    bool deduct;
    int unmatchedInventory; // inventory rows retrieved but not validated
    QList<QStringList> onHand;
    QList<Box> boxes;
    QString attention; // the export's reasons, joined by |
};

void PrintTo(const NoInventoryCase& c, std::ostream* os)
{
    *os << c.name;
}

class NoInventoryTest : public ExportItemsTest,
                        public ::testing::WithParamInterface<NoInventoryCase> {};

TEST_P(NoInventoryTest, LeavesOnHandQuantitiesAsTheyAre)
{
    const NoInventoryCase& c = GetParam();
    session.settings.PROCESS_INVENTORY = true;
    session.settings.DEDUCT_SALES = c.deduct;
    addItem(500, "a");
    addItem(501, "b");
    kelvora->execute("update inventory set inventory_onhand = 50");
    if (c.lineToExport)
        stageSale("1", 7, 500, 3);
    for (int i = 0; i < c.unmatchedInventory; ++i)
        stageOnHand(0, 9);
    op.answerYes();
    op.answerNo();
    exportItems(*ctx);
    EXPECT_EQ(kelvoraRows(onHand), c.onHand);
    EXPECT_EQ(op.boxes(), c.boxes);
    EXPECT_EQ(ctx->outcome.attention.join('|'), c.attention);
}

const QString keptOnHand =
    QStringLiteral("Kelvora's on-hand quantities were left as they are: %1. To replace them "
                   "with QuickBooks' quantities, use Tasks > Get Inventory On Hand, then "
                   "Validate items, before exporting.");

INSTANTIATE_TEST_SUITE_P(
    Export, NoInventoryTest,
    ::testing::Values(
        NoInventoryCase{
            "none_retrieved",
            true,
            false,
            0,
            {{"500", "50"}, {"501", "50"}},
            {{Box::Question, exportQuestion, "Export Data"},
             {Box::Inform, keptOnHand.arg("no QuickBooks inventory is staged"),
              "Export Inventory to Kelvora"},
             {Box::Question, lastQuestion("3"), "Export to Kelvora"}},
            "Kelvora's on-hand quantities left as they are: no QuickBooks inventory is staged"},
        NoInventoryCase{
            "none_validated_with_deduction",
            true,
            true,
            2,
            {{"500", "47"}, {"501", "50"}},
            {{Box::Question, exportQuestion, "Export Data"},
             {Box::Inform,
              keptOnHand.arg(
                  "none of the 2 QuickBooks inventory items staged has a Kelvora item number"),
              "Export Inventory to Kelvora"},
             {Box::Question, lastQuestion("3"), "Export to Kelvora"}},
            "Kelvora's on-hand quantities left as they are: none of the 2 QuickBooks inventory "
            "items staged has a Kelvora item number"},
        NoInventoryCase{
            "nothing_to_export_either",
            false,
            false,
            0,
            {{"500", "50"}, {"501", "50"}},
            {{Box::Inform,
              "No items were found to export.  Be sure to 'Validate Items' before "
              "exporting.\r\n\r\n"
              "There is no inventory to process either: no QuickBooks inventory is "
              "staged; use Tasks > "
              "Get Inventory On Hand, then Validate items, before exporting.",
              "Export Data"}},
            "Kelvora's on-hand quantities left as they are: no QuickBooks inventory is staged"},
        NoInventoryCase{"no_line_and_no_inventory_validated",
                        false,
                        false,
                        2,
                        {{"500", "50"}, {"501", "50"}},
                        {{Box::Inform,
                          "No items were found to export.  Be sure to 'Validate Items' before "
                          "exporting.\r\n\r\n"
                          "There is no inventory to process either: none of the 2 QuickBooks "
                          "inventory items staged has a Kelvora item number; use Tasks > "
                          "Get Inventory On Hand, then Validate items, before exporting.",
                          "Export Data"}},
                        "Kelvora's on-hand quantities left as they are: none of the 2 QuickBooks "
                        "inventory items staged has a Kelvora item "
                        "number"}),
    [](const auto& info) { return std::string(info.param.name); });

// Clearing after an export also discards the staged lines that did not go:
// the question says so, and No is then its default.
TEST_F(ExportItemsTest, TheClearQuestionSaysWhatDidNotGoAndThenDefaultsToNo)
{
    struct Case {
        const char* name;
        QList<std::pair<qint64, qint64>> lines; // customer and item number
        bool inventoryOnly;
        Box clearQuestion;
        QString summary;
        QStringList attention;
    };
    const Case cases[] = {
        {"everything went",
         {{7, 500}, {8, 501}},
         false,
         {Box::Question, lastQuestion("2"), "Export to Kelvora"},
         "2 lines exported; 0 on-hand values changed.",
         {}},
        {"some did not",
         {{7, 500}, {0, 500}, {7, 0}, {0, 0}},
         false,
         {Box::QuestionNoByDefault,
          lastQuestion(
              "1",
              "1 of the 4 lines staged went to Kelvora; 3 did not (1 without a Kelvora customer "
              "number, 1 without a Kelvora item number, 1 without either number)."),
          "Export to Kelvora"},
         "1 line exported, 3 lines left behind (1 without a Kelvora customer number, 1 without a "
         "Kelvora item number, 1 without either number); 0 on-hand values changed.",
         {"3 lines left behind (1 without a Kelvora customer number, 1 without a Kelvora item "
          "number, 1 without either number)"}},
        {"inventory only",
         {{7, 0}, {8, 0}},
         true,
         {Box::QuestionNoByDefault,
          lastQuestion("0", "0 of the 2 lines staged went to Kelvora; 2 did not (2 without a "
                            "Kelvora item number)."),
          "Export to Kelvora"},
         "0 lines exported, 2 lines left behind (2 without a Kelvora item number); 1 on-hand "
         "value changed.",
         {"no staged line has a Kelvora item number",
          "2 lines left behind (2 without a Kelvora item number)"}},
    };
    addItem(500, "a");
    stageOnHand(500, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        session.settings.PROCESS_INVENTORY = c.inventoryOnly;
        exec("delete from Brimwell");
        for (const auto& [customer, item] : c.lines)
            stageSale("1", customer, item, 1);
        op = ScriptedOperator();
        ctx->outcome = {};
        op.answerYes();
        op.answerNo();
        exportItems(*ctx);
        EXPECT_EQ(op.boxes().last(), c.clearQuestion);
        EXPECT_EQ(ctx->outcome.summary.toStdString(), c.summary.toStdString());
        EXPECT_EQ(ctx->outcome.attention.join('|').toStdString(),
                  c.attention.join('|').toStdString());
        EXPECT_EQ(count("Brimwell"), c.lines.size());
    }
}

TEST(InvoiceNumber, ReadsTheReferenceByTheLocaleOnly)
{
    struct Case {
        QLocale locale;
        const char* ref;
        qint64 number;
    };
    const Case cases[] = {{usEnglish(), "12.9", 12}, {usEnglish(), "1,234", 1234},
                          {usEnglish(), "12,9", 0},  {german(), "12,9", 12},
                          {german(), "1.234", 1234}, {german(), "12.9", 0}};
    for (const Case& c : cases) {
        const LocaleScope scope(c.locale);
        EXPECT_EQ(invoiceNumber(c.ref), c.number)
            << c.ref << " under " << c.locale.name().toStdString();
    }
}

TEST(InvoiceNumber, ReadsTheReferenceAsANumberRoundedDown)
{
    struct Case {
        const char* ref;
        qint64 number;
    };
    const Case cases[] = {{"1001", 1001}, {" 42 ", 42}, {"12.9", 12},  {"-3.5", -4},
                          {"INV-7", 0},   {"", 0},      {"1e3", 1000}, {"99999999999", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(invoiceNumber(c.ref), c.number) << c.ref;
}

// Sales exported to Kelvora, then changed in QuickBooks: what Check
// QuickBooks Changes finds of each change, says, and lists for the edit list,
// and what its corrections make of Kelvora.
#include "QuickBooksChangesFixture.h"
#include "RunSupport.h"
#include "core/CommandOutcome.h"
#include "export/UndoLastExport.h"
#include "reconcile/CheckQuickBooksChanges.h"
#include "reconcile/OfferCorrections.h"

#include <functional>

using namespace halvane;
using namespace halvane::testing;

namespace {

// A case's test name: its words joined by underscores, without dashes.
template <typename Case> std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    // GoogleTest accepts letters, digits and underscores in a parameter's test name and refuses
    // duplicates, so both steps are needed: "with --send-corrections" becomes
    // "with_sendcorrections". A case name with other punctuation needs its own replacement here.
    QString name = QString::fromUtf8(info.param.what);
    name.replace(QLatin1Char(' '), QLatin1Char('_'));
    name.remove(QLatin1Char('-'));
    return name.toStdString();
}

// One change made in QuickBooks after the export, with what two tests expect of it: the check
// alone, and the corrections followed by a second check.
struct ChangeCase {
    const char* what;
    // Applied to a fresh copy of the exported company, so that the difference from what was
    // exported is this edit alone.
    std::function<void(Company&)> change;
    // Compared in this order and exactly. The difference is QuickBooks' quantity less Kelvora's,
    // as text: 5 now against 2 sent gives "3", and a line gone that sent 3 gives "-3".
    QList<QStringList> listed; // sale, line, change, difference
    // Follows "Checked " in the summary and in the closing box, so it must match to the final full
    // stop.
    const char* counts;        // what the sentence says after the lines checked
    // What the corrections' question says after its first line; none where it is not asked.
    const char* corrections = nullptr;
    // TxnLineIDs. They are left out of the sales expected in Kelvora, and the check after the
    // corrections must list exactly these.
    QStringList notSent{}; // lines QuickBooks has that Kelvora still lacks after the corrections
};

// A failing case prints as its name, not as its bytes.
void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.what;
}
// The exported company has four lines: invoice 1001 with 2 Bolt and 3 Nut, invoice 1002 with 4
// Washer, and credit memo 5001 with 1 Hinge. A changed quantity is corrected by one sales line
// holding the difference; a changed item, customer or date takes two, one taking the old sale back
// and one writing the new. Two lines under a new customer therefore write 4.
const ChangeCase changeCases[] = {
    {"quantity up",
     [](Company& c) { c.edit("A-1").lines[0].quantity = "5"; },
     {{"Invoice 1001", "A-1-1", "quantity changed", "3"}},
     "4 exported lines from 01/01/2005 to 01/31/2005 with QuickBooks: 1 line differs in 1 "
     "sale (1 quantity changed).",
     "1 difference can be corrected, writing 1 sales line to Kelvora."},
    {"quantity down",
     [](Company& c) { c.edit("A-1").lines[0].quantity = "1"; },
     {{"Invoice 1001", "A-1-1", "quantity changed", "-1"}},
     "4 exported lines from 01/01/2005 to 01/31/2005 with QuickBooks: 1 line differs in 1 "
     "sale (1 quantity changed).",
     "1 difference can be corrected, writing 1 sales line to Kelvora."},
    {"item changed",
     [](Company& c) { c.edit("A-1").lines[0].item = "Hinge"; },
     {{"Invoice 1001", "A-1-1", "item changed", "0"}},
     "4 exported lines from 01/01/2005 to 01/31/2005 with QuickBooks: 1 line differs in 1 "
     "sale (1 item changed).",
     "1 difference can be corrected, writing 2 sales lines to Kelvora."},
    {"customer changed",
     [](Company& c) { c.edit("A-1").customer = "Old Mill"; },
     {{"Invoice 1001", "A-1-1", "customer changed", "0"},
      {"Invoice 1001", "A-1-2", "customer changed", "0"}},
     "4 exported lines from 01/01/2005 to 01/31/2005 with QuickBooks: 2 lines differ in 1 "
     "sale (2 customers changed).",
     "2 differences can be corrected, writing 4 sales lines to Kelvora."},
    {"line removed",
     [](Company& c) { c.edit("A-1").lines.removeLast(); },
     {{"Invoice 1001", "A-1-2", "line removed", "-3"}},
     "4 exported lines from 01/01/2005 to 01/31/2005 with QuickBooks: 1 line differs in 1 "
     "sale (1 line removed).",
     "1 difference can be corrected, writing 1 sales line to Kelvora."},
    {"sale deleted",
     [](Company& c) {
         // The sale must both go and be named among the deleted ones. If it is gone without being
         // listed there, the change is "not in QuickBooks" and no correction is offered for it.
         c.remove("B-1");
         c.deleted << "B-1";
     },
     {{"Invoice 1002", "B-1-1", "deleted", "-4"}},
     "4 exported lines from 01/01/2005 to 01/31/2005 with QuickBooks: 1 line differs in 1 "
     "sale (1 line of a deleted sale).",
     "1 difference can be corrected, writing 1 sales line to Kelvora."},
    {"voided",
     [](Company& c) {
         // A voided sale keeps its lines at quantity 0, which sets it apart from a removed line or
         // a deleted sale: the lines are still found, and the change reads "voided".
         for (Line& line : c.edit("A-1").lines)
             line.quantity = "0";
     },
     {{"Invoice 1001", "A-1-1", "voided", "-2"}, {"Invoice 1001", "A-1-2", "voided", "-3"}},
     "4 exported lines from 01/01/2005 to 01/31/2005 with QuickBooks: 2 lines differ in 1 "
     "sale (2 lines voided).",
     "2 differences can be corrected, writing 2 sales lines to Kelvora."},
    {"date moved outside the range",
     [](Company& c) { c.edit("B-1").date = "2005-03-01"; },
     {{"Invoice 1002", "B-1-1", "moved outside the range", "0"}},
     "4 exported lines from 01/01/2005 to 01/31/2005 with QuickBooks: 1 line differs in 1 "
     "sale (1 line moved outside the range).",
     "1 difference can be corrected, writing 2 sales lines to Kelvora."},
    {"credit memo changed",
     [](Company& c) { c.edit("C-1").lines[0].quantity = "3"; },
     {{"Credit memo 5001", "C-1-1", "quantity changed", "-2"}},
     "4 exported lines from 01/01/2005 to 01/31/2005 with QuickBooks: 1 line differs in 1 "
     "sale (1 quantity changed).",
     "1 difference can be corrected, writing 1 sales line to Kelvora."},
    {"line added",
     [](Company& c) {
         // A line that was never exported has nothing in Kelvora to correct, so no question is
         // expected. It stays in notSent and is listed again by the second check.
         c.edit("B-1").lines << Line{"B-1-2", "Bolt", "6"};
     },
     {{"Invoice 1002", "B-1-2", "line added, not yet sent", "6"}},
     "4 exported lines from 01/01/2005 to 01/31/2005 with QuickBooks: 1 line differs in 1 "
     "sale (1 line added, not yet sent).",
     nullptr,
     {"B-1-2"}},
    {"nothing changed",
     [](Company&) {},
     {},
     "4 exported lines from 01/01/2005 to 01/31/2005 with QuickBooks: no difference."},
};

} // namespace

// Runs both of its tests over changeCases. Its name differs by one letter from its base,
// QuickBooksChangesTest, which the tests without parameters use directly.
class QuickBooksChangeTest : public QuickBooksChangesTest,
                             public ::testing::WithParamInterface<ChangeCase> {
protected:
    // Kelvora's sales by item, customer, invoice and day; those that net to nothing left out.
    QList<QStringList> kelvoraSales()
    {
        // Corrections add rows beside the exported ones, so the rows are summed before comparing.
        // After "item changed", Bolt's 2 and -2 for invoice 1001 net to 0 and drop out, leaving
        // Hinge's 2.
        return rowsOf(*kelvora, "select item_number, c_number, invoice_number, date(invoice_date), "
                                "sum(quantity_shipped) from item_tracking group by 1, 2, 3, 4 "
                                "having sum(quantity_shipped) <> 0 order by 1, 2, 3, 4");
    }
    QList<QStringList> kelvoraOnHand()
    {
        // Items at 0 are left out because kelvoraCopyOf lists just the items that have sales. A
        // new case should not let an item's sales cancel out, since kelvoraCopyOf would still list
        // that item with 0.
        return rowsOf(*kelvora, "select item_number, inventory_onhand from inventory where "
                                "inventory_onhand <> 0 order by 1");
    }
};

// The company's sales as Kelvora should hold them, but for the lines notSent;
// sales are deducted from on-hand values that were 0.
struct KelvoraCopy {
    // Item number, customer number, reference, date and quantity, in the column order of
    // kelvoraSales.
    QList<QStringList> sales;
    // Item number and on-hand value, in the column order of kelvoraOnHand.
    QList<QStringList> onHand;
};
// Works out the expected state from the company itself rather than from the corrections, so a
// correction that is missing, doubled or has the wrong sign shows up as a mismatch.
KelvoraCopy kelvoraCopyOf(const Company& company, const QStringList& notSent)
{
    // A name missing from these tables would give the number 0 without any error, so a case that
    // uses a new item or customer needs an entry here.
    const QHash<QString, qint64> items{
        {"Bolt", 500}, {"Nut", 501}, {"Washer", 502}, {"Hinge", 503}};
    const QHash<QString, qint64> customers{{"Brook Farm", 7}, {"Old Mill", 8}};
    // QMap keeps its keys sorted, which gives the lists below the order that the queries sort by.
    // A QHash would make the comparison depend on hash order. Item keys compare as text, which
    // agrees with numeric order while the numbers have equal length.
    QMap<QStringList, double> sales;
    QMap<qint64, double> onHand;
    for (const Sale& sale : company.sales) {
        for (const Line& line : sale.lines) {
            // A credit memo counts as negative sales: its 1 Hinge becomes -1 sold, and so +1 on
            // hand.
            const double quantity = line.quantity.toDouble() * (sale.creditMemo ? -1 : 1);
            // A voided line must add no entry at all, not an entry of 0, because the queries
            // return no rows that net to 0.
            if (quantity == 0 || notSent.contains(line.txnLineId))
                continue;
            // Lines that share item, customer, reference and date add up under one key, as the
            // query's group by does.
            sales[{QString::number(items.value(line.item)),
                   QString::number(customers.value(sale.customer)), sale.ref, sale.date}] +=
                quantity;
            // On-hand values start from 0, so 2 Bolt sold leave -2.
            onHand[items.value(line.item)] -= quantity;
        }
    }
    // The totals become text because the rows read from Kelvora are lists of strings;
    // QString::number writes a whole double such as 5.0 as "5".
    KelvoraCopy copy;
    for (auto it = sales.cbegin(); it != sales.cend(); ++it)
        copy.sales << it.key() + QStringList{QString::number(it.value())};
    for (auto it = onHand.cbegin(); it != onHand.cend(); ++it)
        copy.onHand << QStringList{QString::number(it.key()), QString::number(it.value())};
    return copy;
}

TEST_P(QuickBooksChangeTest, IsFoundAndListedByItsSaleAndNothingIsWrittenToKelvora)
{
    const ChangeCase& c = GetParam();
    exportCompany(exportedCompany());
    // Whole rows are kept, so a changed value in any column shows, not just an added or missing
    // row.
    const QList<QStringList> kelvoraBefore =
        rowsOf(*kelvora, "select * from item_tracking order by 1");
    Company changed = exportedCompany();
    c.change(changed);
    writeCompany(changed);

    // Finding differences does not change the result: the check is Completed either way, and the
    // differences are told through the outcome's attention, tested below.
    EXPECT_EQ(checkQuickBooksChanges(*ctx, january, januaryEnd), ImportDataOutcome::Completed);
    EXPECT_EQ(listed(), c.listed);
    const QString sentence = QStringLiteral("Checked ") + QString::fromUtf8(c.counts);
    EXPECT_EQ(ctx->outcome.summary, sentence);
    EXPECT_EQ(op.boxes().last(), (Box{Box::Inform, sentence, "Check QuickBooks Changes"}));
    EXPECT_EQ(ctx->outcome.needsAttention(), !c.listed.isEmpty());
    EXPECT_EQ(rowsOf(*kelvora, "select * from item_tracking order by 1"), kelvoraBefore);
}

// Sent on the operator's Yes, the corrections make Kelvora's sales and
// on-hand values those of QuickBooks, and the next check finds nothing.
TEST_P(QuickBooksChangeTest, CorrectionsMakeKelvoraAgreeAndTheNextCheckFindsNothing)
{
    const ChangeCase& c = GetParam();
    // Set before the export, so that the exported sales are deducted too. Set later, the on-hand
    // values would reflect the corrections alone and not match kelvoraCopyOf.
    session.settings.DEDUCT_SALES = true;
    exportCompany(exportedCompany());
    Company changed = exportedCompany();
    c.change(changed);
    writeCompany(changed);

    // The answer is scripted just for the cases that ask. An unused Yes would fail the answersLeft
    // check below, which is how a question that was never put is noticed.
    if (c.corrections)
        op.answerYes();
    offerCorrections(*ctx, findQuickBooksChanges(*ctx, january, januaryEnd));
    EXPECT_FALSE(op.answersLeft());
    QList<Box> questions = op.boxes();
    // Sentences shown for information are dropped from this copy of the boxes, so the comparison
    // proves both the question's text and that no other question was asked.
    questions.removeIf([](const Box& box) { return box.kind == Box::Inform; });
    if (c.corrections)
        EXPECT_EQ(questions,
                  (QList<Box>{{Box::QuestionNoByDefault,
                               QStringLiteral("Send the corrections to Kelvora ?\r\n\r\n") +
                                   QString::fromUtf8(c.corrections),
                               "Check QuickBooks Changes"}}));
    else
        EXPECT_EQ(questions, QList<Box>{});
    // For "quantity up" the export wrote 2 Bolt and the correction 3, so both sides give 5 sold
    // and -5 on hand.
    const KelvoraCopy copy = kelvoraCopyOf(changed, c.notSent);
    EXPECT_EQ(kelvoraSales(), copy.sales);
    EXPECT_EQ(kelvoraOnHand(), copy.onHand);

    // A fresh operator and an empty outcome keep the corrections' boxes, answers and attention out
    // of the second check.
    op = ScriptedOperator();
    ctx->outcome = {};
    checkQuickBooksChanges(*ctx, january, januaryEnd);
    QStringList left;
    for (const QStringList& line : listed())
        left << line[1];
    // The second column of a listed row is its TxnLineID, the form notSent uses.
    EXPECT_EQ(left, c.notSent);
}

INSTANTIATE_TEST_SUITE_P(EachChange, QuickBooksChangeTest, ::testing::ValuesIn(changeCases),
                         caseName<ChangeCase>);

TEST_F(QuickBooksChangesTest, AQuickBooksWithoutTheListOfDeletedSalesIsSaidSo)
{
    exportCompany(exportedCompany());
    Company changed = exportedCompany();
    // Removed without being added to the deleted sales; the wrapped processor below gives no list
    // of them in any case.
    changed.remove("B-1");
    writeCompany(changed);
    const RequestProcessorFactory standIn = standInProcessorFactory(dir.path());
    ctx->newRequestProcessor = [standIn] {
        return std::make_unique<WithoutDeletedList>(standIn());
    };

    checkQuickBooksChanges(*ctx, january, januaryEnd);
    EXPECT_EQ(listed(), (QList<QStringList>{{"Invoice 1002", "B-1-1", "not in QuickBooks", "-4"}}));
    EXPECT_TRUE(ctx->outcome.summary.endsWith(
        QStringLiteral("QuickBooks gave no list of deleted transactions (QuickBooks found an "
                       "error when parsing the provided XML text stream.; it came with qbXML "
                       "2.0): a sale it has no more is counted as not in QuickBooks, deleted or "
                       "not.")))
        << ctx->outcome.summary.toStdString();
    // The missing list weakens the wording for the sale, not its weight: the line still counts as
    // one that differs.
    EXPECT_EQ(ctx->outcome.ending().toStdString(),
              "needs attention: 1 exported line differs in QuickBooks now from what went to "
              "Kelvora");
}

TEST_F(QuickBooksChangesTest, TheLastPageComparesTheRangeDayByDay)
{
    exportCompany(exportedCompany());
    Company changed = exportedCompany();
    changed.edit("A-1").lines[0].quantity = "5";
    changed.edit("B-1").date = "2005-03-01";
    writeCompany(changed);

    checkQuickBooksChanges(*ctx, january, januaryEnd);
    // Part 2 holds the days. 01/05 has 5 + 3 = 8 in QuickBooks against 2 + 3 = 5 in Kelvora; 01/06
    // lost its 4 to March, outside the range; 01/07 agrees at -1 for the credit memo and is listed
    // all the same, with a difference of 0.
    EXPECT_EQ(rows(QStringLiteral("select Line, QB_Quantity, Kelvora_Quantity, Difference from "
                                  "QB_Changes where Part = 2 order by id")),
              (QList<QStringList>{{"01/05/2005", "8", "5", "3"},
                                  {"01/06/2005", "0", "4", "-4"},
                                  {"01/07/2005", "-1", "-1", "0"}}));
    // The days come after every sale.
    EXPECT_EQ(count(QStringLiteral("select count(*) from QB_Changes where Part = 1 and "
                                   "Group_Order >= (select min(Group_Order) from QB_Changes "
                                   "where Part = 2)")),
              0);
}

TEST_F(QuickBooksChangesTest, LinesNeverExportedAreNotItsBusiness)
{
    // An invoice of a customer Kelvora does not know stays unexported, and
    // so does a line of an item it does not know, which stays staged.
    Company company = exportedCompany();
    // These two lines are in the company from the first import on, so what keeps them out of the
    // export is the unknown customer and the unknown item, not their being added late.
    company.sales << Sale{"D-1", "2005-01-08", "1003", "Nobody Known", {{"D-1-1", "Bolt", "9"}}};
    company.sale("A-1").lines << Line{"A-1-3", "Gadget", "1"};
    exportCompany(company);
    // From 9 to 1 would be listed as a changed quantity if the line had been exported.
    company.edit("D-1").lines[0].quantity = "1";
    // No field is changed here: A-1 goes through edit as it stands, and its staged but unexported
    // line A-1-3 must still not be listed.
    company.edit("A-1");
    writeCompany(company);

    checkQuickBooksChanges(*ctx, january, januaryEnd);
    EXPECT_EQ(listed(), QList<QStringList>{});
    EXPECT_FALSE(ctx->outcome.needsAttention());
}

// Kelvora holds nothing of an undone export: its lines are no longer compared.
TEST_F(QuickBooksChangesTest, AnUndoneExportsLinesAreNotCompared)
{
    exportCompany(exportedCompany());
    op.answerYes();
    undoLastExport(*ctx);
    // Stops the test here if the undo left rows behind, since the check below means something just
    // when Kelvora is empty.
    ASSERT_EQ(rowsOf(*kelvora, "select count(*) from item_tracking"), QList<QStringList>{{"0"}});
    Company changed = exportedCompany();
    // A change that would be listed if the undone lines were still compared; without it, an empty
    // list would prove nothing.
    changed.edit("A-1").lines[0].quantity = "5";
    writeCompany(changed);

    checkQuickBooksChanges(*ctx, january, januaryEnd);
    EXPECT_EQ(listed(), QList<QStringList>{});
    EXPECT_EQ(ctx->outcome.summary.toStdString(),
              "Checked 0 exported lines from 01/01/2005 to 01/31/2005 with QuickBooks: no "
              "difference.");
}

// An evening run's step reconcile: the sentence in the run's log, the
// activity log's row needing attention, status 3, and no list opened.
TEST_F(QuickBooksChangesTest, ARunsReconcileStepNeedsAttentionForADifference)
{
    exportCompany(exportedCompany());
    Company changed = exportedCompany();
    changed.edit("B-1").lines[0].quantity = "1";
    writeCompany(changed);

    // The dates are given year first on the command line, while the sentence in the log writes
    // them as 01/01/2005.
    const ProgramRun run =
        runInProcess({QStringLiteral("--workspace"), dir.path(), QStringLiteral("--from"),
                      QStringLiteral("2005-01-01"), QStringLiteral("--to"),
                      QStringLiteral("2005-01-31"), QStringLiteral("reconcile")});
    EXPECT_EQ(run.exitCode, finishedNeedingAttention) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(
        QStringLiteral("Step 1 (reconcile): Checked 4 exported lines from 01/01/2005 to "
                       "01/31/2005 with QuickBooks: 1 line differs in 1 sale (1 quantity "
                       "changed).")))
        << run.out.toStdString();
    // The newest row is taken, in case earlier commands logged rows of their own.
    EXPECT_EQ(rows(QStringLiteral("select Ending from Halvane_Activity order by id desc limit 1")),
              (QList<QStringList>{{"needs attention: 1 exported line differs in QuickBooks now "
                                   "from what went to Kelvora"}}));
    // The list is filled by the run as well, although it is not opened: 1 now against 4 sent gives
    // -3.
    EXPECT_EQ(listed(), (QList<QStringList>{{"Invoice 1002", "B-1-1", "quantity changed", "-3"}}));
}

// Undo Last Export takes the corrections back whole: Kelvora's rows and
// on-hand values as the export before them left them, taken-back rows and
// deductions given back included, and the check finds the differences again.
TEST_F(QuickBooksChangesTest, UndoLastExportTakesTheCorrectionsBackExactly)
{
    // With deductions on, the undo has on-hand values to restore as well as sales rows.
    session.settings.DEDUCT_SALES = true;
    exportCompany(exportedCompany());
    // Sales and inventory are read as one list, tagged and padded with nulls to equal columns. The
    // sales rows' own ids are not selected, so a row taken out and written back compares equal by
    // its contents.
    const auto kelvoraNow = [this] {
        return rowsOf(*kelvora, "select 'sale', item_number, c_number, invoice_date, "
                                "invoice_number, quantity_shipped from item_tracking union all "
                                "select 'item', item_number, inventory_onhand, null, null, null "
                                "from inventory order by 1, 2, 3, 4, 5, 6");
    };
    const QList<QStringList> beforeCorrections = kelvoraNow();
    Company changed = exportedCompany();
    // Three corrections in one export: the item change writes Bolt -2 and Hinge 2, the removed
    // line Nut -3, the credit memo Hinge -2, which makes 4 sales lines. Hinge's 2 and -2 cancel,
    // so 2 on-hand values change, Bolt's and Nut's.
    changed.edit("A-1").lines[0].item = "Hinge";
    changed.edit("A-1").lines.removeLast();
    changed.edit("C-1").lines[0].quantity = "3";
    writeCompany(changed);
    op.answerYes();
    offerCorrections(*ctx, findQuickBooksChanges(*ctx, january, januaryEnd));
    ASSERT_TRUE(ctx->outcome.summary.endsWith(
        QStringLiteral("Corrections sent to Kelvora: 3 differences corrected (4 sales lines "
                       "written; 2 on-hand values changed).")))
        << ctx->outcome.summary.toStdString();
    // Guards the comparison after the undo: had the corrections changed nothing, it would pass
    // without proving anything.
    ASSERT_NE(kelvoraNow(), beforeCorrections);
    // The corrections are the newest entry in the journal. The summary's parts are set apart by
    // two spaces, and the second part must mark the export as one of corrections.
    EXPECT_EQ(rows(QStringLiteral("select distinct Export_Summary from Export_History where "
                                  "Export_Id = (select max(id) from Export_Journal)"))
                  .value(0)
                  .value(0)
                  .section(QStringLiteral("  "), 1, 1),
              QStringLiteral("Corrections, exported"));

    // A new operator makes the undo's question the first box. One undo takes back the corrections
    // and leaves the export before them in place.
    op = ScriptedOperator();
    op.answerYes();
    undoLastExport(*ctx);
    EXPECT_TRUE(op.boxes().first().text.contains(QStringLiteral("the export of corrections of ")))
        << op.boxes().first().text.toStdString();
    EXPECT_EQ(kelvoraNow(), beforeCorrections);

    ctx->outcome = {};
    checkQuickBooksChanges(*ctx, january, januaryEnd);
    EXPECT_EQ(listed(),
              (QList<QStringList>{{"Invoice 1001", "A-1-1", "item changed", "0"},
                                  {"Invoice 1001", "A-1-2", "line removed", "-3"},
                                  {"Credit memo 5001", "C-1-1", "quantity changed", "-2"}}));
}

// Once corrected, a line imported again is what went to Kelvora: left out
// unchanged, with nothing for a person, whether the correction changed its
// quantity or the item and customer it went under.
struct ReimportCase {
    const char* what;
    std::function<void(Company&)> change;
};

void PrintTo(const ReimportCase& c, std::ostream* os)
{
    *os << c.what;
}
// One case corrected by a single sales line, and two where the old sale is taken back and written
// again under another item or customer.
const ReimportCase reimportCases[] = {
    {"quantity down", [](Company& c) { c.edit("A-1").lines[0].quantity = "1"; }},
    {"item changed", [](Company& c) { c.edit("A-1").lines[0].item = "Hinge"; }},
    {"customer changed", [](Company& c) { c.edit("A-1").customer = "Old Mill"; }},
};

class CorrectedLineImportedAgainTest : public QuickBooksChangesTest,
                                       public ::testing::WithParamInterface<ReimportCase> {};

TEST_P(CorrectedLineImportedAgainTest, IsLeftOutUnchanged)
{
    exportCompany(exportedCompany());
    Company changed = exportedCompany();
    GetParam().change(changed);
    writeCompany(changed);
    op.answerYes();
    offerCorrections(*ctx, findQuickBooksChanges(*ctx, january, januaryEnd));
    // Counted after the corrections and before the import, so the last check shows that importing
    // again added no line and took none out.
    const qint64 staged = count(QStringLiteral("select count(*) from Brimwell"));

    op = ScriptedOperator();
    ctx->outcome = {};
    op.answerNo(); // the staged entries stay
    importData(*ctx, january, januaryEnd);
    EXPECT_FALSE(ctx->outcome.needsAttention()) << ctx->outcome.ending().toStdString();
    // All four exported lines count as unchanged, the corrected one among them: it is compared
    // with what the correction sent, not with the first export.
    EXPECT_TRUE(op.boxes().last().text.contains(
        QStringLiteral("4 lines already staged were left out, unchanged in QuickBooks.")))
        << op.boxes().last().text.toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from Brimwell")), staged);
}

INSTANTIATE_TEST_SUITE_P(EachCorrection, CorrectedLineImportedAgainTest,
                         ::testing::ValuesIn(reimportCases), caseName<ReimportCase>);

// A new item Kelvora has no number for, or a sale QuickBooks has no more and
// does not list as deleted, is no correction: left for a person, counted in
// the question and the outcome, while the others go.
TEST_F(QuickBooksChangesTest, ADifferenceWithoutKelvoraNumbersIsLeftForAPerson)
{
    exportCompany(exportedCompany());
    Company changed = exportedCompany();
    // Gadget has no Kelvora number, so this line cannot be corrected, while the Washer line, from
    // 4 to 1, can. Both kinds must be present to show that one does not hold up the other.
    changed.edit("A-1").lines[0].item = "Gadget";
    changed.edit("B-1").lines[0].quantity = "1";
    writeCompany(changed);
    const QList<QStringList> salesBefore =
        rowsOf(*kelvora, "select * from item_tracking order by 1");

    op.answerYes();
    offerCorrections(*ctx, findQuickBooksChanges(*ctx, january, januaryEnd));
    // The same words must appear in the question, so that the operator knows before answering, and
    // in the outcome's attention afterwards.
    const QString leftForAPerson = QStringLiteral(
        "1 difference left for a person: a new item or customer without a Kelvora number "
        "(Validate items finds it once the line is imported again), or a sale QuickBooks has no "
        "more and does not list as deleted");
    // The question is the last box but one; one more box follows it once the corrections have
    // gone.
    EXPECT_EQ(op.boxes().at(op.boxes().size() - 2),
              (Box{Box::QuestionNoByDefault,
                   QStringLiteral("Send the corrections to Kelvora ?\r\n\r\n1 difference can be "
                                  "corrected, writing 1 sales line to Kelvora. ") +
                       leftForAPerson + QLatin1Char('.'),
                   "Check QuickBooks Changes"}));
    EXPECT_TRUE(ctx->outcome.attention.contains(leftForAPerson));
    // The correction is a row of its own, -3 beside the exported 4, which leaves 1 Washer. Bolt
    // keeps its 2 under number 500, untouched.
    EXPECT_EQ(rowsOf(*kelvora, "select item_number, invoice_number, quantity_shipped from "
                               "item_tracking order by 1"),
              (QList<QStringList>{{"500", "1001", "2"},
                                  {"501", "1001", "3"},
                                  {"502", "1002", "4"},
                                  {"502", "1002", "-3"},
                                  {"503", "5001", "-1"}}));
}

TEST_F(QuickBooksChangesTest, ASaleNotInQuickBooksIsLeftForAPersonWithoutAQuestion)
{
    exportCompany(exportedCompany());
    Company changed = exportedCompany();
    changed.remove("B-1");
    writeCompany(changed);
    const RequestProcessorFactory standIn = standInProcessorFactory(dir.path());
    ctx->newRequestProcessor = [standIn] {
        return std::make_unique<WithoutDeletedList>(standIn());
    };

    offerCorrections(*ctx, findQuickBooksChanges(*ctx, january, januaryEnd));
    // With the one difference beyond correcting there is nothing to ask, so no answer is scripted
    // and the boxes may do no more than inform.
    for (const Box& box : op.boxes())
        EXPECT_EQ(box.kind, Box::Inform) << box.text.toStdString();
    EXPECT_TRUE(
        ctx->outcome.attention.last().startsWith(QStringLiteral("1 difference left for a person")));
    EXPECT_EQ(rowsOf(*kelvora, "select count(*) from item_tracking"), QList<QStringList>{{"4"}});
}

// A run's reconcile answers the corrections' question No unless given
// --send-corrections; what it did reaches the run's log.
struct RunCorrectionsCase {
    const char* what;
    // Placed before the step's name on the command line.
    QStringList options;
    const char* logged;  // in the run's log
    const char* counted; // how the activity log's counts end
    // The four exported rows, plus one when the correction is sent.
    qint64 kelvoraRows;
};

void PrintTo(const RunCorrectionsCase& c, std::ostream* os)
{
    *os << c.what;
}
// The correction reports 0 on-hand values changed because this test does not turn on DEDUCT_SALES.
const RunCorrectionsCase runCorrectionsCases[] = {
    {"without the option",
     {},
     "no --send-corrections",
     "(1 quantity changed). No correction was "
     "sent.",
     4},
    {"with --send-corrections",
     {"--send-corrections"},
     "--send-corrections given",
     "(1 quantity changed). Corrections sent to Kelvora: 1 difference corrected (1 sales line "
     "written; 0 on-hand values changed).",
     5},
};

class RunCorrectionsTest : public QuickBooksChangesTest,
                           public ::testing::WithParamInterface<RunCorrectionsCase> {};

TEST_P(RunCorrectionsTest, SendsThemOnlyWhenAskedTo)
{
    const RunCorrectionsCase& c = GetParam();
    exportCompany(exportedCompany());
    Company changed = exportedCompany();
    changed.edit("B-1").lines[0].quantity = "1";
    writeCompany(changed);

    const ProgramRun run =
        runInProcess(QStringList{QStringLiteral("--workspace"), dir.path(),
                                 QStringLiteral("--from"), QStringLiteral("2005-01-01"),
                                 QStringLiteral("--to"), QStringLiteral("2005-01-31")} +
                     c.options + QStringList{QStringLiteral("reconcile")});
    // The same status in both cases: a difference that was found calls for attention even when the
    // run has corrected it.
    EXPECT_EQ(run.exitCode, finishedNeedingAttention) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QString::fromUtf8(c.logged))) << run.out.toStdString();
    // value(0) gives an empty list or string when there is no row, so a run that logged nothing
    // fails the comparison below instead of reading out of bounds.
    const QString counts =
        rows(QStringLiteral("select Counts from Halvane_Activity order by id desc limit 1"))
            .value(0)
            .value(0);
    EXPECT_TRUE(counts.endsWith(QString::fromUtf8(c.counted))) << counts.toStdString();
    EXPECT_EQ(rowsOf(*kelvora, "select count(*) from item_tracking"),
              (QList<QStringList>{{QString::number(c.kelvoraRows)}}));
}

INSTANTIATE_TEST_SUITE_P(EachChoice, RunCorrectionsTest, ::testing::ValuesIn(runCorrectionsCases),
                         caseName<RunCorrectionsCase>);

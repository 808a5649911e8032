/*
 * These tests check the report on sales that changed in QuickBooks after they were exported. A
 * hand-built set of findings is written to the staging database with recordChanges, and the report
 * is then prepared or printed from there, so the recording has to come first. One test compares
 * each line of the prepared report, the other prints it to a PDF and looks for its title and a
 * group heading.
 */
#include "ReportFixture.h"
#include "reconcile/ChangeRecord.h"
#include "reports/EditLists.h"
#include "reports/PreparedReport.h"
#include "reports/ReportPrinter.h"

#include <QTemporaryDir>
#include <QWidget>

using namespace halvane;
using namespace halvane::testing;

namespace {

// Builds the row for a line as it was sent; what the caller leaves alone is shared, such as
// invoice 1001 and customer Brook Farm.
JournalTrackingRow sentRow(const QString& txnLineId, double quantity, const QString& item)
{
    JournalTrackingRow row{QVariant(), "A-1", txnLineId, 500, 7, "2005-01-05", 1001, quantity};
    row.qbItem = item;
    row.qbCustomer = QStringLiteral("Brook Farm");
    row.invoiceRef = QStringLiteral("1001");
    return row;
}

// Invoice 1001 with a quantity changed and a line added, credit memo 5001
// deleted, over a range of two days.
ChangeFindings findings()
{
    ChangeFindings found;
    // Sent as 2 and now 5 in QuickBooks, so the report's difference column reads 3.00.
    LineChange quantity{"A-1",
                        "A-1-1",
                        false,
                        sentRow("A-1-1", 2, "Hardware:Bolt"),
                        QuickBooksLine{"A-1-1", "Hardware:Bolt", 5, false},
                        QDate(2005, 1, 5),
                        "1001",
                        "Brook Farm",
                        {LineChangeKind::Quantity}};
    // With no sent row, the columns for the sent side stay blank and the whole quantity of 1 is
    // the difference.
    LineChange added{"A-1",
                     "A-1-9",
                     false,
                     std::nullopt,
                     QuickBooksLine{"A-1-9", "Hardware:Nut", 1, false},
                     QDate(2005, 1, 5),
                     "1001",
                     "Brook Farm",
                     {LineChangeKind::LineAdded}};
    JournalTrackingRow memo = sentRow("C-1-1", -1, "Hardware:Hinge");
    memo.txnId = QStringLiteral("C-1");
    memo.invoiceRef = QStringLiteral("5001");
    // With no QuickBooks line, that side stays blank, and the difference from the sent -1 is 0 -
    // (-1) = 1.00.
    LineChange deleted{"C-1",  "C-1-1",      true,
                       memo,   std::nullopt, QDate(2005, 1, 5),
                       "5001", {},           {LineChangeKind::SaleDeleted}};
    // The deleted memo stands between the two lines of sale A-1, yet the report must list both
    // under one "Invoice 1001" heading.
    found.changes = {quantity, deleted, added};
    // QuickBooks' quantity comes first and Kelvora's second: 5 and 1 print as 5.00 and 1.00 with a
    // difference of 4.00.
    found.days.insert(QDate(2005, 1, 5), {5, 1});
    // A day whose quantities are both zero still gets its line.
    found.days.insert(QDate(2005, 1, 6), {0, 0});
    return found;
}

} // namespace

// Each sale with its lines as Kelvora and QuickBooks have them, in the order
// the check found them, then the range day by day as the last group.
TEST_F(ReportFixture, QuickBooksChangesListsEachSaleThenTheRangeDayByDay)
{
    recordChanges(staging->database(), findings());
    EXPECT_EQ(
        shownLines(prepareReport(quickBooksChangesReport, QString())),
        (QList<QStringList>{
            {"Invoice 1001"},
            {"A-1-1", "quantity changed", "01/05/2005", "1001", "7", "500", "2.00", "01/05/2005",
             "1001", "Brook Farm", "Hardware:Bolt", "5.00", "3.00"},
            {"A-1-9", "line added, not yet sent", "", "", "", "", "", "01/05/2005", "1001",
             "Brook Farm", "Hardware:Nut", "1.00", "1.00"},
            {"Credit memo 5001"},
            {"C-1-1", "deleted", "01/05/2005", "1001", "7", "500", "-1.00", "", "", "", "", "",
             "1.00"},
            {"The range day by day (the days with sales): QuickBooks' quantities, Kelvora's from "
             "Halvane's exports, the difference"},
            {"01/05/2005", "", "", "", "", "", "1.00", "", "", "", "", "5.00", "4.00"},
            {"01/06/2005", "", "", "", "", "", "0.00", "", "", "", "", "0.00", "0.00"},
        }));
}

TEST_F(ReportFixture, QuickBooksChangesPrintsAsAPdf)
{
    recordChanges(staging->database(), findings());
    QTemporaryDir out;
    const QString pdf = out.filePath(QStringLiteral("changes.pdf"));
    // Declared before the printer so that it is destroyed after it; a parent that went first would
    // delete a child living on the stack.
    QWidget window;
    ReportPrinter printer(&window);
    printer.setPdfOutput(pdf);
    printer.setReportFileName(quickBooksChangesReport);
    printer.printReport();
    expectPdf(pdf);
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("QuickBooks Changes Since Export")));
    EXPECT_TRUE(text.contains(QStringLiteral("Credit memo 5001")));
}

#include "LocaleScope.h"
#include "ReportFixture.h"
#include "reports/EditLists.h"
#include "reports/PreparedReport.h"

using namespace halvane;
using namespace halvane::testing;

namespace {

QStringList headings(const PreparedReport& report)
{
    QStringList shown;
    for (const ReportLine& line : report.lines) {
        if (line.kind == ReportLine::Kind::GroupHeading)
            shown << line.label;
    }
    return shown;
}

} // namespace

// Three exports in the journal, the oldest undone: the list shows the newest
// first, each with its sales lines, on-hand changes and customers.
TEST_F(ReportFixture, ExportHistoryListsEachExportNewestFirstWithItsLines)
{
    exec("insert into Export_Journal (id, Kind, Exported_At, Kelvora_File, State) values "
         "(1, 'Items', '2026-12-14 10:02:00', 'k.mdb', 'undone'), "
         "(2, 'Customers', '2026-12-15 09:00:00', 'k.mdb', 'exported'), "
         "(10, 'Items', '2026-12-16 08:30:00', 'k.mdb', 'exported')");
    exec("insert into Export_Journal_Tracking (Export_Id, TxnLineID, Item_Number, C_Number, "
         "Invoice_Date, "
         "Invoice_Number, Quantity_Shipped) values "
         "(1, 'L-1', 500, 7, '2026-12-14', 1001, 2), (10, 'L-2', 501, 7, '2026-12-16', 1002, 1.5), "
         "(10, 'L-3', 500, 8, '2026-12-16', 1003, 1)");
    exec("insert into Export_Journal_OnHand (Export_Id, Item_Number, OnHand_Before, OnHand_After) "
         "values "
         "(10, 501, 10, 8.5), (10, 500, null, 0.25)");
    exec("insert into Export_Journal_Customers (Export_Id, C_Number, c_name) values (2, 1001, "
         "'Smith & Sons')");

    EXPECT_EQ(shownLines(prepareReport(exportHistoryReport, QString())),
              (QList<QStringList>{
                  {"Export: 12/16/2026 08:30  No. 10  Items, exported  (k.mdb)"},
                  {"Sales line", "12/16/2026", "1002", "501", "7", "1.50", "L-2"},
                  {"Sales line", "12/16/2026", "1003", "500", "8", "1.00", "L-3"},
                  {"On hand", "", "", "501", "", "8.50", "before 10"},
                  {"On hand", "", "", "500", "", "0.25", "before none"},
                  {"Export: 12/15/2026 09:00  No. 2  Customers, exported  (k.mdb)"},
                  {"Customer", "", "", "", "1001", "", "Smith & Sons"},
                  {"Export: 12/14/2026 10:02  No. 1  Items, undone  (k.mdb)"},
                  {"Sales line", "12/14/2026", "1001", "500", "7", "2.00", "L-1"},
              }));
}

// The heading gives the moment as the operator writes dates, and the exports
// run by their number, newest first, past ten; a definition written for the
// view's Export text, as an earlier version shipped it, still prints.
TEST_F(ReportFixture, ExportHistoryHeadingsShowTheMomentInTheOperatorsDateForm)
{
    exec("insert into Export_Journal (id, Kind, Exported_At, Kelvora_File, State) values "
         "(9, 'Items', '2026-12-09 17:05:59', 'k.mdb', 'exported'), "
         "(11, 'Items', '2026-12-11 07:45:00', 'k.mdb', 'exported')");
    exec("insert into Export_Journal_Tracking (Export_Id, TxnLineID, Item_Number, C_Number, "
         "Quantity_Shipped) values (9, 'L-9', 500, 7, 1), (11, 'L-11', 500, 7, 1)");
    {
        const LocaleScope german(halvane::testing::german());
        EXPECT_EQ(headings(prepareReport(exportHistoryReport, QString())),
                  (QStringList{"Export: 11/12/2026 07:45  No. 11  Items, exported  (k.mdb)",
                               "Export: 09/12/2026 17:05  No. 9  Items, exported  (k.mdb)"}));
    }
    writeFile(QStringLiteral("earlier.rpt"),
              "title: Export History\ndatabase: brimwell.mdb\ntable: Export_History\n"
              "group: Export | Export\nsort: Export desc, Part, Line\n"
              "column: What | Line | 10 | left | text\n");
    EXPECT_EQ(headings(prepareReport(QStringLiteral("earlier.rpt"), QString())),
              (QStringList{"Export: 2026-12-11 07:45:00  No. 11  Items, exported  (k.mdb)",
                           "Export: 2026-12-09 17:05:59  No. 9  Items, exported  (k.mdb)"}));
}

#include "ReportFixture.h"
#include "reports/EditLists.h"
#include "reports/PreparedReport.h"

using namespace halvane;
using namespace halvane::testing;

// Three exports in the journal, the oldest undone: the list shows the newest
// first, each with its sales lines, on-hand changes and customers.
TEST_F(ReportFixture, ExportHistoryListsEachExportNewestFirstWithItsLines)
{
    exec("insert into Export_Journal (id, Kind, Exported_At, Kelvora_File, State) values "
         "(1, 'Items', '2026-12-14 10:02:00', 'k.mdb', 'undone'), "
         "(2, 'Customers', '2026-12-15 09:00:00', 'k.mdb', 'exported'), "
         "(10, 'Items', '2026-12-16 08:30:00', 'k.mdb', 'exported')");
    exec("insert into Export_Journal_Tracking (Export_Id, TxnLineID, Item_Number, C_Number, Invoice_Date, "
         "Invoice_Number, Quantity_Shipped) values "
         "(1, 'L-1', 500, 7, '2026-12-14', 1001, 2), (10, 'L-2', 501, 7, '2026-12-16', 1002, 1.5), "
         "(10, 'L-3', 500, 8, '2026-12-16', 1003, 1)");
    exec("insert into Export_Journal_OnHand (Export_Id, Item_Number, OnHand_Before, OnHand_After) values "
         "(10, 501, 10, 8.5), (10, 500, null, 0.25)");
    exec("insert into Export_Journal_Customers (Export_Id, C_Number, c_name) values (2, 1001, 'Smith & Sons')");

    const PreparedReport report = prepareReport(exportHistoryReport, QString());
    QList<QStringList> shown;
    for (const ReportLine& line : report.lines) {
        if (line.kind == ReportLine::Kind::GroupHeading)
            shown << QStringList{line.label};
        else if (line.kind == ReportLine::Kind::Detail)
            shown << line.cells;
    }
    EXPECT_EQ(shown,
              (QList<QStringList>{
                  {"Export: 2026-12-16 08:30:00  No. 10  Items, exported  (k.mdb)"},
                  {"Sales line", "12/16/2026", "1002", "501", "7", "1.50", "L-2"},
                  {"Sales line", "12/16/2026", "1003", "500", "8", "1.00", "L-3"},
                  {"On hand", "", "", "501", "", "8.50", "before 10"},
                  {"On hand", "", "", "500", "", "0.25", "before none"},
                  {"Export: 2026-12-15 09:00:00  No. 2  Customers, exported  (k.mdb)"},
                  {"Customer", "", "", "", "1001", "", "Smith & Sons"},
                  {"Export: 2026-12-14 10:02:00  No. 1  Items, undone  (k.mdb)"},
                  {"Sales line", "12/14/2026", "1001", "500", "7", "2.00", "L-1"},
              }));
}

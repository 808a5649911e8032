// The activity log in the staging file: added at start-up, bounded, and kept
// when the staged entries are cleared.
#include "StagingFixture.h"
#include "data/ActivityLog.h"
#include "data/StagingStore.h"

#include <QSysInfo>
#include <gtest/gtest.h>
#include <limits>

using namespace halvane;
using namespace halvane::testing;

namespace {

class ActivityLogTest : public StagingFixture {
protected:
    void record(const QString& command)
    {
        recordActivity(staging->database(),
                       {QDateTime(QDate(2026, 12, 15), QTime(18, 0)), activityPlace("halvane-run"),
                        command, "9 lines staged.", "completed"});
    }
};

} // namespace

TEST_F(ActivityLogTest, KeepsTheNewestEntriesAndSurvivesClearingTheStagedEntries)
{
    record("Import Data");
    EXPECT_EQ(
        rows("select Done_At, Place, Command, Counts, Ending from Activity_Log"),
        (QList<QStringList>{{"2026-12-15 18:00:00", "halvane-run on " + QSysInfo::machineHostName(),
                             "Import Data", "9 lines staged.", "completed"}}));

    exec("insert into Brimwell (C_Name) values ('x')");
    op.answerYes();
    staging->clearEntries(op);
    EXPECT_EQ(count("Brimwell"), 0);
    EXPECT_EQ(count("Halvane_Activity"), 1);

    // A full log drops its oldest entry for each new one.
    exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
         "insert into Halvane_Activity (Done_At, Place, Command, Ending) "
         "select '2026-01-01 00:00:00', 'window on x', 'Validate items', 'completed' from n",
         {activityLogLength - 1});
    ASSERT_EQ(count("Halvane_Activity"), activityLogLength);
    record("Export Items to Kelvora");
    EXPECT_EQ(count("Halvane_Activity"), activityLogLength);
    EXPECT_EQ(rows("select Command from Halvane_Activity where id = (select min(id) from "
                   "Halvane_Activity)"),
              (QList<QStringList>{{"Validate items"}}));
    EXPECT_EQ(rows("select Command from Halvane_Activity where id = (select max(id) from "
                   "Halvane_Activity)"),
              (QList<QStringList>{{"Export Items to Kelvora"}}));
}

// The log is trimmed by the order of its entries: one entry with a key far
// above the others (another program's row, a damaged file) takes nothing
// else with it, and the entry just added stays whatever key the engine gives it.
TEST_F(ActivityLogTest, AnEntryWithAnOddKeyLeavesTheNewestEntriesInTheLog)
{
    const qint64 oddKeys[] = {1'000'000'000'000, std::numeric_limits<qint64>::max()};
    for (const qint64 oddKey : oddKeys) {
        SCOPED_TRACE(oddKey);
        exec("delete from Halvane_Activity");
        exec("with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
             "insert into Halvane_Activity (id, Done_At, Place, Command, Ending) "
             "select i, '2026-01-01 00:00:00', 'window on x', 'Validate items', 'completed' "
             "from n",
             {activityLogLength - 1});
        exec("insert into Halvane_Activity (id, Done_At, Place, Command, Ending) values "
             "(?, '2026-01-02 00:00:00', 'elsewhere', 'Odd', 'completed')",
             {oddKey});
        record("Export Items to Kelvora");

        EXPECT_EQ(count("Halvane_Activity"), activityLogLength);
        EXPECT_EQ(rows("select count(*) from Halvane_Activity where Command = 'Validate items'"),
                  (QList<QStringList>{{QString::number(activityLogLength - 2)}}));
        EXPECT_EQ(rows("select min(id) from Halvane_Activity"), (QList<QStringList>{{"2"}}));
        EXPECT_EQ(rows("select Command from Halvane_Activity where Command <> 'Validate items' "
                       "order by Command"),
                  (QList<QStringList>{{"Export Items to Kelvora"}, {"Odd"}}));
    }
}

// A staging file from before the activity log gains it at start-up, and one
// where both were dropped gets them back.
TEST_F(ActivityLogTest, StartUpAddsTheTableAndItsViewWhereMissing)
{
    exec("drop view Activity_Log");
    exec("drop table Halvane_Activity");
    {
        StagingStore reopened(path("brimwell.mdb"));
    }
    EXPECT_EQ(rows("select type, name from sqlite_master where name in ('Halvane_Activity', "
                   "'Activity_Log') "
                   "order by name"),
              (QList<QStringList>{{"view", "Activity_Log"}, {"table", "Halvane_Activity"}}));
}

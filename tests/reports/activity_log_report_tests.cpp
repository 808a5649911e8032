#include "ReportFixture.h"
#include "core/Dates.h"
#include "data/ActivityLog.h"
#include "reports/PreparedReport.h"

using namespace halvane;
using namespace halvane::testing;

// The activity log's list shows the newest command first, each with its
// counts and how it ended.
TEST_F(ReportFixture, ActivityLogListsTheNewestCommandFirst)
{
    Database& database = staging->database();
    const auto at = [](const char* text) { return QDateTime::fromString(text, Qt::ISODate); };
    recordActivity(database, {at("2026-12-15T18:00:00"), "halvane-run on till", "Import Data",
                              "9 lines staged.", "completed"});
    recordActivity(database, {at("2026-12-15T18:00:05"), "halvane-run on till", "Validate items",
                              "2 lines matched of 9 staged.",
                              "needs attention: 7 lines of 9 staged not matched"});
    recordActivity(database, {at("2026-12-16T08:10:00"), "window on office",
                              "Export Items to Kelvora", "", "failed: torvex.mdb was not found"});

    const PreparedReport report = prepareReport(QStringLiteral("qb_ActivityLog.rpt"), QString());
    QList<QStringList> shown;
    for (const ReportLine& line : report.lines) {
        if (line.kind == ReportLine::Kind::Detail)
            shown << line.cells;
    }
    // When in the operator's date form, to the minute.
    const auto shownAt = [&](const char* text) { return operatorMoment(at(text)); };
    EXPECT_EQ(shown, (QList<QStringList>{
                         {shownAt("2026-12-16T08:10:00"), "window on office",
                          "Export Items to Kelvora", "", "failed: torvex.mdb was not found"},
                         {shownAt("2026-12-15T18:00:05"), "halvane-run on till", "Validate items",
                          "2 lines matched of 9 staged.",
                          "needs attention: 7 lines of 9 staged not matched"},
                         {shownAt("2026-12-15T18:00:00"), "halvane-run on till", "Import Data",
                          "9 lines staged.", "completed"},
                     }));
}

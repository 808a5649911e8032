#include "RunSupport.h"
#include "StagingFixture.h"
#include "data/Database.h"
#include "data/ExportJournal.h"
#include "data/StagingStore.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

// What a crash during an export into a Kelvora file that was moved away
// afterwards leaves in the workspace's journal.
void leaveExportUnsettled(const QString& workspace)
{
    StagingStore staging(workspace + QStringLiteral("/brimwell.mdb")); // adds the journal
    JournalEntry entry;
    entry.exportedAt = QDateTime(QDate(2026, 12, 15), QTime(9, 12));
    entry.kelvoraFile = workspace + QStringLiteral("/old-share/torvex.mdb");
    entry.tracking << JournalTrackingRow{1, "TXN-1", "L-1", 500, 7, "2026-12-15", 1001, 2};
    ExportJournal(staging.database()).addPending(entry);
}

QList<QStringList> journalStates(const QString& workspace)
{
    Database staging(workspace + QStringLiteral("/brimwell.mdb"));
    return rowsOf(staging, QStringLiteral("select State from Export_Journal"));
}

} // namespace

// Every evening's export fails with status 1 while the entry stands, saying
// how to settle it; the settle-export step records the operator's finding.
TEST(SettleExportRun, AnUnsettledExportFailsTheRunUntilTheOperatorSettlesIt)
{
    struct Case {
        const char* found;
        QList<QStringList> states;
        const char* logged;
    };
    const Case cases[] = {
        {"went", {{"exported"}}, "reached Kelvora's file"},
        {"not-sent", {}, "did not reach Kelvora's file"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString workspace = makeWorkspace(dir, QStringLiteral("ws"));
        leaveExportUnsettled(workspace);
        const QStringList inWorkspace{QStringLiteral("--workspace"), workspace};

        const ProgramRun evening =
            runInProcess(inWorkspace + QStringList{QStringLiteral("export")});
        EXPECT_EQ(evening.exitCode, 1) << evening.out.toStdString();
        EXPECT_TRUE(evening.out.contains(
            QStringLiteral("[Error] Whether the export of items of 12/15/2026 at 09:12 reached "
                           "Kelvora is not recorded")))
            << evening.out.toStdString();
        EXPECT_TRUE(evening.out.contains(QStringLiteral("  halvane-run --workspace \"%1\" "
                                                        "settle-export went / when it is, or")
                                             .arg(QDir::toNativeSeparators(workspace))))
            << evening.out.toStdString();
        EXPECT_TRUE(
            evening.out.contains(QStringLiteral("Stopped after an error in step 1 (export).")));
        EXPECT_EQ(journalStates(workspace), (QList<QStringList>{{"pending"}}));

        const ProgramRun settled = runInProcess(
            inWorkspace + QStringList{QStringLiteral("settle-export"), QLatin1String(c.found)});
        EXPECT_EQ(settled.exitCode, 0) << settled.out.toStdString();
        EXPECT_TRUE(settled.out.contains(
            QStringLiteral("Step 1 of 1: settle-export %1").arg(QLatin1String(c.found))));
        EXPECT_TRUE(settled.out.contains(
            QStringLiteral("[Export Journal] As you found, the export of items of 12/15/2026 at "
                           "09:12 %1")
                .arg(QLatin1String(c.logged))))
            << settled.out.toStdString();
        EXPECT_EQ(journalStates(workspace), c.states);
    }
}

// Validate items writes nothing to Kelvora and goes on, but says, as the
// exports do, that an export waits to be settled, and the run needs
// attention for it.
TEST(SettleExportRun, ValidateSaysThatAnExportWaitsToBeSettled)
{
    QTemporaryDir dir;
    const QString workspace = makeWorkspace(dir, QStringLiteral("ws"));
    leaveExportUnsettled(workspace);
    const ProgramRun validated =
        runInProcess({QStringLiteral("--workspace"), workspace, QStringLiteral("validate")});
    EXPECT_EQ(validated.exitCode, finishedNeedingAttention) << validated.out.toStdString();
    EXPECT_TRUE(validated.out.contains(
        QStringLiteral("[Export Journal] Whether the export of items of 12/15/2026 at 09:12 "
                       "reached Kelvora is not recorded yet: it waits to be settled")))
        << validated.out.toStdString();
    EXPECT_TRUE(validated.out.contains(
        QStringLiteral("the export of items of 12/15/2026 at 09:12 waits to be settled")))
        << validated.out.toStdString();
    EXPECT_TRUE(validated.out.contains(QStringLiteral("End of Validation")));
    EXPECT_EQ(journalStates(workspace), (QList<QStringList>{{"pending"}}));
}

// The evening routine run by halvane-run against the same commands answered as
// in the window: on two copies of one generated workspace both must leave
// the same data behind.
#include "RunSupport.h"
#include "ScriptedOperator.h"
#include "StagingFixture.h"
#include "core/CommandContext.h"
#include "core/Dates.h"
#include "data/Database.h"
#include "data/StagingStore.h"
#include "export/ExportItems.h"
#include "import/ImportData.h"
#include "qbxml/DefaultProcessor.h"
#include "validate/ValidateItems.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

// Import Data, Validate items and Export Items to Kelvora as the routine test
// answers them: Yes to validating and exporting, No to clearing afterwards.
void windowRoutine(const QString& workspace)
{
    const QString previous = QDir::currentPath();
    QDir::setCurrent(workspace);
    {
        Session session;
        ScriptedOperator op;
        StagingStore staging(session.DBFILE);
        session.settings = staging.getPath();
        CommandContext ctx{session, op, staging, defaultRequestProcessorFactory(workspace)};
        importData(ctx, operatorDate(saleDay()), operatorDate(saleDay()));
        op.answerYes();
        validateItems(ctx);
        op.answerYes();
        op.answerNo();
        exportItems(ctx);
        EXPECT_FALSE(op.answersLeft());
    }
    QDir::setCurrent(previous);
}

QList<QStringList> tableRows(Database& database, const QString& table)
{
    // The journal records when and into which file each copy exported; those
    // differ between the two workspaces by design.
    const QString columns = table == QLatin1String("Export_Journal")
                                ? QStringLiteral("id, Kind, State, Undone_At")
                                : QStringLiteral("*");
    return rowsOf(database,
                  QStringLiteral("select %1 from \"%2\" order by rowid").arg(columns, table));
}

} // namespace

TEST(UnattendedRoutine, ImportValidateExportLeavesWhatTheWindowRoutineLeaves)
{
    QTemporaryDir dir;
    const QString byWindow = makeWorkspace(dir, QStringLiteral("window"));
    const QString byRun = makeWorkspace(dir, QStringLiteral("run"));

    windowRoutine(byWindow);
    const ProgramRun run =
        runProcess(QStringList{QStringLiteral("--workspace"), byRun} + saleDayArguments() +
                   QStringList{QStringLiteral("import"), QStringLiteral("validate"),
                               QStringLiteral("export")});
    ASSERT_EQ(run.exitCode, finishedNeedingAttention)
        << run.out.toStdString() << run.err.toStdString();

    for (const QString& file :
         {QStringLiteral("brimwell.mdb"), QStringLiteral("kelvora/torvex.mdb")}) {
        Database expected(QDir(byWindow).filePath(file));
        Database actual(QDir(byRun).filePath(file));
        const QString tablesSql =
            QStringLiteral("select name from sqlite_master where type = 'table' order by name");
        const QList<QStringList> tables = rowsOf(expected, tablesSql);
        ASSERT_EQ(rowsOf(actual, tablesSql), tables) << file.toStdString();
        for (const QStringList& table : tables) {
            // Only the run logs its commands: the routine above calls them without the window.
            if (table[0] == QLatin1String("Halvane_Activity"))
                continue;
            EXPECT_EQ(tableRows(actual, table[0]), tableRows(expected, table[0]))
                << file.toStdString() << " " << table[0].toStdString();
        }
    }
    // The routine did something to compare.
    Database kelvora(QDir(byRun).filePath(QStringLiteral("kelvora/torvex.mdb")));
    EXPECT_FALSE(tableRows(kelvora, QStringLiteral("item_tracking")).isEmpty());
}

// The administrator's guide's evening line on a generated workspace with inventory processing
// on and no inventory step, run on three evenings that import the same day:
// Kelvora's on-hand quantities change by the deductions alone, and each
// QuickBooks line reaches Kelvora once. --clear-after then clears lines that
// stayed behind too.
TEST(UnattendedRoutine, EveningRunsWithoutInventoryKeepOnHandAndSendEachQuickBooksLineOnce)
{
    QTemporaryDir dir;
    const QString workspace = makeWorkspace(dir, QStringLiteral("evening"));
    Database staging(QDir(workspace).filePath(QStringLiteral("brimwell.mdb")));
    staging.execute(QStringLiteral("update settings set DeductSales = 1"));
    ASSERT_EQ(rowsOf(staging, QStringLiteral("select ProcessInventory from settings")),
              (QList<QStringList>{{QStringLiteral("1")}}));
    Database kelvora(QDir(workspace).filePath(QStringLiteral("kelvora/torvex.mdb")));
    const QString onHand =
        QStringLiteral("select item_number, inventory_onhand from inventory order by item_number");
    const QList<QStringList> before = rowsOf(kelvora, onHand);

    const QStringList evening =
        QStringList{QStringLiteral("--workspace"), workspace} + saleDayArguments() +
        QStringList{QStringLiteral("import"), QStringLiteral("validate"), QStringLiteral("export")};
    for (int run = 0; run < 3; ++run) {
        const ProgramRun ran = runProcess(evening);
        ASSERT_EQ(ran.exitCode, finishedNeedingAttention)
            << ran.out.toStdString() << ran.err.toStdString();
        EXPECT_TRUE(
            ran.out.contains(QStringLiteral("[Export Inventory to Kelvora] Kelvora's on-hand "
                                            "quantities were left as they are")))
            << ran.out.toStdString();
    }

    const QList<QStringList> sent = rowsOf(
        staging,
        QStringLiteral("select count(*), count(distinct TxnLineID) from Export_Journal_Tracking"));
    ASSERT_NE(sent.value(0).value(0), QStringLiteral("0"));
    EXPECT_EQ(sent.value(0).value(0), sent.value(0).value(1));
    EXPECT_EQ(rowsOf(kelvora, QStringLiteral("select count(*) from item_tracking")),
              (QList<QStringList>{{sent.value(0).value(0)}}));
    QList<QStringList> deducted = before;
    for (QStringList& item : deducted) {
        Statement shipped =
            staging
                .prepare(QStringLiteral("select sum(Quantity_Shipped) from Export_Journal_Tracking "
                                        "where Item_Number = ?"))
                .run({item.value(0).toLongLong()});
        shipped.next();
        item[1] = QString::number(item.value(1).toDouble() - shipped.value(0).toDouble());
    }
    QList<QStringList> after = rowsOf(kelvora, onHand);
    for (QStringList& item : after)
        item[1] = QString::number(item.value(1).toDouble());
    EXPECT_EQ(after, deducted);

    const ProgramRun clearing =
        runProcess({QStringLiteral("--workspace"), workspace, QStringLiteral("--clear-after"),
                    QStringLiteral("export")});
    ASSERT_EQ(clearing.exitCode, finishedNeedingAttention) << clearing.out.toStdString();
    EXPECT_TRUE(clearing.out.contains(QStringLiteral("did not (")) &&
                clearing.out.contains(QStringLiteral("-> Yes (--clear-after given)")))
        << clearing.out.toStdString();
    EXPECT_EQ(rowsOf(staging, QStringLiteral("select count(*) from Brimwell")),
              (QList<QStringList>{{QStringLiteral("0")}}));
}

namespace {

// The administrator's guide's cron line, on the dates given.
QStringList guideEvening(const QString& workspace, const QString& log, const QDate& from,
                         const QDate& to)
{
    return {QStringLiteral("--quiet"),
            QStringLiteral("--workspace"),
            workspace,
            QStringLiteral("--log"),
            log,
            QStringLiteral("--clear-exported"),
            QStringLiteral("--from"),
            from.toString(Qt::ISODate),
            QStringLiteral("--to"),
            to.toString(Qt::ISODate),
            QStringLiteral("import"),
            QStringLiteral("inventory"),
            QStringLiteral("validate"),
            QStringLiteral("export")};
}

QString textOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Three evenings of the administrator's guide's cron line, each importing the day before as
// well, as an office catching late entries does. Lines an earlier evening sent
// are done: they are cleared and never named as needing attention. Lines not
// matched stay staged and are named each evening until a person matches them;
// an evening whose lines all matched ends with 0 and mails nothing.
TEST(UnattendedRoutine, ThreeEveningsOfTheGuidesCronLineNameOnlyWhatNeedsAPerson)
{
    QTemporaryDir dir;
    const QString workspace = makeWorkspace(dir, QStringLiteral("office"));
    const QString log = QDir(workspace).filePath(QStringLiteral("evening.log"));
    Database staging(QDir(workspace).filePath(QStringLiteral("brimwell.mdb")));
    Database kelvora(QDir(workspace).filePath(QStringLiteral("kelvora/torvex.mdb")));
    const QDate first = saleDay().addDays(-4);

    // The first evening's lines all match.
    const ProgramRun firstEvening = runProcess(guideEvening(workspace, log, first, first));
    ASSERT_EQ(firstEvening.exitCode, 0) << textOf(log).toStdString();
    EXPECT_TRUE(firstEvening.out.isEmpty() && firstEvening.err.isEmpty())
        << firstEvening.out.toStdString() << firstEvening.err.toStdString();
    EXPECT_TRUE(textOf(log).trimmed().endsWith(
        QStringLiteral("[halvane-run] Finished: 4 steps without an error.")));
    EXPECT_EQ(rowsOf(staging, QStringLiteral("select count(*) from Brimwell")),
              (QList<QStringList>{{QStringLiteral("0")}}));

    // The second brings the first day's lines back, and two the sample cannot match.
    const qsizetype logBefore = textOf(log).size();
    const ProgramRun secondEvening =
        runProcess(guideEvening(workspace, log, first, first.addDays(1)));
    ASSERT_EQ(secondEvening.exitCode, finishedNeedingAttention) << textOf(log).toStdString();
    EXPECT_EQ(secondEvening.out, textOf(log).mid(logBefore)) << "cron mails the evening's log";
    EXPECT_TRUE(secondEvening.out.contains(QStringLiteral("left out as already exported")))
        << secondEvening.out.toStdString();
    const QString secondEnd = secondEvening.out.trimmed().split(QLatin1Char('\n')).last();
    EXPECT_TRUE(secondEnd.endsWith(
        QStringLiteral("[halvane-run] Finished, needs attention: step 3 (validate): 2 lines of "
                       "%1 staged not matched; step 4 (export): 2 lines left behind (2 without a "
                       "Kelvora item number).")
            .arg(rowsOf(staging, QStringLiteral("select count(*) + 2 from Export_Journal_Tracking"))
                     .value(0)
                     .value(0))))
        << secondEnd.toStdString();
    // What stays staged is what did not go.
    const QList<QStringList> unmatched = rowsOf(
        staging, QStringLiteral("select Item_Description, Item_Number from Brimwell order by id"));
    ASSERT_EQ(unmatched.size(), 2);
    for (const QStringList& line : unmatched)
        EXPECT_EQ(line[1], QStringLiteral("0")) << line[0].toStdString();

    // A person adds the two items to Kelvora; the third evening matches everything.
    qint64 number = 90001;
    for (const QStringList& line : unmatched)
        kelvora.execute(QStringLiteral("insert into inventory (item_number, description, "
                                       "inventory_onhand) values (?, ?, 0)"),
                        {number++, line[0]});
    const ProgramRun thirdEvening =
        runProcess(guideEvening(workspace, log, first.addDays(1), first.addDays(2)));
    ASSERT_EQ(thirdEvening.exitCode, 0) << textOf(log).mid(logBefore).toStdString();
    EXPECT_TRUE(thirdEvening.out.isEmpty()) << thirdEvening.out.toStdString();
    EXPECT_EQ(rowsOf(staging, QStringLiteral("select count(*) from Brimwell")),
              (QList<QStringList>{{QStringLiteral("0")}}));

    // Each QuickBooks line of the three days reached Kelvora once.
    const QList<QStringList> sent = rowsOf(
        staging,
        QStringLiteral("select count(*), count(distinct TxnLineID) from Export_Journal_Tracking"));
    EXPECT_EQ(sent.value(0).value(0), sent.value(0).value(1));
    EXPECT_EQ(rowsOf(kelvora, QStringLiteral("select count(*) from item_tracking")),
              (QList<QStringList>{{sent.value(0).value(0)}}));
}

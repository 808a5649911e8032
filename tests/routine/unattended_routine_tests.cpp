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
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();

    for (const QString& file :
         {QStringLiteral("brimwell.mdb"), QStringLiteral("kelvora/torvex.mdb")}) {
        Database expected(QDir(byWindow).filePath(file));
        Database actual(QDir(byRun).filePath(file));
        const QString tablesSql =
            QStringLiteral("select name from sqlite_master where type = 'table' order by name");
        const QList<QStringList> tables = rowsOf(expected, tablesSql);
        ASSERT_EQ(rowsOf(actual, tablesSql), tables) << file.toStdString();
        for (const QStringList& table : tables)
            EXPECT_EQ(tableRows(actual, table[0]), tableRows(expected, table[0]))
                << file.toStdString() << " " << table[0].toStdString();
    }
    // The routine did something to compare.
    Database kelvora(QDir(byRun).filePath(QStringLiteral("kelvora/torvex.mdb")));
    EXPECT_FALSE(tableRows(kelvora, QStringLiteral("item_tracking")).isEmpty());
}

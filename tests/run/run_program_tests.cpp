#include "ReportFixture.h"
#include "RunSupport.h"
#include "StagingFixture.h"
#include "StoppedRun.h"
#include "core/WorkspaceLock.h"
#include "data/Database.h"
#include "data/StagingStore.h"
#include "workspace/Workspace.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList inWorkspace(const QString& workspace, const QStringList& steps)
{
    return QStringList{QStringLiteral("--workspace"), workspace} + saleDayArguments() + steps;
}

bool hasLine(const QString& log, const QString& title, const QString& text)
{
    const QRegularExpression line(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d \\[%1\\] .*%2")
            .arg(QRegularExpression::escape(title), QRegularExpression::escape(text)),
        QRegularExpression::MultilineOption);
    return line.match(log).hasMatch();
}

} // namespace

TEST(RunProgram, MissingCompanyFileStopsTheRunWithAnErrorLine)
{
    QTemporaryDir dir;
    const QString workspace = makeWorkspace(dir, QStringLiteral("ws"));
    ASSERT_TRUE(QFile::remove(workspace + QStringLiteral("/company.qbxml")));
    const QString log = dir.filePath(QStringLiteral("evening.log"));

    const QStringList arguments =
        inWorkspace(workspace, {QStringLiteral("import"), QStringLiteral("validate"),
                                QStringLiteral("--log"), log});
    const ProgramRun run = runInProcess(arguments);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(
        hasLine(run.out, QStringLiteral("Error"), QStringLiteral("Could not start QuickBooks")))
        << run.out.toStdString();
    // The run stops at the failed step: validation never asks.
    EXPECT_FALSE(run.out.contains(QStringLiteral("[Validate]"))) << run.out.toStdString();
    EXPECT_TRUE(hasLine(run.out, QStringLiteral("halvane-run"),
                        QStringLiteral("Stopped after an error in step 1 (import).")));
    EXPECT_EQ(QString::fromUtf8(bytesOf(log)), run.out);

    // The log file is appended to, run after run.
    const ProgramRun again = runInProcess(arguments);
    EXPECT_EQ(QString::fromUtf8(bytesOf(log)), run.out + again.out);
}

TEST(RunProgram, ASecondRunInTheSameWorkspaceIsRefusedTouchingNothing)
{
    QTemporaryDir dir;
    const QString workspace = makeWorkspace(dir, QStringLiteral("ws"));
    const QStringList steps{QStringLiteral("import"), QStringLiteral("validate"),
                            QStringLiteral("export")};
    const QString staging = workspace + QStringLiteral("/brimwell.mdb");
    const QString kelvora = workspace + QStringLiteral("/kelvora/torvex.mdb");
    const QByteArray stagingBefore = bytesOf(staging);
    const QByteArray kelvoraBefore = bytesOf(kelvora);
    {
        StoppedRun firstRun(workspace, inWorkspace(workspace, {QStringLiteral("validate")}));
        const ProgramRun refused = runProcess(inWorkspace(workspace, steps));
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_TRUE(hasLine(refused.out, QStringLiteral("Error"),
                            QStringLiteral("Another halvane-run (process %1 on %2) is working")
                                .arg(firstRun.processId())
                                .arg(QSysInfo::machineHostName())))
            << refused.out.toStdString();
        EXPECT_TRUE(refused.out.contains(QStringLiteral("This run did nothing")));
        EXPECT_EQ(bytesOf(staging), stagingBefore);
        EXPECT_EQ(bytesOf(kelvora), kelvoraBefore);
        EXPECT_FALSE(QFile::exists(workspace + QStringLiteral("/qbxml-exchange.log")));
    }
    // Once the first run has ended, the workspace is free again.
    const ProgramRun next = runProcess(inWorkspace(workspace, steps));
    EXPECT_EQ(next.exitCode, finishedNeedingAttention)
        << next.out.toStdString() << next.err.toStdString();
    EXPECT_NE(bytesOf(kelvora), kelvoraBefore);
}

// A run may work for hours: its lock does not go stale with the age of its
// file, so another run is refused however long ago the lock was taken. On
// this computer the holder's native lock keeps its file in place as well; held
// from another computer over a shared folder, only the stale time does.
TEST(RunProgram, ALockHeldForAnHourStillRefusesASecondRun)
{
    struct Case {
        const char* holder;
        bool onThisComputer;
    };
    const Case cases[] = {
        {"a run on this computer", true},
        {"a run on another computer, over a shared folder", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder);
        QTemporaryDir dir;
        const QString workspace = makeWorkspace(dir, QStringLiteral("ws"));
        const QString staging = workspace + QStringLiteral("/brimwell.mdb");
        const QByteArray stagingBefore = bytesOf(staging);
        QFile lockFile(workspace + QStringLiteral("/.halvane-run.lock"));
        std::optional<StoppedRun> localRun;
        QString holder = QStringLiteral("process 4711 on OFFICE-PC");
        if (c.onThisComputer) {
            localRun.emplace(workspace, inWorkspace(workspace, {QStringLiteral("validate")}));
            holder = QStringLiteral("process %1 on %2")
                         .arg(localRun->processId())
                         .arg(QSysInfo::machineHostName());
        } else {
            // As Qt writes it: the process, its program, its computer.
            ASSERT_TRUE(lockFile.open(QIODevice::WriteOnly));
            lockFile.write("4711\nhalvane-run\nOFFICE-PC\n");
            lockFile.close();
        }
        ASSERT_TRUE(lockFile.open(QIODevice::ReadOnly)) << qPrintable(lockFile.errorString());
        ASSERT_TRUE(lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                         QFileDevice::FileModificationTime))
            << qPrintable(lockFile.errorString());
        lockFile.close();

        const ProgramRun refused = runProcess(inWorkspace(workspace, {QStringLiteral("validate")}));
        EXPECT_EQ(refused.exitCode, 1) << refused.out.toStdString();
        EXPECT_TRUE(hasLine(refused.out, QStringLiteral("Error"),
                            QStringLiteral("Another halvane-run (%1) is working").arg(holder)))
            << refused.out.toStdString();
        EXPECT_TRUE(bytesOf(staging) == stagingBefore)
            << "the refused run wrote to the staging file";
    }
}

TEST(RunProgram, ALockLeftByAnEndedProcessDoesNotBlock)
{
    QTemporaryDir dir;
    const QString workspace = makeWorkspace(dir, QStringLiteral("ws"), true);
    // A run that dies without cleaning up: the lock file stays behind.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        WorkspaceLock lock(workspace);
        _exit(lock.acquire() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(QFile::exists(workspace + QStringLiteral("/.halvane-run.lock")));

    const ProgramRun run = runProcess(inWorkspace(workspace, {QStringLiteral("import")}));
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(workspace + QStringLiteral("/.halvane-run.lock")));
}

TEST(RunProgram, WritesAnEditListAsPdfWithoutADisplay)
{
    QTemporaryDir dir;
    const QString workspace = makeWorkspace(dir, QStringLiteral("ws"));
    const QString pdf = dir.filePath(QStringLiteral("not-found.pdf"));
    const ProgramRun run = runProcess(
        inWorkspace(workspace, {QStringLiteral("import"), QStringLiteral("validate"),
                                QStringLiteral("edit-list"), QStringLiteral("Items Not Found"),
                                QStringLiteral("--pdf"), pdf}));
    ASSERT_EQ(run.exitCode, finishedNeedingAttention)
        << run.out.toStdString() << run.err.toStdString();
    // Cron mails whatever reaches standard error.
    EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();

    const QString text = ReportFixture::pdfText(pdf);
    Database staging(workspace + QStringLiteral("/brimwell.mdb"));
    const QList<QStringList> unmatched =
        rowsOf(staging, QStringLiteral("select distinct Full_Name, Invoice_Ref from Brimwell where "
                                       "Item_Number = 0"));
    ASSERT_FALSE(unmatched.isEmpty()) << "the sample misses some items on purpose";
    for (const QStringList& line : unmatched) {
        EXPECT_TRUE(text.contains(line[0])) << line[0].toStdString();
        EXPECT_TRUE(text.contains(line[1])) << line[1].toStdString();
    }
    const QList<QStringList> matchedOnly = rowsOf(
        staging, QStringLiteral("select distinct Full_Name from Brimwell where Full_Name not in "
                                "(select Full_Name from Brimwell where Item_Number = 0)"));
    ASSERT_FALSE(matchedOnly.isEmpty());
    for (const QStringList& item : matchedOnly)
        EXPECT_FALSE(text.contains(item[0])) << item[0].toStdString();
}

TEST(RunProgram, APrintErrorIsLoggedWithItsCause)
{
    QTemporaryDir dir;
    const QString workspace = makeWorkspace(dir, QStringLiteral("ws"));
    const QString definition = workspace + QStringLiteral("/qb_editList_nf.rpt");
    QByteArray text = bytesOf(definition);
    text.replace("column:    Item_Name ", "column:    Item_Nam  ");
    QFile rewritten(definition);
    ASSERT_TRUE(rewritten.open(QIODevice::WriteOnly | QIODevice::Truncate));
    rewritten.write(text);
    rewritten.close();

    const ProgramRun run = runInProcess(inWorkspace(
        workspace, {QStringLiteral("edit-list"), QStringLiteral("Items Not Found"),
                    QStringLiteral("--pdf"), dir.filePath(QStringLiteral("list.pdf"))}));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(hasLine(run.out, QStringLiteral("Print Error: 20506"),
                        QStringLiteral("An error occurred during printing. / Cause: The table "
                                       "Brimwell has no column Item_Nam.")))
        << run.out.toStdString();
}

// The window offers these commands only when the settings and the site allow
// them; a run that asks anyway stops with the reason.
TEST(RunProgram, RefusesStepsTheWindowWouldNotOffer)
{
    QTemporaryDir dir;
    workspace::WorkspaceOptions noInventory;
    noInventory.today = saleDay();
    noInventory.processInventory = false;
    const QString withoutInventory = dir.filePath(QStringLiteral("no-inventory"));
    workspace::createWorkspace(withoutInventory, noInventory);
    const ProgramRun inventory =
        runInProcess(inWorkspace(withoutInventory, {QStringLiteral("inventory")}));
    EXPECT_EQ(inventory.exitCode, 1);
    EXPECT_TRUE(hasLine(inventory.out, QStringLiteral("Error"),
                        QStringLiteral("Get Inventory On Hand is off")))
        << inventory.out.toStdString();

    const QString marked = makeWorkspace(dir, QStringLiteral("marked"));
    QFile marker(marked + QStringLiteral("/cxport_disable.inf"));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    for (const QString& step : {QStringLiteral("customers"), QStringLiteral("export-customers")}) {
        const ProgramRun run = runInProcess(
            inWorkspace(marked, {step, QStringLiteral("--start"), QStringLiteral("1000")}));
        EXPECT_EQ(run.exitCode, 1) << step.toStdString();
        EXPECT_TRUE(hasLine(run.out, QStringLiteral("Error"),
                            QStringLiteral("Customer export is turned off for this site")))
            << run.out.toStdString();
    }
    Database staging(marked + QStringLiteral("/brimwell.mdb"));
    EXPECT_TRUE(rowsOf(staging, QStringLiteral("select * from QB_Customers")).isEmpty());
}

TEST(RunProgram, AWorkspaceWithoutAStagingFileIsAnError)
{
    QTemporaryDir dir;
    const ProgramRun run =
        runInProcess({QStringLiteral("--workspace"), dir.path(), QStringLiteral("import")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(hasLine(run.out, QStringLiteral("Error"), QStringLiteral("brimwell.mdb")))
        << run.out.toStdString();
}

TEST(Programs, TellTheirVersionAndHelpWithoutADisplay)
{
    const ProgramRun version = runProcess({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QStringLiteral("halvane-run " HALVANE_VERSION "\n"));

    const ProgramRun help = runProcess({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* word : {"import", "inventory", "customers", "validate", "edit-list NAME",
                             "export-customers", "--workspace", "--from", "--to", "--clear",
                             "--clear-after", "--clear-exported", "--quiet", "--start", "--pdf",
                             "--log", "Items Not Found", "No; Yes with --clear", "Exit status"})
        EXPECT_TRUE(help.out.contains(QString::fromUtf8(word))) << word;
    // Export Customers gives the numbers after the one typed, never that one.
    EXPECT_TRUE(help.out.contains(
        QStringLiteral("  --start N          export-customers gives the new customers the numbers\n"
                       "                     from N+1 up, in turn, skipping numbers Kelvora's\n"
                       "                     customers already have (N itself is not given)\n")))
        << help.out.toStdString();

    const ProgramRun unknown = runProcess({QStringLiteral("fetch")});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("Unknown step \"fetch\"")))
        << unknown.err.toStdString();

    QProcess window;
    window.setProcessEnvironment(withoutDisplay());
    window.start(QStringLiteral(HALVANE_PROGRAM), {QStringLiteral("--version")});
    ASSERT_TRUE(window.waitForFinished(60000));
    EXPECT_EQ(window.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(window.readAllStandardOutput()),
              QStringLiteral("halvane " HALVANE_VERSION "\n"));
}

TEST(Programs, TheWindowStartedOutsideAWorkspaceSaysWhereToStart)
{
    QTemporaryDir dir;
    QProcessEnvironment environment = withoutDisplay();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // No workspace remembered from an earlier start.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.path());
    QProcess window;
    window.setProcessEnvironment(environment);
    window.setWorkingDirectory(dir.path());
    window.start(QStringLiteral(HALVANE_PROGRAM), QStringList());
    ASSERT_TRUE(window.waitForFinished(60000));
    EXPECT_EQ(window.exitCode(), 1);
    const QString err = QString::fromUtf8(window.readAllStandardError());
    EXPECT_TRUE(err.contains(QStringLiteral("brimwell.mdb was not found.\n\nStart Halvane in its "
                                            "workspace, the folder that holds brimwell.mdb")))
        << err.toStdString();
}

namespace {

QString lastLine(const QString& log)
{
    return log.trimmed().split(QLatin1Char('\n')).last();
}

qint64 countOf(Database& database, const QString& sql)
{
    return rowsOf(database, sql).value(0).value(0).toLongLong();
}

} // namespace

// The evening routine's summary lines give what the files hold afterwards,
// and lines left unmatched make the run end needing attention.
TEST(RunProgram, TheEveningRunsCountsAreWhatTheFilesHoldAndUnmatchedLinesNeedAttention)
{
    QTemporaryDir dir;
    const QString workspace = makeWorkspace(dir, QStringLiteral("ws"), true);
    const QString tracked = QStringLiteral("select count(*) from item_tracking");
    const qint64 trackedBefore = [&] {
        Database kelvora(workspace + QStringLiteral("/kelvora/torvex.mdb"));
        return countOf(kelvora, tracked);
    }();
    const ProgramRun run =
        runInProcess(inWorkspace(workspace, {QStringLiteral("import"), QStringLiteral("validate"),
                                             QStringLiteral("export")}));
    EXPECT_EQ(run.exitCode, finishedNeedingAttention) << run.out.toStdString();

    Database staging(workspace + QStringLiteral("/brimwell.mdb"));
    Database kelvora(workspace + QStringLiteral("/kelvora/torvex.mdb"));
    const qint64 staged = countOf(staging, QStringLiteral("select count(*) from Brimwell"));
    const qint64 matched = countOf(
        staging,
        QStringLiteral("select count(*) from Brimwell where C_Number <> 0 and Item_Number <> 0"));
    const qint64 noCustomer =
        countOf(staging, QStringLiteral("select count(*) from Brimwell where C_Number = 0"));
    const qint64 noItem =
        countOf(staging, QStringLiteral("select count(*) from Brimwell where Item_Number = 0"));
    const qint64 exported = countOf(kelvora, tracked) - trackedBefore;
    ASSERT_GT(staged, matched) << "the sample misses some customers and items on purpose";
    EXPECT_EQ(exported,
              countOf(staging, QStringLiteral("select count(*) from Export_Journal_Tracking")));

    EXPECT_TRUE(hasLine(run.out, QStringLiteral("halvane-run"),
                        QStringLiteral("Step 1 (import): %1 lines staged.").arg(staged)))
        << run.out.toStdString();
    EXPECT_TRUE(hasLine(run.out, QStringLiteral("halvane-run"),
                        QStringLiteral("Step 2 (validate): %1 lines matched of %2 staged, %3 "
                                       "without a Kelvora customer, %4 without a Kelvora item; "
                                       "0 through remembered matches.")
                            .arg(matched)
                            .arg(staged)
                            .arg(noCustomer)
                            .arg(noItem)))
        << run.out.toStdString();
    EXPECT_TRUE(hasLine(run.out, QStringLiteral("halvane-run"),
                        QStringLiteral("Step 3 (export): %1 lines exported, %2 lines left behind (")
                            .arg(exported)
                            .arg(staged - exported)))
        << run.out.toStdString();
    const QString last = lastLine(run.out);
    EXPECT_TRUE(last.contains(QStringLiteral("[halvane-run] Finished, needs attention: ")) &&
                last.contains(QStringLiteral("step 2 (validate): %1 lines of %2 staged not matched")
                                  .arg(staged - matched)
                                  .arg(staged)) &&
                last.contains(QStringLiteral("Kelvora's on-hand quantities left as they are")))
        << last.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("without an error")));

    // The activity log keeps what the summary lines say, one row per step.
    const QList<QStringList> activity = rowsOf(
        staging,
        QStringLiteral("select Place, Command, Counts, Ending from Activity_Log order by Entry"));
    ASSERT_EQ(activity.size(), 3);
    const QStringList commands{QStringLiteral("Import Data"), QStringLiteral("Validate items"),
                               QStringLiteral("Export Items to Kelvora")};
    const QStringList words{QStringLiteral("import"), QStringLiteral("validate"),
                            QStringLiteral("export")};
    for (int i = 0; i < 3; ++i) {
        const QStringList& row = activity[i];
        EXPECT_EQ(row[0], QStringLiteral("halvane-run on ") + QSysInfo::machineHostName());
        EXPECT_EQ(row[1], commands[i]);
        EXPECT_TRUE(hasLine(run.out, QStringLiteral("halvane-run"),
                            QStringLiteral("Step %1 (%2): %3").arg(i + 1).arg(words[i], row[2])))
            << row[2].toStdString();
        // The import's only warnings are names longer than 30 characters.
        if (i == 0)
            EXPECT_EQ(row[3], QStringLiteral("completed"));
        else
            EXPECT_TRUE(row[3].startsWith(QStringLiteral("needs attention: ")))
                << row[3].toStdString();
    }
    EXPECT_TRUE(activity[1][3].contains(
        QStringLiteral("%1 lines of %2 staged not matched").arg(staged - matched).arg(staged)));
}

TEST(RunProgram, EndsWithoutAnErrorOnlyWhenNothingNeedsAttention)
{
    struct Case {
        const char* name;
        QStringList steps;
        int exitCode;
        QString lastLine;
        QString stagingBefore = {}; // a statement run on the staging file before the run
    };
    const Case cases[] = {
        {"nothing staged to validate",
         {QStringLiteral("validate")},
         0,
         QStringLiteral("Finished: 1 steps without an error.")},
        // A step whose row is missing from the activity log leaves a gap someone must see.
        {"the activity log refusing its row",
         {QStringLiteral("validate")},
         finishedNeedingAttention,
         QStringLiteral("Finished, needs attention: step 1 (validate): the activity log was not "
                        "written."),
         QStringLiteral("create trigger refuse_activity before insert on Halvane_Activity begin "
                        "select raise(abort, 'the log is refused'); end")},
        // The sample's warnings are names longer than 30 characters, which need
        // no one when every line still finds its Kelvora numbers; its kits do.
        {"kits not staged and long names while importing",
         {QStringLiteral("import")},
         finishedNeedingAttention,
         QStringLiteral("Finished, needs attention: step 1 (import): 6 lines inside item groups "
                        "not staged.")},
        // Nothing staged at all, but the on-hand quantities were to be replaced.
        {"no inventory to replace",
         {QStringLiteral("export")},
         finishedNeedingAttention,
         QStringLiteral("Finished, needs attention: step 1 (export): Kelvora's on-hand quantities "
                        "left as they are: no QuickBooks inventory is staged.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString workspace = makeWorkspace(dir, QStringLiteral("ws"));
        if (!c.stagingBefore.isEmpty())
            StagingStore(workspace + QStringLiteral("/brimwell.mdb"))
                .database()
                .execute(c.stagingBefore);
        const ProgramRun run = runInProcess(inWorkspace(workspace, c.steps));
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out.toStdString();
        EXPECT_TRUE(lastLine(run.out).endsWith(QStringLiteral("[halvane-run] ") + c.lastLine))
            << lastLine(run.out).toStdString();
    }
}

// The retrievals' summary lines and activity log rows give what the staging
// file holds afterwards.
TEST(RunProgram, TheRetrievalsCountWhatTheyStaged)
{
    QTemporaryDir dir;
    const QString workspace = makeWorkspace(dir, QStringLiteral("ws"));
    const ProgramRun run = runInProcess(
        inWorkspace(workspace, {QStringLiteral("inventory"), QStringLiteral("customers")}));
    EXPECT_NE(run.exitCode, 1) << run.out.toStdString(); // the sample's warnings need attention

    Database staging(workspace + QStringLiteral("/brimwell.mdb"));
    const qint64 items = countOf(staging, QStringLiteral("select count(*) from QB_Inventory"));
    const qint64 customers = countOf(staging, QStringLiteral("select count(*) from QB_Customers"));
    ASSERT_GT(items, 1);
    ASSERT_GT(customers, 1);
    const QStringList summaries{QStringLiteral("%1 inventory items staged.").arg(items),
                                QStringLiteral("%1 customers staged.").arg(customers)};
    EXPECT_TRUE(hasLine(run.out, QStringLiteral("halvane-run"),
                        QStringLiteral("Step 1 (inventory): ") + summaries[0]))
        << run.out.toStdString();
    EXPECT_TRUE(hasLine(run.out, QStringLiteral("halvane-run"),
                        QStringLiteral("Step 2 (customers): ") + summaries[1]))
        << run.out.toStdString();
    EXPECT_EQ(
        rowsOf(staging, QStringLiteral("select Command, Counts from Activity_Log order by Entry")),
        (QList<QStringList>{{QStringLiteral("Get Inventory On Hand"), summaries[0]},
                            {QStringLiteral("Retrieve Customers"), summaries[1]}}));
}

// With --quiet a run prints nothing when it ends with status 0, and its whole
// log at its end otherwise, so that cron mails only evenings that need a
// person; the log file gets every line either way.
TEST(RunProgram, QuietPrintsTheWholeLogOnlyWhenTheRunDidNotEndWithoutAnError)
{
    struct Case {
        const char* name;
        QStringList steps;
        int exitCode;
    };
    const Case cases[] = {
        {"nothing needs attention", {QStringLiteral("import")}, 0},
        {"lines not matched",
         {QStringLiteral("import"), QStringLiteral("export")},
         finishedNeedingAttention},
        {"an error",
         {QStringLiteral("edit-list"), QStringLiteral("Items Not Found"), QStringLiteral("--pdf"),
          QStringLiteral("no-such-folder/list.pdf")},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString workspace = makeWorkspace(dir, QStringLiteral("ws"), true);
        const QString log = dir.filePath(QStringLiteral("evening.log"));
        const ProgramRun run = runInProcess(inWorkspace(
            workspace,
            QStringList{QStringLiteral("--quiet"), QStringLiteral("--log"), log} + c.steps));
        EXPECT_EQ(run.exitCode, c.exitCode) << bytesOf(log).toStdString();
        const QString logged = QString::fromUtf8(bytesOf(log));
        EXPECT_TRUE(hasLine(logged, QStringLiteral("halvane-run"), QStringLiteral("Working in")))
            << logged.toStdString();
        EXPECT_TRUE(hasLine(lastLine(logged), QStringLiteral("halvane-run"),
                            c.exitCode == 1 ? QStringLiteral("Stopped after an error")
                                            : QStringLiteral("Finished")))
            << logged.toStdString();
        EXPECT_EQ(run.out, c.exitCode == 0 ? QString() : logged);
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
    }
}

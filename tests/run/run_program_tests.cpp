#include "ReportFixture.h"
#include "RunSupport.h"
#include "StagingFixture.h"
#include "StoppedRun.h"
#include "core/WorkspaceLock.h"
#include "data/Database.h"
#include "workspace/Workspace.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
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
    EXPECT_EQ(next.exitCode, 0) << next.out.toStdString() << next.err.toStdString();
    EXPECT_NE(bytesOf(kelvora), kelvoraBefore);
}

TEST(RunProgram, ALockLeftByAnEndedProcessDoesNotBlock)
{
    QTemporaryDir dir;
    const QString workspace = makeWorkspace(dir, QStringLiteral("ws"));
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
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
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
    for (const char* word :
         {"import", "inventory", "customers", "validate", "edit-list NAME", "export-customers",
          "--workspace", "--from", "--to", "--clear", "--clear-after", "--start", "--pdf", "--log",
          "Items Not Found", "No; Yes with --clear", "Exit status"})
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

/*
 * Runs the built workspace program with real command lines and judges it from outside: by exit
 * code, by the text on its two output streams and by the files it leaves. Runs go through
 * runProgram, and the cases around --empty build their arguments with emptyWorkspace. Results are
 * read back through StagingStore or as raw bytes, so what the program says and what it wrote are
 * checked apart. Targets lie inside temporary folders and do not exist before the first run, which
 * lets a refusal be checked by the folder still being absent.
 */
#include "ProgramRun.h"
#include "WorkspaceSupport.h"

#include "data/StagingStore.h"
#include "workspace/SampleCompany.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

// HALVANE_WORKSPACE_PROGRAM has to be a string literal supplied by the build, since QStringLiteral
// accepts nothing else.
ProgramRun runProgram(const QStringList& arguments)
{
    return runToEnd(QStringLiteral(HALVANE_WORKSPACE_PROGRAM), arguments, 60000);
}

// The data path stays one list element, so a connection string with blanks and semicolons is still
// a single argument.
QStringList emptyWorkspace(const QString& dir, const QString& dataPath)
{
    return {dir, QStringLiteral("--empty"), QStringLiteral("--data-path"), dataPath};
}

} // namespace

TEST(WorkspaceProgram, EmptyMakesAWorkstationsWorkspaceWhoseSettingsNameItsKelvoraAlone)
{
    struct Case {
        const char* name;
        QString dataPath;
        QString stored; // as Tasks > Settings stores it
    };
    // A folder gains a closing backslash even when written with forward slashes, while a value
    // starting with odbc: gains none. The third case also loses the blank at each end, yet keeps
    // those inside the braces and its last semicolon.
    const Case cases[] = {
        {"a folder", QStringLiteral("/srv/office/kelvora"),
         QStringLiteral("/srv/office/kelvora\\")},
        {"a data source", QStringLiteral("odbc:Kelvora"), QStringLiteral("odbc:Kelvora")},
        {"a connection string",
         QStringLiteral(
             " odbc:Driver={PostgreSQL Unicode};Server=db1;Database=kelvora;Uid=clerk; "),
         QStringLiteral("odbc:Driver={PostgreSQL Unicode};Server=db1;Database=kelvora;Uid=clerk;")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own folder, because the program refuses one that already holds
        // brimwell.mdb.
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("workstation"));
        const ProgramRun made = runProgram(emptyWorkspace(target, c.dataPath));
        // Stops the test here on failure, since the checks below open files that only a successful
        // run leaves.
        ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
        EXPECT_TRUE(made.out.contains(c.stored)) << made.out.toStdString();
        // Hidden entries are listed too, so a leftover temporary file fails this as surely as
        // sample data would.
        EXPECT_EQ(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QStringLiteral("brimwell.mdb")});
        {
            // The inner block destroys this store before the next program is started on the same
            // file.
            StagingStore staging(target + QStringLiteral("/brimwell.mdb"));
            EXPECT_EQ(staging.getPath().PM_PATH.toStdString(), c.stored.toStdString());
            EXPECT_FALSE(staging.hasSalesLines());
            EXPECT_FALSE(staging.hasCustomers());
            EXPECT_FALSE(staging.hasInventory());
        }
        // The evening's program starts on it, and finds nothing to match.
        const ProgramRun validated =
            runToEnd(QStringLiteral(HALVANE_RUN_PROGRAM),
                     {QStringLiteral("--workspace"), target, QStringLiteral("validate")}, 60000);
        EXPECT_EQ(validated.exitCode, 0)
            << validated.out.toStdString() << validated.err.toStdString();
        // Exit code 0 alone would not show that the run reached the matching, so its closing count
        // is checked as well.
        EXPECT_TRUE(validated.out.contains(QStringLiteral("0 lines matched of 0 staged")))
            << validated.out.toStdString();
    }
}

TEST(WorkspaceProgram, EmptyRefusesAWorkspaceThereAPasswordAndSampleOptionsWritingNothing)
{
    QTemporaryDir dir;
    const QString taken = dir.filePath(QStringLiteral("taken"));
    // A first, successful run supplies the occupied folder that the first case below must be
    // refused for.
    ASSERT_EQ(runProgram(emptyWorkspace(taken, QStringLiteral("odbc:Kelvora"))).exitCode, 0);
    const QString stagingFile = taken + QStringLiteral("/brimwell.mdb");
    // Taken before any refused run and compared after the last one, so a change made by any case
    // shows up.
    const QByteArray before = fileBytes(stagingFile);
    // Named but never created: five of the six cases aim at it, and it must still be missing after
    // each.
    const QString fresh = dir.filePath(QStringLiteral("fresh"));
    struct Case {
        const char* name;
        QStringList arguments;
        QString message;
    };
    // Messages are matched as parts of the error output, so a case may give only the beginning.
    // The password is given once as PWD and once as password in lower case; both spellings must be
    // caught.
    const Case cases[] = {
        {"a folder holding brimwell.mdb", emptyWorkspace(taken, QStringLiteral("/srv/kelvora")),
         QDir::toNativeSeparators(stagingFile) +
             QStringLiteral(" already exists: that folder holds a workspace.")},
        {"a password", emptyWorkspace(fresh, QStringLiteral("odbc:DSN=Kelvora;PWD=sesame")),
         QStringLiteral("--data-path gives a password, which Halvane does not keep or send.")},
        {"a password by its long name",
         emptyWorkspace(fresh, QStringLiteral("odbc:Driver={PostgreSQL Unicode};Server=db1;"
                                              "Uid=clerk;password=sesame")),
         QStringLiteral("--data-path gives a password")},
        {"no Data Path", {fresh, QStringLiteral("--empty")}, QStringLiteral("--data-path takes")},
        {"sample data asked for",
         emptyWorkspace(fresh, QStringLiteral("odbc:Kelvora")) +
             QStringList{QStringLiteral("--customers"), QStringLiteral("30")},
         QStringLiteral("--empty makes a workspace without sample data: leave out --customers.")},
        {"a Data Path without --empty",
         {fresh, QStringLiteral("--data-path"), QStringLiteral("k")},
         QStringLiteral("--data-path goes with --empty")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProgramRun run = runProgram(c.arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        // The refusal may say that a password was given but must not repeat it, on either stream.
        // Both password cases use this word as the value.
        EXPECT_FALSE((run.out + run.err).contains(QStringLiteral("sesame")));
        EXPECT_FALSE(QFile::exists(fresh));
    }
    EXPECT_EQ(fileBytes(stagingFile), before);
}

TEST(WorkspaceProgram, MakesTheWorkspaceTheOptionsAskFor)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("demo"));
    // These values must describe the same company as the options behind sharedWorkspace(), because
    // the two company files are compared byte for byte below. Changing a customer count or seed on
    // one side only breaks that comparison.
    const QStringList arguments{target,
                                QStringLiteral("--customers"),
                                QStringLiteral("30"),
                                QStringLiteral("--items"),
                                QStringLiteral("45"),
                                QStringLiteral("--invoices"),
                                QStringLiteral("40"),
                                QStringLiteral("--lines-per-invoice"),
                                QStringLiteral("3"),
                                QStringLiteral("--seed"),
                                QStringLiteral("20240315"),
                                QStringLiteral("--today"),
                                QStringLiteral("2024-03-15"),
                                QStringLiteral("--process-inventory"),
                                QStringLiteral("0")};
    const ProgramRun made = runProgram(arguments);
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    // The same company as the library makes from the same options.
    EXPECT_EQ(fileBytes(target + QStringLiteral("/company.qbxml")),
              fileBytes(sharedWorkspace() + QStringLiteral("/company.qbxml")));
    // PROCESS_INVENTORY is read from the settings row, as the comparison of company.qbxml does not
    // look at the staging database.
    EXPECT_FALSE(
        StagingStore(target + QStringLiteral("/brimwell.mdb")).getPath().PROCESS_INVENTORY);

    // The same command again now meets the files of the first run; only the added --force below
    // lets it through.
    const ProgramRun refused = runProgram(arguments);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("already holds a workspace")))
        << refused.err.toStdString();

    const ProgramRun forced = runProgram(arguments + QStringList{QStringLiteral("--force")});
    EXPECT_EQ(forced.exitCode, 0) << forced.err.toStdString();
}

TEST(WorkspaceProgram, ExplainsWrongArgumentsWithoutMakingAnything)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("demo"));
    struct Case {
        QStringList arguments;
        int exitCode;
        const char* message;
    };
    // Exit code 1 goes with an option whose value cannot be used, 2 with a command line that is
    // itself wrong: an unknown option, no folder, or two folders.
    const Case cases[] = {
        {{target, QStringLiteral("--customers"), QStringLiteral("many")},
         1,
         "--customers takes a whole number, not \"many\"."},
        {{target, QStringLiteral("--today"), QStringLiteral("15/03/2024")},
         1,
         "--today must be a date written yyyy-mm-dd."},
        {{target, QStringLiteral("--process-inventory"), QStringLiteral("yes")},
         1,
         "--process-inventory takes 0 or 1, not \"yes\"."},
        {{target, QStringLiteral("--seed"), QStringLiteral("-1")},
         1,
         "--seed takes a whole number"},
        {{target, QStringLiteral("--colour")}, 2, "Unknown option 'colour'."},
        {{}, 2, "give one workspace folder"},
        {{target, target}, 2, "give one workspace folder"},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runProgram(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.message;
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << run.err.toStdString();
        // Holds for the cases without a folder argument too, where the target is simply never
        // named.
        EXPECT_FALSE(QFile::exists(target)) << c.message;
    }
}

TEST(WorkspaceProgram, HelpNamesTheRecordsThatDeliberatelyDoNotMatch)
{
    const ProgramRun help = runProgram({QStringLiteral("--help")});
    ASSERT_EQ(help.exitCode, 0);
    // The expected texts come from the library that makes the sample, so help that falls behind
    // the data fails here.
    const workspace::SampleMisses misses = workspace::sampleMisses();
    // A text must follow four blanks and be ended by a line break or by two blanks and a bracket.
    // A name that is merely the start of a longer one therefore does not count as listed.
    for (const QString& text : misses.customers + misses.items)
        EXPECT_TRUE(help.out.contains(QStringLiteral("    ") + text + QLatin1Char('\n')) ||
                    help.out.contains(QStringLiteral("    ") + text + QStringLiteral("  (")))
            << text.toStdString();
    for (const char* option :
         {"--customers", "--items", "--invoices", "--lines-per-invoice", "--seed", "--today",
          "--process-inventory", "--force", "--empty", "--data-path"})
        EXPECT_TRUE(help.out.contains(QLatin1String(option))) << option;
}

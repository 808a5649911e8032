/*
 * Runs the workspace program as a process of its own and judges it by exit code, printed text and
 * the files it leaves. The cases here expect 0 for success, 1 for a refused value or an existing
 * workspace, and 2 for an unknown option or a wrong number of folders. Given the arguments that
 * repeat fixedOptions, its company must equal the shared one byte for byte.
 */
#include "ProgramRun.h"
#include "WorkspaceSupport.h"

#include "data/StagingStore.h"
#include "workspace/SampleCompany.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

ProgramRun runProgram(const QStringList& arguments)
{
    // The program's path is a string literal supplied as a macro when the tests are built.
    return runToEnd(QStringLiteral(HALVANE_WORKSPACE_PROGRAM), arguments, 60000);
}

} // namespace

TEST(WorkspaceProgram, MakesTheWorkspaceTheOptionsAskFor)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("demo"));
    // Customers, items, sales, seed and today must stay equal to fixedOptions, or the comparison
    // with the shared company fails. The inventory setting is looked up in the staging database
    // instead.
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
    // The store is a temporary that is gone at the end of this statement, so it is no longer open
    // when the program runs again.
    EXPECT_FALSE(
        StagingStore(target + QStringLiteral("/brimwell.mdb")).getPath().PROCESS_INVENTORY);

    // The same arguments again: the files of the first run are now in the way.
    const ProgramRun refused = runProgram(arguments);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("already holds a workspace")))
        << refused.err.toStdString();

    // What was refused a moment ago must succeed with nothing changed but the added option.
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
    // Each message need only be part of what the program prints to its error output, so the seed
    // case can leave out the end of its sentence.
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
        // The folder is named inside an empty temporary one, so its existence would mean the
        // program began its work before checking the arguments. The cases share it: one that made
        // it would fail the later ones too.
        EXPECT_FALSE(QFile::exists(target)) << c.message;
    }
}

TEST(WorkspaceProgram, HelpNamesTheRecordsThatDeliberatelyDoNotMatch)
{
    const ProgramRun help = runProgram({QStringLiteral("--help")});
    ASSERT_EQ(help.exitCode, 0);
    // Asked of the library rather than listed here, so a record added to the misses must appear in
    // the help as well.
    const workspace::SampleMisses misses = workspace::sampleMisses();
    // The text must be followed by the line's end or by two blanks and a bracket. Otherwise a
    // longer name that merely begins with it would be taken for it.
    for (const QString& text : misses.customers + misses.items)
        EXPECT_TRUE(help.out.contains(QStringLiteral("    ") + text + QLatin1Char('\n')) ||
                    help.out.contains(QStringLiteral("    ") + text + QStringLiteral("  (")))
            << text.toStdString();
    for (const char* option : {"--customers", "--items", "--invoices", "--lines-per-invoice",
                               "--seed", "--today", "--process-inventory", "--force"})
        EXPECT_TRUE(help.out.contains(QLatin1String(option))) << option;
}

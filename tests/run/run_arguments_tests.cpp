#include "RunSupport.h"
#include "run/RunArguments.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

const QDate today(2026, 3, 13);

RunOptions parsed(const QStringList& arguments)
{
    return parseRunArguments(arguments, today).options;
}

} // namespace

TEST(RunArguments, ReadsStepsInOrderWithTheirOptions)
{
    const QString here = QDir::currentPath();
    const RunOptions options = parsed(
        {QStringLiteral("import"), QStringLiteral("--from=2026-03-01"), QStringLiteral("validate"),
         QStringLiteral("edit-list"), QStringLiteral("items not found"), QStringLiteral("--pdf"),
         QStringLiteral("missing.pdf"), QStringLiteral("edit-list"),
         QStringLiteral("Customers Not Found"), QStringLiteral("--pdf"),
         QStringLiteral("out/customers.pdf"), QStringLiteral("export"),
         QStringLiteral("export-customers"), QStringLiteral("--start"), QStringLiteral("1500"),
         QStringLiteral("--clear-after"), QStringLiteral("--log"), QStringLiteral("run.log")});
    QStringList words;
    for (const RunStep& step : options.steps)
        words << step.word;
    EXPECT_EQ(words, (QStringList{"import", "validate", "edit-list", "edit-list", "export",
                                  "export-customers"}));
    // The first --pdf goes to the first edit list, relative to the current folder.
    EXPECT_EQ(options.steps[2].editList->name, QStringLiteral("Items Not Found"));
    EXPECT_EQ(options.steps[2].pdf, here + QStringLiteral("/missing.pdf"));
    EXPECT_EQ(options.steps[3].editList->reportFile, QStringLiteral("qb_editList_CNF.rpt"));
    EXPECT_EQ(options.steps[3].pdf, here + QStringLiteral("/out/customers.pdf"));
    EXPECT_EQ(options.from, QDate(2026, 3, 1));
    EXPECT_EQ(options.to, today);
    EXPECT_EQ(options.workspace, here);
    EXPECT_EQ(options.logFile, here + QStringLiteral("/run.log"));
    EXPECT_FALSE(options.choices.clearBefore);
    EXPECT_TRUE(options.choices.clearAfter);
    EXPECT_FALSE(options.choices.clearExported);
    EXPECT_FALSE(options.quiet);
    EXPECT_EQ(options.choices.startingNumber, 1500);

    const RunOptions evening =
        parsed({QStringLiteral("--quiet"), QStringLiteral("--clear-exported"),
                QStringLiteral("import"), QStringLiteral("export")});
    EXPECT_TRUE(evening.quiet);
    EXPECT_TRUE(evening.choices.clearExported);
    EXPECT_FALSE(evening.choices.clearAfter);
}

TEST(RunArguments, SettleExportTakesWhatTheOperatorFound)
{
    const RunOptions options =
        parsed({QStringLiteral("settle-export"), QStringLiteral("not-sent"),
                QStringLiteral("export"), QStringLiteral("settle-export"), QStringLiteral("went")});
    ASSERT_EQ(options.steps.size(), 3);
    EXPECT_EQ(options.steps[0].kind, StepKind::SettleExport);
    EXPECT_EQ(options.steps[0].found, FoundInKelvora::NotSent);
    EXPECT_EQ(options.steps[1].kind, StepKind::Export);
    EXPECT_EQ(options.steps[1].found, std::nullopt);
    EXPECT_EQ(options.steps[2].found, FoundInKelvora::Went);
}

TEST(RunArguments, HelpAndVersionNeedNothingElse)
{
    EXPECT_EQ(parseRunArguments({QStringLiteral("--help")}, today).action, RunAction::Help);
    EXPECT_EQ(parseRunArguments({QStringLiteral("fetch"), QStringLiteral("--help")}, today).action,
              RunAction::Help);
    EXPECT_EQ(parseRunArguments({QStringLiteral("--version")}, today).action, RunAction::Version);
}

// A command line that cannot run exits with status 2 and the usage text
// before anything is opened or created.
TEST(RunArguments, UsageErrorsExitWithStatusTwoTouchingNothing)
{
    QTemporaryDir dir;
    const QString workspace = makeWorkspace(dir, QStringLiteral("ws"));
    const QString log = dir.filePath(QStringLiteral("run.log"));
    struct Case {
        QStringList arguments;
        const char* message;
    };
    const Case cases[] = {
        {{"import", "fetch"},
         "Unknown step \"fetch\"; the steps are import, inventory, customers, validate, "
         "edit-list, export, export-customers, settle-export, setup-server, reconcile."},
        {{"settle-export"}, "settle-export needs what you found in Kelvora: \"went\""},
        {{"settle-export", "sent", "export"}, "settle-export needs what you found in Kelvora"},
        {{"--frm", "2026-03-01", "import"}, "Unknown option --frm."},
        {{"edit-list", "Everything", "--pdf", "f.pdf"}, "There is no edit list \"Everything\""},
        {{"edit-list"}, "edit-list needs the name of a list"},
        {{"edit-list", "Items Not Found"},
         "Give one --pdf FILE for each edit-list step (1 edit-list, 0 --pdf)"},
        {{"import", "--pdf", "f.pdf"},
         "Give one --pdf FILE for each edit-list step (0 edit-list, 1 --pdf)"},
        {{"export-customers"}, "export-customers needs --start N"},
        {{"--start", "many", "export-customers"}, "--start takes a whole number"},
        {{"--start", "0", "export-customers"},
         "--start takes a whole number from 1 to 2147483647, not \"0\"."},
        {{"--from", "13/45/2026", "import"}, "--from takes a date such as "},
        {{"--to", "yesterday", "import"}, "not \"yesterday\"."},
        {{"--clear=yes", "import"}, "--clear takes no value."},
        {{"--clear-after", "--clear-exported", "export"},
         "Give --clear-after or --clear-exported, not both"},
        {{"--quiet=yes", "import"}, "--quiet takes no value."},
        {{"import", "--to"}, "--to needs a value."},
        {{}, "Give at least one step."},
    };
    for (const Case& c : cases) {
        const ProgramRun run = runInProcess(
            QStringList{QStringLiteral("--workspace"), workspace, QStringLiteral("--log"), log} +
            c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("Usage: halvane-run"))) << c.message;
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
    EXPECT_FALSE(QFile::exists(log));
    EXPECT_FALSE(QFile::exists(workspace + QStringLiteral("/.halvane-run.lock")));
    EXPECT_FALSE(QFile::exists(workspace + QStringLiteral("/qbxml-exchange.log")));
}

// The words a step takes after it are its own, dashes or not; among the
// options, a word of one dash is no step, "--" no option, and the first wrong
// option is the one named.
TEST(RunArguments, DashesMeanTheSameBeforeAStepAsAfterIt)
{
    struct Case {
        QStringList arguments;
        const char* message;
    };
    const Case cases[] = {
        {{"edit-list", "--pdf", "f.pdf"}, "There is no edit list \"--pdf\";"},
        {{"settle-export", "--clear", "export"}, "settle-export needs what you found in Kelvora"},
        {{"-x", "import"}, "Unknown step \"-x\";"},
        {{"import", "-abc"}, "Unknown step \"-abc\";"},
        {{"--", "import"}, "Unknown option --."},
        {{"--bogus", "--clear=yes", "import"}, "Unknown option --bogus."},
        {{"--clear=yes", "--bogus", "import"}, "--clear takes no value."},
        {{"--clear=yes", "--to"}, "--clear takes no value."},
        {{"--bogus", "--to"}, "Unknown option --bogus."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        try {
            parsed(c.arguments);
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& error) {
            EXPECT_TRUE(error.description().startsWith(QString::fromUtf8(c.message)))
                << error.description().toStdString();
        }
    }
    // A value is the word after its option, whatever it looks like.
    const RunOptions dashed =
        parsed({QStringLiteral("import"), QStringLiteral("--log"), QStringLiteral("--"),
                QStringLiteral("--from"), QStringLiteral("2026-03-02")});
    EXPECT_EQ(dashed.logFile, QDir::currentPath() + QStringLiteral("/--"));
    EXPECT_EQ(dashed.from, QDate(2026, 3, 2));
}

#include "StagingFixture.h"
#include "commands/CommandHost.h"
#include "commands/CommandRunner.h"
#include "commands/CommandTable.h"
#include "reports/ReportPrinter.h"

#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

const QString place = QStringLiteral("commands_tests on this computer");

// A program without windows that is told no finding, printing to a PDF file.
class PlainHost : public CommandHost {
public:
    explicit PlainHost(const QString& pdf) : m_printer(nullptr) { m_printer.setPdfOutput(pdf); }

    ReportPrinter& printer() override { return m_printer; }
    QString importFrom() const override { return QStringLiteral("03/13/2026"); }
    QString importTo() const override { return QStringLiteral("03/13/2026"); }
    void dateRefused(ImportDataOutcome) override {}

private:
    ReportPrinter m_printer;
};

// A settings dialog that turns inventory on, with OK or Cancel.
class SettingsHost : public PlainHost {
public:
    SettingsHost(const QString& pdf, bool ok) : PlainHost(pdf), m_ok(ok) {}

    void editSettings(CommandContext& ctx) override
    {
        ctx.session.settings.PROCESS_INVENTORY = true;
        ctx.session.updatePath = m_ok;
    }

private:
    bool m_ok;
};

const Command& row(const QString& name)
{
    for (const Command& command : commands()) {
        if (command.name == name || (command.name.isEmpty() && command.stepWord == name))
            return command;
    }
    ADD_FAILURE() << "no row " << name.toStdString();
    return commands().first();
}

class CommandRunnerTest : public StagingFixture {
protected:
    CommandOutcome run(const Command& command, CommandHost& host)
    {
        return runCommand(command, *ctx, host, place);
    }
    CommandOutcome run(const Command& command)
    {
        PlainHost host(path(QStringLiteral("list.pdf")));
        return run(command, host);
    }
    QList<QStringList> activity()
    {
        return rows(QStringLiteral("select Place, Command, Counts, Ending from Activity_Log"));
    }
    static Box error(const QString& text)
    {
        return {Box::Inform, text, QStringLiteral("Error"), MessageIcon::Exclamation};
    }
};

} // namespace

// Every row can be run: a row without its function would end the program.
TEST(CommandRows, EveryRowHasItsFunction)
{
    for (const Command& command : commands())
        EXPECT_TRUE(command.run) << (command.name + command.stepWord).toStdString();
}

// A row the settings or the site turn off is refused with its reason in an
// "Error" box before it does anything, and the refusal is its activity row.
TEST_F(CommandRunnerTest, ARowTurnedOffIsRefusedWithItsReasonAsAnError)
{
    session.settings.PROCESS_INVENTORY = false;
    session.customerExportOff = true;
    const CommandConditions off = commandConditions(session);
    int refused = 0;
    for (const Command& command : commands()) {
        if (!command.whyOff)
            continue;
        SCOPED_TRACE(command.name.toStdString());
        const QString why = *command.whyOff(off);
        exec(QStringLiteral("delete from Halvane_Activity"));
        const int boxesBefore = int(op.boxes().size());
        const CommandOutcome outcome = run(command);
        EXPECT_EQ(op.boxes().mid(boxesBefore), QList<Box>{error(why)});
        EXPECT_EQ(outcome.ending(), QStringLiteral("failed: ") + why);
        EXPECT_EQ(activity(), (QList<QStringList>{{place, activityName(command.name), QString(),
                                                   QStringLiteral("failed: ") + why}}));
        ++refused;
    }
    EXPECT_EQ(refused, 4) << "inventory, customers, View Customers, export-customers";
}

// What only the window has, or only a run is told, fails elsewhere: the
// failure is the row's "Error" box, its outcome and its activity row.
TEST_F(CommandRunnerTest, AFailureOfARowIsItsErrorBoxOutcomeAndActivityRow)
{
    struct Case {
        QString row;
        QString loggedAs;
        QString failure;
    };
    const Case cases[] = {
        {QStringLiteral("Settings"), QStringLiteral("Settings"),
         QStringLiteral("Settings is a window of its own, which this program does not show; "
                        "choose it in the Halvane window.")},
        {QStringLiteral("View Customers"), QStringLiteral("View Customers"),
         QStringLiteral("View Customers is a window of its own")},
        {QStringLiteral("Match Unmatched\u2026"), QStringLiteral("Match Unmatched"),
         QStringLiteral("Match Unmatched is a window of its own")},
        {QStringLiteral("settle-export"), QString(),
         QStringLiteral("An export is settled by what was found in Kelvora with halvane-run "
                        "settle-export went or settle-export not-sent")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row.toStdString());
        exec(QStringLiteral("delete from Halvane_Activity"));
        const int boxesBefore = int(op.boxes().size());
        const CommandOutcome outcome = run(row(c.row));
        const QList<Box> shown = op.boxes().mid(boxesBefore);
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0].title, QStringLiteral("Error"));
        EXPECT_EQ(shown[0].icon, MessageIcon::Exclamation);
        EXPECT_TRUE(shown[0].text.startsWith(c.failure)) << shown[0].text.toStdString();
        EXPECT_EQ(outcome.failure, shown[0].text);
        // A row without a caption is named by the program that runs it, here by none.
        const QList<QStringList> expected =
            c.loggedAs.isEmpty() ? QList<QStringList>{}
                                 : QList<QStringList>{{place, c.loggedAs, QString(),
                                                       QStringLiteral("failed: ") + shown[0].text}};
        EXPECT_EQ(activity(), expected);
    }
}

// A row that writes and ends well is recorded as completed; one that only
// reads leaves no row, however it ended.
TEST_F(CommandRunnerTest, ARowThatWritesIsRecordedAndOneThatReadsIsNot)
{
    op.answerYes();
    const CommandOutcome cleared = run(row(QStringLiteral("Clear previous entries")));
    EXPECT_FALSE(cleared.failed());
    EXPECT_EQ(rows(QStringLiteral("select Place, Command, Ending from Activity_Log")),
              (QList<QStringList>{
                  {place, QStringLiteral("Clear previous entries"), QStringLiteral("completed")}}));

    exec(QStringLiteral("delete from Halvane_Activity"));
    for (const Command* list :
         {&row(QStringLiteral("Items Not Found")), &row(QStringLiteral("Export History"))}) {
        run(*list);
        EXPECT_EQ(activity(), QList<QStringList>()) << list->name.toStdString();
    }
}

// An activity log that cannot be written is told, and the command needs
// attention for it: a run then ends with status 3.
TEST_F(CommandRunnerTest, AnActivityLogNotWrittenIsToldAndNeedsAttention)
{
    exec(QStringLiteral("drop view Activity_Log"));
    exec(QStringLiteral("drop table Halvane_Activity"));
    op.answerYes();
    const CommandOutcome outcome = run(row(QStringLiteral("Clear previous entries")));
    ASSERT_FALSE(op.boxes().isEmpty());
    EXPECT_EQ(op.boxes().last().title, QStringLiteral("Activity Log"));
    EXPECT_TRUE(outcome.needsAttention());
    EXPECT_TRUE(outcome.attention.contains(QStringLiteral("the activity log was not written")))
        << outcome.attention.join(QStringLiteral("; ")).toStdString();
}

// The settings are stored when the dialog's OK leaves them changed, and only then.
TEST_F(CommandRunnerTest, SettingsAreStoredOnlyWhenTheDialogSaysSo)
{
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        session.settings.PROCESS_INVENTORY = false;
        staging->saveSettings(session.settings);
        session.updatePath = !ok; // what an earlier command left
        SettingsHost host(path(QStringLiteral("list.pdf")), ok);
        run(row(QStringLiteral("Settings")), host);
        EXPECT_EQ(staging->getPath().PROCESS_INVENTORY, ok);
    }
}

#include "run/LogOperator.h"
#include "run/RunLog.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvane;

namespace {

struct QuestionCase {
    const char* text;
    const char* title;
    RunChoices choices;
    bool yes;
};

} // namespace

TEST(LogOperator, AnswersEveryQuestionByItsDocumentedDefault)
{
    const RunChoices none;
    RunChoices clear;
    clear.clearBefore = true;
    RunChoices clearAfter;
    clearAfter.clearAfter = true;
    RunChoices clearExported;
    clearExported.clearExported = true;
    const QString existing = QStringLiteral(
        "Existing entries were found. OK to clear previous entries before proceeding ?");
    const QString endOfExport =
        QStringLiteral("End of Export.  Total Qty Shipped: 12\r\n\r\nOK to clear entries ?");
    const QuestionCase cases[] = {
        {"existing", "Clear", none, false},
        {"existing", "Clear", clear, true},
        {"existing", "Clear Inventory", clear, true},
        // An inventory kept from an earlier retrieval would put its quantities back on export.
        {"existing", "Clear Inventory", none, true},
        {"existing", "Clear", clearAfter, false},
        {"OK to validate items/customers ?", "Validate", none, true},
        {"OK to export validated items to Kelvora ?", "Export Data", none, true},
        {"No items were found to export. OK to process inventory ?", "Export Data", none, true},
        {"end", "Export to Kelvora", none, false},
        {"end", "Export to Kelvora", clear, false},
        {"end", "Export to Kelvora", clearAfter, true},
        // The export itself then clears the lines that went.
        {"end", "Export to Kelvora", clearExported, false},
        {"existing", "Clear", clearExported, false},
        {"OK to export customers to Kelvora ?", "Export Customer Data", none, true},
        // Not known to the run, such as whether to export lines again: No.
        {"12 of these lines were exported on 03/12/2026. Export them again ?", "Export Data",
         clearAfter, false},
        {"OK to clear previous entries ?", "Clear", clear, false},
    };
    for (const QuestionCase& c : cases) {
        const QString text = qstrcmp(c.text, "existing") == 0 ? existing
                             : qstrcmp(c.text, "end") == 0    ? endOfExport
                                                              : QString::fromUtf8(c.text);
        QString written;
        QTextStream out(&written);
        RunLog log(out);
        LogOperator op(log, c.choices);
        EXPECT_EQ(op.ask(text, QString::fromUtf8(c.title)), c.yes) << c.text << " " << c.title;
        EXPECT_TRUE(written.contains(QStringLiteral(" -> ") +
                                     (c.yes ? QStringLiteral("Yes") : QStringLiteral("No"))))
            << written.toStdString();
        EXPECT_FALSE(op.errorShown());
    }
}

TEST(LogOperator, WritesEachMessageAsOneLineWithTimeTitleAndTextToBothLogs)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("run.log"));
    QString written;
    QTextStream out(&written);
    RunLog log(out);
    ASSERT_FALSE(log.appendTo(file));
    LogOperator op(log, RunChoices{});
    op.inform(QStringLiteral("Processing complete. 12 lines processed."),
              QStringLiteral("Get Items"), MessageIcon::None);
    op.status(QStringLiteral("Begin processing ... ")); // the status line is not logged
    op.inform(QStringLiteral("Warning: first\r\nsecond"), QStringLiteral("Warning from QuickBooks"),
              MessageIcon::Exclamation);

    const QStringList lines = written.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << written.toStdString();
    const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d "));
    EXPECT_TRUE(stamp.match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(
        lines[0].endsWith(QStringLiteral(" [Get Items] Processing complete. 12 lines processed.")));
    EXPECT_TRUE(
        lines[1].endsWith(QStringLiteral(" [Warning from QuickBooks] Warning: first / second")));
    EXPECT_FALSE(op.errorShown()) << "a warning is no error";

    QFile appended(file);
    ASSERT_TRUE(appended.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(appended.readAll()), written);
}

TEST(LogOperator, NotesErrorsByTheirTitle)
{
    for (const char* title : {"Error", "Error from QuickBooks", "Print Error: 20504"}) {
        QString written;
        QTextStream out(&written);
        RunLog log(out);
        LogOperator op(log, RunChoices{});
        op.inform(QStringLiteral("Processing complete."), QStringLiteral("Get Items"),
                  MessageIcon::None);
        EXPECT_FALSE(op.errorShown());
        op.inform(QStringLiteral("It failed."), QString::fromUtf8(title), MessageIcon::Exclamation);
        EXPECT_TRUE(op.errorShown()) << title;
    }
}

TEST(LogOperator, GivesTheStartingNumberOfTheCommandLine)
{
    QString written;
    QTextStream out(&written);
    RunLog log(out);
    RunChoices choices;
    choices.startingNumber = 2500;
    EXPECT_EQ(LogOperator(log, choices).askStartingNumber(), QStringLiteral("2500"));
    EXPECT_EQ(LogOperator(log, RunChoices{}).askStartingNumber(), std::nullopt);
}

TEST(RunLog, WritesAMessageRepeatedInAStepOnceAndItsCountAtTheStepsEnd)
{
    QString written;
    QTextStream out(&written);
    {
        RunLog log(out);
        LogOperator op(log, RunChoices{});
        const QString title = QStringLiteral("Customer Name Too Long");
        const QString warning = QStringLiteral("Warning: Customer name > 30 characters: Name %1");
        log.write(QStringLiteral("halvane-run"), QStringLiteral("Step 1 of 2: validate"));
        for (int i = 0; i < 300; ++i)
            op.inform(warning.arg(i % 8), title, MessageIcon::None);
        op.inform(QStringLiteral("Warning: Customer name > 30 characters: Name 7"),
                  QStringLiteral("Another Title"), MessageIcon::None);
        op.inform(QStringLiteral("End of Validation"), QStringLiteral("Validate"),
                  MessageIcon::None);
        log.write(QStringLiteral("halvane-run"), QStringLiteral("Step 2 of 2: validate"));
        op.inform(warning.arg(0), title, MessageIcon::None);
        op.inform(warning.arg(0), title, MessageIcon::None);
    } // the run's end writes the counts still held

    QStringList lines = written.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& line : lines)
        line = line.mid(QStringLiteral("yyyy-MM-dd HH:mm:ss ").size());
    QStringList expected{QStringLiteral("[halvane-run] Step 1 of 2: validate")};
    for (int name = 0; name < 8; ++name)
        expected << QStringLiteral("[Customer Name Too Long] Warning: Customer name > 30 "
                                   "characters: Name %1")
                        .arg(name);
    expected << QStringLiteral("[Another Title] Warning: Customer name > 30 characters: Name 7")
             << QStringLiteral("[Validate] End of Validation");
    // 300 warnings over eight names: 38 of the first four, 37 of the others.
    for (int name = 0; name < 8; ++name)
        expected << QStringLiteral("[Customer Name Too Long] Warning: Customer name > 30 "
                                   "characters: Name %1 (the same message %2 times more)")
                        .arg(name)
                        .arg(name < 4 ? 37 : 36);
    expected << QStringLiteral("[halvane-run] Step 2 of 2: validate")
             << QStringLiteral(
                    "[Customer Name Too Long] Warning: Customer name > 30 characters: Name 0")
             << QStringLiteral("[Customer Name Too Long] Warning: Customer name > 30 "
                               "characters: Name 0 (the same message once more)");
    EXPECT_EQ(lines, expected);
}

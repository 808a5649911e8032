#include "PaintedTexts.h"
#include "app/StatusLine.h"

#include <QLabel>
#include <QProgressBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

class StatusLineTest : public ::testing::Test {
protected:
    QWidget frame;
    QLabel* label = new QLabel(&frame);
    QProgressBar* bar = new QProgressBar(&frame);
    StatusLine line{label, bar, &frame};
};

TEST_F(StatusLineTest, FirstTextShowsAtOnceAndTheLastOfABurstLands)
{
    frame.show();
    line.setText(QStringLiteral("Begin processing ... "));
    EXPECT_EQ(label->text(), QStringLiteral("Begin processing ... "));
    for (int i = 1; i <= 1000; ++i)
        line.setText(QStringLiteral("Processing line %1").arg(i));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return label->text() == QStringLiteral("Processing line 1000"); }));
}

TEST_F(StatusLineTest, ProgressBarShowsOnlyWhileACommandReportsProgress)
{
    frame.show();
    EXPECT_TRUE(bar->isHidden());
    line.setProgress(1, 4);
    line.flush();
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->value(), bar->maximum() / 4);
    line.setProgress(9, 4); // more than the total fills the bar, no more
    line.flush();
    EXPECT_EQ(bar->value(), bar->maximum());
    line.setProgress(0, 0);
    line.flush();
    EXPECT_TRUE(bar->isHidden());
}

TEST_F(StatusLineTest, EndOfProgressAndBusyPaintTheWaitingTextAtOnce)
{
    frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    PaintedTexts painted(label);
    const QString lastLine = QStringLiteral("1001 Date: 01/01/2005  Item: Bolt  Qty: 2");
    line.setText(QStringLiteral("Begin processing ... "));
    // Written within one frame of the first text: folded into a later paint.
    line.setText(QStringLiteral("1001 Date: 01/01/2005  Item: Bolt  Qty: 1"));
    line.setProgress(1, 2);
    line.setText(lastLine);
    line.setProgress(2, 2);
    line.setProgress(0, 0);
    EXPECT_EQ(painted.last(), lastLine) << painted.last().toStdString();
    line.setText(QStringLiteral("Processing Credit Memos ... "));
    line.setBusy(true);
    EXPECT_EQ(painted.texts().mid(painted.texts().size() - 2),
              (QStringList{lastLine, QStringLiteral("Processing Credit Memos ... ")}))
        << painted.texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(StatusLineTest, BusyBarRunsWithoutAMeasureAndThenGivesBackWhatWasShown)
{
    frame.show();
    struct Case {
        qint64 done;
        qint64 total;
        bool barAfter;
    };
    const Case cases[] = {{1, 4, true}, {0, 0, false}};
    for (const Case& c : cases) {
        line.setProgress(c.done, c.total);
        line.setBusy(true);
        EXPECT_FALSE(bar->isHidden()) << c.total;
        EXPECT_EQ(bar->maximum(), 0) << c.total;
        line.setBusy(false);
        EXPECT_EQ(bar->isHidden(), !c.barAfter) << c.total;
        EXPECT_GT(bar->maximum(), 0) << c.total;
        if (c.barAfter) {
            EXPECT_EQ(bar->value(), bar->maximum() / 4);
        }
    }
}

} // namespace

// A text the label has no room for is its tooltip as well, so the operator
// can read it whole; a text that fits has none, nor has the empty line.
TEST_F(StatusLineTest, ATextLongerThanTheLabelIsItsTooltipAsWell)
{
    label->setWordWrap(true);
    label->setGeometry(0, 0, label->fontMetrics().horizontalAdvance(QStringLiteral("x")) * 40,
                       label->fontMetrics().lineSpacing() * 2);
    const QString path = QStringLiteral("C:\\Halvane\\") + QString(60, QLatin1Char('w')) +
                         QStringLiteral("\\brimwell.mdb was not found.");
    const QString sentences = QStringLiteral("Three short words. ").repeated(8);
    struct Case {
        QString text;
        QString tooltip;
    };
    const Case cases[] = {
        {QStringLiteral("3 lines staged."), QString()},
        {path, path},           // a word wider than the line
        {sentences, sentences}, // more lines than the room
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        line.setText(c.text);
        line.flush();
        EXPECT_EQ(label->text(), c.text);
        EXPECT_EQ(label->toolTip(), c.tooltip) << c.text.toStdString();
    }
}

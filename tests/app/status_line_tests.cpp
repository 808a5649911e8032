#include "app/StatusLine.h"

#include <QLabel>
#include <QProgressBar>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace halvane;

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

} // namespace

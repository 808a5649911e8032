#include "app/qbCStart.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace halvane;

TEST(StartingNumberDialog, OffersOneThousandAndClosesOnlyThroughOk)
{
    qbCStart dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Customer Number"));
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    auto* text = dialog.findChild<QLineEdit*>(QStringLiteral("Text1"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("1000"));
    EXPECT_TRUE(text->alignment() & Qt::AlignRight);
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
              QStringLiteral("Starting Customer Number:"));

    dialog.show();
    text->selectAll();
    QTest::keyClicks(text, QStringLiteral("12345678"));
    EXPECT_EQ(dialog.startingNumberText(), QStringLiteral("123456")); // at most 6 characters
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    dialog.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

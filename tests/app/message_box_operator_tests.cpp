#include "app/MessageBoxOperator.h"
#include "app/StatusLine.h"
#include "app/qbCStart.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace halvane;

namespace {

// What the box showed, taken while it is open; then the button is pressed.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> buttons;
    Qt::TextFormat format = Qt::AutoText;
};

void answerNextBox(SeenBox& seen, QMessageBox::StandardButton press)
{
    QTimer::singleShot(0, [&seen, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.format = box->textFormat();
        for (QAbstractButton* button : box->buttons())
            seen.buttons << box->standardButton(button);
        box->button(press)->click();
    });
}

class MessageBoxOperatorTest : public ::testing::Test {
protected:
    QWidget window;
    QLabel* label = new QLabel(&window);
    QProgressBar* bar = new QProgressBar(&window);
    StatusLine statusLine{label, bar, &window};
    MessageBoxOperator op{&window, statusLine};
};

TEST_F(MessageBoxOperatorTest, InformShowsAnOkBoxWithTheRequestedIcon)
{
    const std::pair<MessageIcon, QMessageBox::Icon> cases[] = {
        {MessageIcon::None, QMessageBox::NoIcon}, {MessageIcon::Exclamation, QMessageBox::Warning}};
    for (const auto& [icon, shown] : cases) {
        SeenBox seen;
        answerNextBox(seen, QMessageBox::Ok);
        op.inform(QStringLiteral("no such table: <Brimwell>"), QStringLiteral("Error"), icon);
        EXPECT_EQ(seen.title, QStringLiteral("Error"));
        EXPECT_EQ(seen.text, QStringLiteral("no such table: <Brimwell>"));
        EXPECT_EQ(seen.format, Qt::PlainText);
        EXPECT_EQ(seen.icon, shown);
        EXPECT_EQ(seen.buttons, QList<QMessageBox::StandardButton>{QMessageBox::Ok});
    }
}

TEST_F(MessageBoxOperatorTest, AskShowsYesNoWithoutIconAndOnlyYesGoesAhead)
{
    const std::pair<QMessageBox::StandardButton, bool> cases[] = {{QMessageBox::Yes, true},
                                                                  {QMessageBox::No, false}};
    for (const auto& [press, answer] : cases) {
        SeenBox seen;
        answerNextBox(seen, press);
        EXPECT_EQ(op.ask(QStringLiteral("OK to clear previous entries ?"), QStringLiteral("Clear")),
                  answer);
        EXPECT_EQ(seen.title, QStringLiteral("Clear"));
        EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
        EXPECT_EQ(seen.buttons.size(), 2);
        EXPECT_TRUE(seen.buttons.contains(QMessageBox::Yes) &&
                    seen.buttons.contains(QMessageBox::No));
    }
}

TEST_F(MessageBoxOperatorTest, StatusGoesToTheStatusLine)
{
    window.show();
    op.status(QStringLiteral("Processing Credit Memos ... "));
    EXPECT_EQ(label->text(), QStringLiteral("Processing Credit Memos ... "));
}

TEST_F(MessageBoxOperatorTest, StartingNumberIsAskedInItsDialog)
{
    QString offered;
    QTimer::singleShot(0, [&offered] {
        auto* dialog = qobject_cast<qbCStart*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        auto* text = dialog->findChild<QLineEdit*>(QStringLiteral("Text1"));
        offered = text->text();
        text->setText(QStringLiteral("2500"));
        dialog->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    EXPECT_EQ(op.askStartingNumber(), QStringLiteral("2500"));
    EXPECT_EQ(offered, QStringLiteral("1000"));
}

} // namespace

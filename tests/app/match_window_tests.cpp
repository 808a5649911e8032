#include "KelvoraFixture.h"
#include "app/qbMatch.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QTreeWidget>
#include <QtTest/QTest>

using namespace halvane;
using namespace halvane::testing;

namespace {

// Every row of a list, its cells joined by " | ".
QStringList rowsOf(const QAbstractItemModel& model, int columns)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < columns; ++column)
            cells << model.index(row, column).data().toString();
        rows << cells.join(" | ");
    }
    return rows;
}

class MatchWindowTest : public KelvoraFixture {
protected:
    void SetUp() override
    {
        KelvoraFixture::SetUp();
        addCustomer(120, "CORNER'S DELI", "555-0100");
        addCustomer(7, "Caf\u00e9 \u00c9lan", "555-0177");
        addItem(4001, "WIDGET 10 MM", 12345678905.0);
        addItem(4002, "WIDGET 12 MM");
        stageLine("Corner Deli", "Widget 10mm");
        stageLine("Corner Deli", "Widget 10mm");
        stageLine("Zed's", "Sprocket");
    }

    void open()
    {
        window = std::make_unique<qbMatch>(staging->database(), session.settings, nullptr);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    template <class T> T* child(const char* name) const
    {
        T* found = window->findChild<T*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QStringList list(const char* name, int columns = 3) const
    {
        return rowsOf(*child<QTreeView>(name)->model(), columns);
    }
    // A key pressed where the focus is, as the operator types.
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    static void type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
    QString focused() const { return QApplication::focusWidget()->objectName(); }

    std::unique_ptr<qbMatch> window;
};

} // namespace

TEST_F(MatchWindowTest, KeysAreMatchedAndForgottenWithTheKeyboardAlone)
{
    open();
    EXPECT_EQ(window->windowTitle(), "Match Unmatched");
    EXPECT_EQ(list("customerList"), (QStringList{"Corner Deli | 2 | 2", "Zed's | 1 | 1"}));
    EXPECT_EQ(list("itemList"), (QStringList{"Widget 10mm | 2 | 2", "Sprocket | 1 | 1"}));
    EXPECT_EQ(focused(), "customerList");
    EXPECT_EQ(child<QLabel>("kelvoraLabel")->text(), "Kelvora customers");
    EXPECT_EQ(window->changesSummary(), "No match made or forgotten.");

    // Enter on the first key goes to the search; typing narrows Kelvora's customers.
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), "searchField");
    type("corner");
    EXPECT_EQ(list("kelvoraList"), (QStringList{"120 | CORNER'S DELI | 555-0100"}));
    press(Qt::Key_Return);
    EXPECT_EQ(rows("select kind, mode, qb_text, kelvora_number from QB_Match"),
              (QList<QStringList>{{"C", "0", "Corner Deli", "120"}}));
    EXPECT_EQ(list("customerList"), (QStringList{"Zed's | 1 | 1"}));
    EXPECT_EQ(child<QLineEdit>("searchField")->text(), "");
    EXPECT_EQ(focused(), "searchField");

    // Back to the items; accents and case aside, Up and Down choose among the finds.
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), "itemList");
    EXPECT_EQ(child<QLabel>("kelvoraLabel")->text(), "Kelvora items");
    press(Qt::Key_Return);
    type("w\u00cddget");
    EXPECT_EQ(list("kelvoraList"),
              (QStringList{"4001 | WIDGET 10 MM | 12345678905", "4002 | WIDGET 12 MM | "}));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Up);
    press(Qt::Key_Down);
    press(Qt::Key_Return);
    EXPECT_EQ(rows("select kind, qb_text, kelvora_number from QB_Match order by id"),
              (QList<QStringList>{{"C", "Corner Deli", "120"}, {"I", "Widget 10mm", "4002"}}));
    EXPECT_EQ(list("itemList"), (QStringList{"Sprocket | 1 | 1"}));

    // The Remembered tab lists them newest first; Delete forgets one, and its key is unmatched
    // again.
    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(child<QTabWidget>("matchTabs")->currentIndex(), 1);
    EXPECT_EQ(focused(), "rememberedList");
    EXPECT_EQ(list("rememberedList", 5),
              (QStringList{"Item | Widget 10mm | Description | 4002 | WIDGET 12 MM",
                           "Customer | Corner Deli | Customer Name | 120 | CORNER'S DELI"}));
    EXPECT_EQ(window->changesSummary(), "2 matches made.");
    press(Qt::Key_Delete);
    EXPECT_EQ(rows("select qb_text from QB_Match"), (QList<QStringList>{{"Corner Deli"}}));
    EXPECT_EQ(list("itemList"), (QStringList{"Widget 10mm | 2 | 2", "Sprocket | 1 | 1"}));
    // What the activity log's row for the window says.
    EXPECT_EQ(window->changesSummary(), "2 matches made, 1 forgotten.");

    press(Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MatchWindowTest, WithEveryCustomerMatchedTheItemsComeNextAndAStaleMatchIsShownAsSuch)
{
    exec("insert into QB_Match (kind, mode, qb_text, kelvora_number, made_at) values ('I', '0', "
         "'Gone', 9, '')");
    exec("delete from Brimwell where C_Name = 'Zed''s'");
    open();
    EXPECT_EQ(list("rememberedList", 5),
              (QStringList{"Item | Gone | Description | 9 | (no longer in Kelvora)"}));
    press(Qt::Key_Return);
    type("120");
    press(Qt::Key_Return);
    EXPECT_EQ(list("customerList"), QStringList());
    EXPECT_EQ(child<QLabel>("kelvoraLabel")->text(), "Kelvora items");
    type("10 mm");
    press(Qt::Key_Return);
    EXPECT_EQ(rows("select qb_text, kelvora_number from QB_Match where kind = 'I' order by id"),
              (QList<QStringList>{{"Gone", "9"}, {"Widget 10mm", "4001"}}));

    // Opened again with no customer left to match, it starts on the items.
    exec("insert into Brimwell (C_Name, Item_Description, C_Number, Item_Number) values ('x', "
         "'Bolt', 7, 0)");
    window.reset();
    open();
    EXPECT_EQ(focused(), "itemList");
    EXPECT_EQ(child<QLabel>("kelvoraLabel")->text(), "Kelvora items");
    EXPECT_EQ(list("itemList"), (QStringList{"Bolt | 1 | 0"}));
}

TEST_F(MatchWindowTest, EnterRemembersOnlyAKelvoraRecordTheOperatorChose)
{
    open();
    auto* remember = child<QPushButton>("rememberButton");
    auto* kelvoraList = child<QTreeView>("kelvoraList");
    const auto remembered = [this] {
        return rows("select qb_text, kelvora_number from QB_Match order by id");
    };

    // Straight from the key to Enter: the whole list is shown and nothing in it is chosen.
    press(Qt::Key_Return);
    EXPECT_EQ(list("kelvoraList").size(), 2);
    EXPECT_FALSE(remember->isEnabled());
    press(Qt::Key_Return);
    EXPECT_EQ(remembered(), QList<QStringList>());
    EXPECT_EQ(list("customerList"), (QStringList{"Corner Deli | 2 | 2", "Zed's | 1 | 1"}));

    // A typed search chooses its first find; after it is remembered the next
    // key starts with nothing chosen again, and Enter remembers nothing.
    type("corner");
    EXPECT_TRUE(remember->isEnabled());
    press(Qt::Key_Return);
    EXPECT_EQ(remembered(), (QList<QStringList>{{"Corner Deli", "120"}}));
    EXPECT_FALSE(remember->isEnabled());
    press(Qt::Key_Return);
    EXPECT_EQ(remembered(), (QList<QStringList>{{"Corner Deli", "120"}}));

    // A search that finds nothing, or one typed and taken back, chooses nothing.
    type("nobody");
    EXPECT_EQ(list("kelvoraList"), QStringList());
    press(Qt::Key_Return);
    for (int i = 0; i < 6; ++i)
        press(Qt::Key_Backspace);
    EXPECT_EQ(list("kelvoraList").size(), 2);
    EXPECT_FALSE(remember->isEnabled());
    press(Qt::Key_Return);
    // Tab gives the list the focus and no choice.
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "kelvoraList");
    press(Qt::Key_Return);
    EXPECT_FALSE(remember->isEnabled());
    EXPECT_EQ(remembered(), (QList<QStringList>{{"Corner Deli", "120"}}));

    // Moved to with Down, the row is chosen.
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), "searchField");
    press(Qt::Key_Down);
    EXPECT_TRUE(remember->isEnabled());
    press(Qt::Key_Return);
    EXPECT_EQ(remembered(), (QList<QStringList>{{"Corner Deli", "120"}, {"Zed's", "7"}}));

    // Clicked, it is chosen too, and the button remembers it.
    EXPECT_EQ(child<QLabel>("kelvoraLabel")->text(), "Kelvora items");
    EXPECT_FALSE(remember->isEnabled());
    const QRect second = kelvoraList->visualRect(kelvoraList->model()->index(1, 0));
    QTest::mouseClick(kelvoraList->viewport(), Qt::LeftButton, {}, second.center());
    ASSERT_TRUE(remember->isEnabled());
    remember->click();
    EXPECT_EQ(remembered(), (QList<QStringList>{
                                {"Corner Deli", "120"}, {"Zed's", "7"}, {"Widget 10mm", "4002"}}));
}

TEST_F(MatchWindowTest, ForgetTakesTheMatchedNumberOffItsLines)
{
    exec("update Brimwell set C_Number = 120, Item_Number = 4001 where C_Name = 'Corner Deli'");
    exec("update Brimwell set C_Number = 120 where C_Name = 'Zed''s'");
    exec("insert into QB_Match (kind, mode, qb_text, kelvora_number, made_at) values ('C', '0', "
         "'Corner Deli', 120, '')");
    exec("insert into QB_Match (kind, mode, qb_text, kelvora_number, made_at) values ('I', '', "
         "'Sprocket', 4002, '')");
    open();
    // With its number on the lines the key is not listed; its match names no mode.
    EXPECT_EQ(list("customerList"), QStringList());
    EXPECT_EQ(list("itemList"), (QStringList{"Sprocket | 1 | 1"}));
    EXPECT_EQ(list("rememberedList", 5),
              (QStringList{"Item | Sprocket | (no mode: never used) | 4002 | WIDGET 12 MM",
                           "Customer | Corner Deli | Customer Name | 120 | CORNER'S DELI"}));
    press(Qt::Key_Tab, Qt::ControlModifier);
    press(Qt::Key_Down);
    press(Qt::Key_Delete);
    EXPECT_EQ(rows("select C_Name, C_Number, Item_Number from Brimwell order by id"),
              (QList<QStringList>{{"Corner Deli", "0", "4001"},
                                  {"Corner Deli", "0", "4001"},
                                  {"Zed's", "120", "0"}}));
    EXPECT_EQ(list("customerList"), (QStringList{"Corner Deli | 2 | 2"}));
    EXPECT_EQ(window->changesSummary(), "1 match forgotten.");
}

TEST_F(MatchWindowTest, TheRememberedTabShowsWhenAMatchWasMadeAsTheOperatorWritesDates)
{
    struct Case {
        const char* locale;
        const char* shown;
    };
    const Case cases[] = {{"en_US", "03/05/2026 14:07"}, {"de_DE", "05/03/2026 14:07"}};
    exec("insert into QB_Match (kind, mode, qb_text, kelvora_number, made_at) values "
         "('C', '0', 'Corner Deli', 120, '2026-03-05T14:07:09')");
    const QLocale before;
    for (const Case& c : cases) {
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        open();
        const QStringList rows = list("rememberedList", 6);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_TRUE(rows[0].endsWith(QStringLiteral(" | ") + QString::fromLatin1(c.shown)))
            << c.locale << ": " << rows[0].toStdString();
    }
    QLocale::setDefault(before);
}

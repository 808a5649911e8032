// The routine on a generated demo workspace with Match Unmatched in it, driven
// through the main window and the matching window by keyboard.
#include "ScriptedOperator.h"
#include "StagingFixture.h"
#include "app/qbQuery.h"
#include "data/Database.h"
#include "qbxml/DefaultProcessor.h"
#include "reports/PreparedReport.h"
#include "validate/UnmatchedKeys.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

using namespace halvane;
using namespace halvane::testing;

namespace {

class MatchDemoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        workspace::WorkspaceOptions options;
        options.today = QDate::currentDate();
        workspace::createWorkspace(dir.path(), options);
        QDir::setCurrent(dir.path());
        QApplication::setQuitOnLastWindowClosed(false);
        window = std::make_unique<qbQuery>();
        window->setOperator(op);
        ASSERT_EQ(window->startUp(defaultRequestProcessorFactory(dir.path())), std::nullopt);
        window->show();
        stagingFile = std::make_unique<Database>(dir.filePath("brimwell.mdb"));
    }
    void TearDown() override
    {
        stagingFile.reset();
        window.reset();
        QDir::setCurrent(previousDir);
    }
    void validate()
    {
        op.answerYes();
        window->findChild<QAction*>("mnuValidate")->trigger();
        EXPECT_EQ(op.boxes().last().text, "End of Validation");
    }
    Database& staging() { return *stagingFile; }
    // The distinct numbers in column of the staged lines whose keyColumn holds key.
    QStringList numbers(const QString& column, const QString& keyColumn, const QString& key)
    {
        Statement query =
            staging()
                .prepare(
                    QString("select distinct %1 from Brimwell where %2 = ?").arg(column, keyColumn))
                .run({key});
        QStringList found;
        while (query.next())
            found << query.value(0).toString();
        return found;
    }
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    }
    static void type(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }

    const QString previousDir = QDir::currentPath();
    QTemporaryDir dir;
    ScriptedOperator op;
    std::unique_ptr<qbQuery> window;
    std::unique_ptr<Database> stagingFile;
};

} // namespace

TEST_F(MatchDemoTest, MatchedCustomerAndItemCarryTheirNumbersUntilForgotten)
{
    window->findChild<QPushButton*>("Command1")->click();
    validate();
    // The sample misses some customers and items on purpose; the first of each is matched.
    const UnmatchedLists unmatched = unmatchedKeys(staging(), window->session().settings);
    ASSERT_FALSE(unmatched.customers.isEmpty());
    ASSERT_FALSE(unmatched.items.isEmpty());
    const QString customer = unmatched.customers.first().stagedText;
    const QString item = unmatched.items.first().stagedText;
    EXPECT_EQ(numbers("C_Number", "C_Name", customer), QStringList{"0"});
    EXPECT_EQ(numbers("Item_Number", "Item_Description", item), QStringList{"0"});

    bool seen = false;
    QTimer::singleShot(0, window.get(), [&] {
        QWidget* matching = QApplication::activeModalWidget();
        seen = matching && matching->objectName() == "qbMatch";
        if (!seen || !QTest::qWaitForWindowActive(matching)) {
            seen = false;
            return;
        }
        press(Qt::Key_Return); // the first customer key is picked
        type("555-0188");      // a Kelvora customer found by its phone
        press(Qt::Key_Return);
        press(Qt::Key_Tab, Qt::ShiftModifier);
        press(Qt::Key_Return); // the first item key
        type("claw hammer");
        press(Qt::Key_Return);
        press(Qt::Key_Escape);
    });
    window->findChild<QAction*>("mnuMatch")->trigger();
    ASSERT_TRUE(seen);

    validate();
    Database kelvora(dir.filePath("kelvora/torvex.mdb"));
    EXPECT_EQ(numbers("C_Number", "C_Name", customer),
              QStringList{rowsOf(
                  kelvora, "select c_number from customer where c_phone = '614-555-0188'")[0][0]});
    EXPECT_EQ(
        numbers("Item_Number", "Item_Description", item),
        QStringList{rowsOf(
            kelvora,
            "select item_number from inventory where description = 'claw hammer 16 oz'")[0][0]});
    const auto listedAsNotFound = [&item] {
        const PreparedReport notFound =
            prepareReport("qb_editList_nf.rpt", "{Brimwell.Item_Number} = 0");
        for (const ReportLine& line : notFound.lines) {
            if (line.cells.contains(item))
                return true;
        }
        return false;
    };
    EXPECT_FALSE(listedAsNotFound());

    // Both forgotten on the Remembered tab, the next validation leaves their lines at 0 again,
    // and the edit list shows the item as not found: the export leaves them behind.
    QTimer::singleShot(0, window.get(), [&] {
        QWidget* matching = QApplication::activeModalWidget();
        seen = matching && matching->objectName() == "qbMatch" &&
               QTest::qWaitForWindowActive(matching);
        if (!seen)
            return;
        press(Qt::Key_Tab, Qt::ControlModifier);
        press(Qt::Key_Delete);
        press(Qt::Key_Delete);
        press(Qt::Key_Escape);
    });
    window->findChild<QAction*>("mnuMatch")->trigger();
    ASSERT_TRUE(seen);
    validate();
    EXPECT_EQ(numbers("C_Number", "C_Name", customer), QStringList{"0"});
    EXPECT_EQ(numbers("Item_Number", "Item_Description", item), QStringList{"0"});
    EXPECT_TRUE(listedAsNotFound());
}

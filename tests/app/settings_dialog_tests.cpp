#include "AppWorkspace.h"
#include "LocaleScope.h"
#include "StagingFixture.h"
#include "app/qbsettings.h"
#include "data/Database.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

const QStringList storedRow{
    QStringLiteral("DataPath=C:\\DATA"),  QStringLiteral("DeductSales=1"),
    QStringLiteral("ProcessInventory=1"), QStringLiteral("SelectedItemsOnly=0"),
    QStringLiteral("SelectCharacter=#"),  QStringLiteral("Item_Validate=1"),
    QStringLiteral("Cust_Validate=0"),    QStringLiteral("Select_Group=<null>"),
    QStringLiteral("item_levels=3"),      QStringLiteral("warning_customer=1"),
    QStringLiteral("warning_item=0"),     QStringLiteral("Stage_Group_Lines=0")};

// The stored row as OK writes it back unchanged, with some columns replaced.
QStringList rowAfterOk(std::initializer_list<std::pair<const char*, const char*>> changes = {})
{
    QStringList row = storedRow;
    row[0] = QStringLiteral("DataPath=C:\\DATA\\");
    row[7] = QStringLiteral("Select_Group=");
    for (const auto& [column, value] : changes) {
        const QString prefix = QLatin1String(column) + QLatin1Char('=');
        for (QString& field : row) {
            if (field.startsWith(prefix))
                field = prefix + QString::fromUtf8(value);
        }
    }
    return row;
}

template <class T> T* control(QDialog& dialog, const char* name)
{
    return AppWorkspace::find<T>(dialog, QLatin1String(name));
}

void setLevels(QDialog& dialog, const char* text)
{
    control<QLineEdit>(dialog, "Text4")->setText(QLatin1String(text));
}

const Box levelsWarning{Box::Inform,
                        QStringLiteral("Warning: Item Levels Must Be A Number. Set to zero."),
                        QStringLiteral("Non-Numeric Entry")};

TEST(SettingsCommand, OkWritesEveryColumnAndExitWritesNothing)
{
    struct Case {
        const char* what;
        std::function<void(QDialog&)> edit;
        const char* button;
        QStringList row;
        QList<Box> boxes;
    };
    const Case cases[] = {
        {"OK without a change", [](QDialog&) {}, "Command2", rowAfterOk(), {}},
        {"Levels abc",
         [](QDialog& d) { setLevels(d, "abc"); },
         "Command2",
         rowAfterOk({{"item_levels", "0"}}),
         {levelsWarning}},
        {"Levels 2",
         [](QDialog& d) { setLevels(d, "2"); },
         "Command2",
         rowAfterOk({{"item_levels", "2"}}),
         {}},
        {"Levels 1.5",
         [](QDialog& d) { setLevels(d, "1.5"); },
         "Command2",
         rowAfterOk({{"item_levels", "2"}}),
         {}},
        {"Levels 2.5",
         [](QDialog& d) { setLevels(d, "2.5"); },
         "Command2",
         rowAfterOk({{"item_levels", "2"}}),
         {}},
        {"Levels beyond 32 bits",
         [](QDialog& d) { setLevels(d, "4294967296"); },
         "Command2",
         rowAfterOk({{"item_levels", "0"}}),
         {levelsWarning}},
        {"empty select character",
         [](QDialog& d) { control<QLineEdit>(d, "Text2")->clear(); },
         "Command2",
         rowAfterOk({{"SelectCharacter", "*"}}),
         {}},
        {"blank select character",
         [](QDialog& d) { control<QLineEdit>(d, "Text2")->setText(QStringLiteral(" ")); },
         "Command2",
         rowAfterOk({{"SelectCharacter", " "}}),
         {}},
        {"list positions",
         [](QDialog& d) {
             control<QComboBox>(d, "Combo1")->setCurrentText(QStringLiteral("Name: UPC Number"));
             control<QComboBox>(d, "Combo2")->setCurrentText(QStringLiteral("Name: Phone Number"));
         },
         "Command2",
         rowAfterOk({{"Item_Validate", "2"}, {"Cust_Validate", "1"}}),
         {}},
        {"check boxes",
         [](QDialog& d) {
             for (const char* name : {"Check1", "Check2", "Check3", "Check4", "Check5", "Check6"})
                 control<QCheckBox>(d, name)->click();
         },
         "Command2",
         rowAfterOk({{"DeductSales", "0"},
                     {"ProcessInventory", "0"},
                     {"SelectedItemsOnly", "1"},
                     {"warning_customer", "0"},
                     {"warning_item", "1"},
                     {"Stage_Group_Lines", "1"}}),
         {}},
        {"texts as typed",
         [](QDialog& d) {
             control<QLineEdit>(d, "Text1")->setText(QStringLiteral("C:\\DATA\\  "));
             control<QLineEdit>(d, "Text3")->setText(QStringLiteral("Parts"));
         },
         "Command2",
         rowAfterOk({{"DataPath", "C:\\DATA\\  "}, {"Select_Group", "Parts"}}),
         {}},
        {"Exit after changes",
         [](QDialog& d) {
             setLevels(d, "abc");
             control<QCheckBox>(d, "Check2")->click();
             control<QLineEdit>(d, "Text1")->setText(QStringLiteral("D:\\ELSEWHERE"));
         },
         "Command1",
         storedRow,
         {}},
    };
    for (const Case& c : cases) {
        AppWorkspace ws;
        ASSERT_EQ(ws.start(), std::nullopt);
        const Settings before = ws.window->session().settings;
        ws.settingsCommand(c.edit, QLatin1String(c.button));
        EXPECT_EQ(ws.settingsRow(), c.row) << c.what;
        EXPECT_EQ(ws.op.boxes(), c.boxes) << c.what;
        const bool inventory = c.row.contains(QStringLiteral("ProcessInventory=1"));
        EXPECT_EQ(ws.entry(QStringLiteral("mnuInventory"))->isEnabled(), inventory) << c.what;
        const Session& session = ws.window->session();
        EXPECT_EQ(session.updatePath, QLatin1String(c.button) == QLatin1String("Command2"))
            << c.what;
        if (!session.updatePath) {
            EXPECT_EQ(session.settings, before) << c.what;
        }
    }
}

// The question OK asks of a server Data Path it could not use: what the
// commands would say, then whether to save it all the same.
void expectSaveAnywayQuestion(const QList<Box>& boxes, const QString& failure)
{
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first().kind, Box::QuestionNoByDefault);
    EXPECT_EQ(boxes.first().title, QStringLiteral("Data Path"));
    EXPECT_TRUE(boxes.first().text.startsWith(failure)) << qPrintable(boxes.first().text);
    EXPECT_TRUE(boxes.first().text.endsWith(QStringLiteral(
        " Save the settings with this Data Path anyway? Each command tries the server again.")))
        << qPrintable(boxes.first().text);
}

// No such driver on this machine: the server is not reached.
const QString unreachableServer =
    QStringLiteral("odbc:Driver={ODBC Driver 18 for SQL Server};Server=OFFICE\\SQL;"
                   "Trusted_Connection=yes;");

TEST(SettingsCommand, AServerDataPathNotReachedIsSavedAsTypedWhenTheOperatorSaysSo)
{
    AppWorkspace ws;
    ASSERT_EQ(ws.start(), std::nullopt);
    ws.op.answerYes();
    ws.settingsCommand(
        [](QDialog& d) {
            control<QLineEdit>(d, "Text1")
                ->setText(QLatin1Char(' ') + unreachableServer + QLatin1Char(' '));
        },
        QStringLiteral("Command2"));
    // No backslash added, the blanks at its ends trimmed.
    EXPECT_EQ(ws.settingsRow(),
              rowAfterOk({{"DataPath", "odbc:Driver={ODBC Driver 18 for SQL Server};"
                                       "Server=OFFICE\\SQL;Trusted_Connection=yes;"}}));
    expectSaveAnywayQuestion(ws.op.boxes(),
                             QStringLiteral("No ODBC data source or driver answers to ") +
                                 unreachableServer.chopped(1));
    EXPECT_TRUE(ws.window->session().updatePath);
}

// The activity log's row of the command says what changed, by the dialog's labels.
TEST(SettingsCommand, TheActivityRowSaysWhatChanged)
{
    struct Case {
        const char* what;
        std::function<void(QDialog&)> edit;
        const char* button;
        const char* counts;
    };
    const Case cases[] = {
        {"OK without a change", [](QDialog&) {}, "Command2", "Nothing changed."},
        {"several",
         [](QDialog& d) {
             control<QLineEdit>(d, "Text1")->setText(QStringLiteral("D:\\KELVORA\\"));
             control<QCheckBox>(d, "Check1")->click();
             setLevels(d, "2");
             control<QComboBox>(d, "Combo2")->setCurrentText(QStringLiteral("Name: Phone Number"));
             control<QCheckBox>(d, "Check5")->click();
         },
         "Command2",
         "Changed: Data Path to \"D:\\KELVORA\\\"; Deduct Sales From Kelvora Inventory to off; "
         "Levels to 2; Customer Validate By to Name: Phone Number; Item Desc > 30 Warning On to "
         "on."},
        {"Exit after changes", [](QDialog& d) { control<QCheckBox>(d, "Check2")->click(); },
         "Command1", "Nothing changed."},
    };
    for (const Case& c : cases) {
        AppWorkspace ws;
        ASSERT_EQ(ws.start(), std::nullopt);
        ws.settingsCommand(c.edit, QLatin1String(c.button));
        Database staging(ws.path(QStringLiteral("brimwell.mdb")));
        EXPECT_EQ(rowsOf(staging, QStringLiteral("select Command, Counts from Activity_Log")),
                  (QList<QStringList>{{"Settings", QString::fromLatin1(c.counts)}}))
            << c.what;
    }
}

TEST(SettingsCommand, FailedRowWriteIsShownAsErrorWithTheNewValuesInForce)
{
    AppWorkspace ws;
    ASSERT_EQ(ws.start(), std::nullopt);
    ws.exec(QStringLiteral("drop table settings"));
    ws.settingsCommand([](QDialog& d) { control<QCheckBox>(d, "Check2")->click(); },
                       QStringLiteral("Command2"));
    ASSERT_EQ(ws.op.boxes().size(), 1);
    EXPECT_EQ(ws.op.boxes().first().title, QStringLiteral("Error"));
    EXPECT_EQ(ws.op.boxes().first().icon, MessageIcon::Exclamation);
    EXPECT_FALSE(ws.window->session().settings.PROCESS_INVENTORY);
    EXPECT_FALSE(ws.entry(QStringLiteral("mnuInventory"))->isEnabled());
}

class SettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        session.settings = AppWorkspace::storedSettings();
        ASSERT_TRUE(QDir(ws.path(QString())).mkdir(QStringLiteral("kelvora")));
    }
    std::unique_ptr<qbsettings> open()
    {
        auto dialog = std::make_unique<qbsettings>(session, op, nullptr);
        dialog->show();
        return dialog;
    }

    AppWorkspace ws; // the working directory
    Session session;
    ScriptedOperator op;
};

TEST_F(SettingsDialogTest, ShowsTheSessionSettingsWithTheDocumentedControls)
{
    session.settings.GROUP_SELECT = QStringLiteral("Parts");
    const auto dialog = open();
    EXPECT_EQ(dialog->objectName(), QStringLiteral("qbsettings"));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Data Settings"));
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowSystemMenuHint));
    EXPECT_EQ(control<QGroupBox>(*dialog, "Frame3")->title(),
              QStringLiteral("Directory Information"));

    const std::pair<const char*, const char*> texts[] = {
        {"Label2", "Data Path:"},
        {"Label4", "Group Select:"},
        {"Label6", "Levels:"},
        {"Label5", "Item Validate By:"},
        {"Label7", "Customer Validate By:"},
        {"Label1", "Select Character:"},
        {"Label3", "(Only items with right-most character = select character get processed)"},
    };
    for (const auto& [name, text] : texts)
        EXPECT_EQ(control<QLabel>(*dialog, name)->text(), QLatin1String(text)) << name;
    const std::pair<const char*, const char*> buttons[] = {
        {"Command4", "Set Data Path"}, {"Command2", "OK"}, {"Command1", "Exit"}};
    for (const auto& [name, text] : buttons) {
        auto* button = control<QPushButton>(*dialog, name);
        EXPECT_EQ(button->text(), QLatin1String(text)) << name;
        EXPECT_FALSE(button->isDefault() || button->autoDefault()) << name;
    }
    const std::tuple<const char*, const char*, bool> checks[] = {
        {"Check1", "Deduct Sales From Kelvora Inventory", true},
        {"Check2", "Retrieve / Process Quickbooks Inventory", true},
        {"Check3", "Selected Items Only", false},
        {"Check4", "Customer > 30 Warning On", true},
        {"Check5", "Item Desc > 30 Warning On", false},
        {"Check6", "Stage Item Group Lines", false},
    };
    for (const auto& [name, text, checked] : checks) {
        EXPECT_EQ(control<QCheckBox>(*dialog, name)->text(), QLatin1String(text)) << name;
        EXPECT_EQ(control<QCheckBox>(*dialog, name)->isChecked(), checked) << name;
    }
    const std::pair<const char*, const char*> fields[] = {
        {"Text1", "C:\\DATA"}, {"Text2", "#"}, {"Text3", "Parts"}, {"Text4", "3"}};
    for (const auto& [name, text] : fields)
        EXPECT_EQ(control<QLineEdit>(*dialog, name)->text(), QLatin1String(text)) << name;

    auto entries = [](QComboBox* list) {
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts << list->itemText(i);
        return texts;
    };
    auto* combo1 = control<QComboBox>(*dialog, "Combo1");
    auto* combo2 = control<QComboBox>(*dialog, "Combo2");
    EXPECT_EQ(entries(combo1),
              (QStringList{QStringLiteral("Description"), QStringLiteral("Name: SKU Number"),
                           QStringLiteral("Name: UPC Number")}));
    EXPECT_EQ(entries(combo2),
              (QStringList{QStringLiteral("Customer Name"), QStringLiteral("Name: Phone Number")}));
    EXPECT_FALSE(combo1->isEditable());
    EXPECT_EQ(combo1->currentIndex(), 1);
    EXPECT_EQ(combo2->currentIndex(), 0);
}

TEST_F(SettingsDialogTest, LevelsAreReadByTheLocaleOnly)
{
    struct Case {
        QLocale locale;
        const char* typed;
        int levels;
        bool warned;
    };
    const Case cases[] = {{german(), "2,5", 2, false},
                          {german(), "1.234", 1234, false},
                          {german(), "2.5", 0, true},
                          {usEnglish(), "2.5", 2, false},
                          {usEnglish(), "2,5", 0, true}};
    for (const Case& c : cases) {
        const LocaleScope scope(c.locale);
        op = ScriptedOperator();
        const auto dialog = open();
        setLevels(*dialog, c.typed);
        control<QPushButton>(*dialog, "Command2")->click();
        const std::string what = c.typed + (" under " + c.locale.name().toStdString());
        EXPECT_EQ(session.settings.GROUP_LEVELS, c.levels) << what;
        EXPECT_EQ(op.boxes(), c.warned ? QList<Box>{levelsWarning} : QList<Box>{}) << what;
    }
}

TEST_F(SettingsDialogTest, ModeListsShowTheModeInForceAndOkStoresIt)
{
    // Validate items reads any item value but 0 and 1 as UPC, and any customer
    // value but 1 as name, each as the number it is.
    struct Case {
        const char* stored;
        const char* shown;
        const char* storedOnOk;
    };
    const Case itemCases[] = {
        {"0", "Description", "0"},        {"1", "Name: SKU Number", "1"},
        {"2", "Name: UPC Number", "2"},   {"3", "Name: UPC Number", "2"},
        {"-1", "Name: UPC Number", "2"},  {"0.5", "Name: UPC Number", "2"},
        {"0.6", "Name: UPC Number", "2"}, {"1.4", "Name: UPC Number", "2"},
        {"1.0", "Name: SKU Number", "1"}, {" 0 ", "Description", "0"},
        {"x", "Name: UPC Number", "2"},   {"", "Name: UPC Number", "2"},
    };
    for (const Case& c : itemCases) {
        session.settings.ITEM_VALIDATE = QLatin1String(c.stored);
        const auto dialog = open();
        EXPECT_EQ(control<QComboBox>(*dialog, "Combo1")->currentText(), QLatin1String(c.shown))
            << c.stored;
        control<QPushButton>(*dialog, "Command2")->click();
        EXPECT_EQ(session.settings.ITEM_VALIDATE, QLatin1String(c.storedOnOk)) << c.stored;
    }
    const Case customerCases[] = {
        {"0", "Customer Name", "0"},        {"1", "Name: Phone Number", "1"},
        {"1.0", "Name: Phone Number", "1"}, {"0.6", "Customer Name", "0"},
        {"1.5", "Customer Name", "0"},      {"2", "Customer Name", "0"},
        {"x", "Customer Name", "0"},
    };
    for (const Case& c : customerCases) {
        session.settings.CUST_VALIDATE = QLatin1String(c.stored);
        const auto dialog = open();
        EXPECT_EQ(control<QComboBox>(*dialog, "Combo2")->currentText(), QLatin1String(c.shown))
            << c.stored;
        control<QPushButton>(*dialog, "Command2")->click();
        EXPECT_EQ(session.settings.CUST_VALIDATE, QLatin1String(c.storedOnOk)) << c.stored;
    }
}

TEST_F(SettingsDialogTest, IndeterminateCheckBoxCountsAsUnchecked)
{
    const auto dialog = open();
    auto* check1 = control<QCheckBox>(*dialog, "Check1");
    check1->setTristate(true);
    check1->setCheckState(Qt::PartiallyChecked);
    control<QPushButton>(*dialog, "Command2")->click();
    EXPECT_FALSE(session.settings.DEDUCT_SALES);
    EXPECT_TRUE(session.updatePath);
}

TEST_F(SettingsDialogTest, SetDataPathCopiesTheHighlightedDirectory)
{
    const auto dialog = open();
    auto* tree = control<QTreeView>(*dialog, "Dir1");
    auto* model = qobject_cast<QFileSystemModel*>(tree->model());
    ASSERT_TRUE(model);
    auto* text1 = control<QLineEdit>(*dialog, "Text1");
    auto* setDataPath = control<QPushButton>(*dialog, "Command4");

    // It opens on the working directory.
    setDataPath->click();
    EXPECT_EQ(text1->text(), QDir::toNativeSeparators(QDir::currentPath()));

    const QString kelvora = ws.path(QStringLiteral("kelvora"));
    tree->setCurrentIndex(model->index(kelvora));
    setDataPath->click();
    EXPECT_EQ(text1->text(), QDir::toNativeSeparators(kelvora));

    tree->setCurrentIndex(model->index(QDir::rootPath()));
    setDataPath->click();
    EXPECT_EQ(text1->text(), QDir::toNativeSeparators(QDir::rootPath()));

    tree->setCurrentIndex(model->index(kelvora));
    setDataPath->click();
    control<QPushButton>(*dialog, "Command2")->click();
    EXPECT_EQ(session.settings.PM_PATH, QDir::toNativeSeparators(kelvora) + QLatin1Char('\\'));
}

TEST_F(SettingsDialogTest, ADataPathGivingAPasswordIsRefusedAndShownNowhere)
{
    for (const char* dataPath : {"odbc:DSN=Kelvora;PWD=s3cret", "ODBC: DSN=Kelvora; pwd = s3cret",
                                 "odbc:Driver={x};Server=db1;Password={s3;cret}}}"}) {
        SCOPED_TRACE(dataPath);
        const Settings before = session.settings;
        ScriptedOperator seen;
        auto dialog = std::make_unique<qbsettings>(session, seen, nullptr);
        dialog->show();
        control<QLineEdit>(*dialog, "Text1")->setText(QString::fromUtf8(dataPath));
        control<QCheckBox>(*dialog, "Check2")->click();
        control<QPushButton>(*dialog, "Command2")->click();
        EXPECT_TRUE(dialog->isVisible()); // the operator can take the password out
        EXPECT_EQ(session.settings, before);
        EXPECT_FALSE(session.updatePath);
        ASSERT_EQ(seen.boxes().size(), 1);
        EXPECT_EQ(seen.boxes().first().title, QStringLiteral("Data Path"));
        EXPECT_TRUE(seen.boxes().first().text.contains(QStringLiteral("gives a password")));
        EXPECT_FALSE(seen.boxes().first().text.contains(QStringLiteral("s3")));
    }
}

TEST_F(SettingsDialogTest, AServerDataPathNotReachedIsNotSavedByDefault)
{
    const Settings before = session.settings;
    op.answerNo();
    const auto dialog = open();
    control<QLineEdit>(*dialog, "Text1")->setText(unreachableServer);
    control<QCheckBox>(*dialog, "Check2")->click();
    control<QPushButton>(*dialog, "Command2")->click();
    EXPECT_TRUE(dialog->isVisible()); // to correct the Data Path, or Exit
    EXPECT_EQ(session.settings, before);
    EXPECT_FALSE(session.updatePath);
    expectSaveAnywayQuestion(op.boxes(), QStringLiteral("No ODBC data source or driver answers "
                                                        "to ") +
                                             unreachableServer.chopped(1));
}

TEST_F(SettingsDialogTest, ADataPathGivingAnOptionThatRunsSqlOrLoadsALibraryIsRefused)
{
    struct Case {
        const char* dataPath;
        const char* refused;
    };
    const Case cases[] = {
        {"odbc:DSN=Kelvora;ConnSettings={create table pwned(x int)}",
         "The Data Path gives ConnSettings, SQL that the driver would run at every connection."},
        {"odbc:Driver={/home/clerk/any.so};Server=db1",
         "The Data Path gives Driver={/home/clerk/any.so}, a library file"},
        {"odbc:DSN=Kelvora;SaveFile=kelvora", "The Data Path gives SaveFile, a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataPath);
        const Settings before = session.settings;
        ScriptedOperator seen;
        auto dialog = std::make_unique<qbsettings>(session, seen, nullptr);
        dialog->show();
        control<QLineEdit>(*dialog, "Text1")->setText(QString::fromUtf8(c.dataPath));
        control<QPushButton>(*dialog, "Command2")->click();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(session.settings, before);
        ASSERT_EQ(seen.boxes().size(), 1);
        EXPECT_EQ(seen.boxes().first().title, QStringLiteral("Data Path"));
        EXPECT_TRUE(seen.boxes().first().text.startsWith(QString::fromUtf8(c.refused)))
            << qPrintable(seen.boxes().first().text);
    }
}

TEST_F(SettingsDialogTest, EnterAndEscapeDoNothing)
{
    const auto dialog = open();
    for (const char* field : {"Text1", "Text4"}) {
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(control<QLineEdit>(*dialog, field), key);
            EXPECT_TRUE(dialog->isVisible()) << field << " key " << key;
        }
    }
    EXPECT_FALSE(session.updatePath);
    EXPECT_EQ(session.settings, AppWorkspace::storedSettings());
}

TEST_F(SettingsDialogTest, TextLimitsCountCharacters)
{
    const auto dialog = open();
    auto* groupSelect = control<QLineEdit>(*dialog, "Text3");
    groupSelect->clear();
    QTest::keyClicks(groupSelect, QString(35, QLatin1Char('g')));
    EXPECT_EQ(groupSelect->text(), QString(30, QLatin1Char('g')));

    auto* selectCharacter = control<QLineEdit>(*dialog, "Text2");
    selectCharacter->clear();
    selectCharacter->insert(QStringLiteral("e"));
    selectCharacter->insert(QStringLiteral("\u0301")); // a combining accent joins the e
    selectCharacter->insert(QStringLiteral("x"));
    EXPECT_EQ(selectCharacter->text(), QStringLiteral("e\u0301"));
    selectCharacter->clear();
    selectCharacter->insert(QStringLiteral("\U0001F600")); // two UTF-16 units, one character
    EXPECT_EQ(selectCharacter->text(), QStringLiteral("\U0001F600"));
}

} // namespace

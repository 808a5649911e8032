#include "AppWorkspace.h"
#include "StagingFixture.h"
#include "app/StartUpFailure.h"
#include "workspace/Workspace.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

TEST(StartUp, MissingStagingFileFailsAndCreatesNothing)
{
    AppWorkspace ws;
    ASSERT_TRUE(QFile::remove(ws.path(QStringLiteral("brimwell.mdb"))));
    const auto failure = ws.start();
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->contains(QStringLiteral("brimwell.mdb was not found")))
        << failure->toStdString();
    EXPECT_EQ(ws.filesInWorkingDirectory(), QStringList());
}

TEST(StartUp, BrokenStagingDatabaseFailsWithItsDescription)
{
    struct Case {
        const char* sql;
        const char* description;
    };
    const Case cases[] = {
        {"drop table settings", "The table settings is missing"},
        {"alter table settings drop column warning_item",
         "The column warning_item is missing from the table settings"},
        {"alter table Brimwell drop column Item_Name",
         "The column Item_Name is missing from the table Brimwell"},
        {"delete from settings", "The settings table of"},
    };
    for (const Case& c : cases) {
        AppWorkspace ws;
        ws.exec(QLatin1String(c.sql));
        const auto failure = ws.start();
        ASSERT_TRUE(failure) << c.sql;
        EXPECT_TRUE(failure->contains(QLatin1String(c.description))) << failure->toStdString();
    }
}

TEST(StartUp, NullInASettingsColumnFailsExceptInSelectGroup)
{
    const char* columns[] = {"DataPath",          "DeductSales",      "ProcessInventory",
                             "SelectedItemsOnly", "SelectCharacter",  "Item_Validate",
                             "Cust_Validate",     "item_levels",      "warning_customer",
                             "warning_item",      "Stage_Group_Lines"};
    for (const char* column : columns) {
        AppWorkspace ws;
        ws.exec(QStringLiteral("update settings set %1 = null").arg(QLatin1String(column)));
        const auto failure = ws.start();
        ASSERT_TRUE(failure) << column;
        EXPECT_EQ(*failure, QStringLiteral("The settings column %1 holds no value (null).")
                                .arg(QLatin1String(column)));
    }

    AppWorkspace ws;
    ws.exec(QStringLiteral("update settings set Select_Group = null"));
    ASSERT_EQ(ws.start(), std::nullopt);
    EXPECT_EQ(ws.window->session().settings.GROUP_SELECT, QString());
}

TEST(StartUp, StagingFileWithoutTheHiddenKeyIsKeyedAndTheOperatorToldOnce)
{
    AppWorkspace ws;
    ws.exec(QStringLiteral("drop table QB_Customers"));
    ws.exec(QStringLiteral("create table QB_Customers (c_name TEXT, c_address TEXT, c_city TEXT, "
                           "c_state TEXT, c_zip TEXT)"));
    ws.exec(QStringLiteral("insert into QB_Customers (c_name) values ('Kept')"));
    ASSERT_EQ(ws.start(), std::nullopt);
    ASSERT_EQ(ws.start(), std::nullopt);
    EXPECT_EQ(
        ws.op.boxes(),
        (QList<Box>{{Box::Inform,
                     QStringLiteral("The staging file %1 lacked the hidden row key id in "
                                    "QB_Customers. Halvane added it, keeping every row; "
                                    "nothing else was changed.")
                         .arg(QDir::toNativeSeparators(ws.path(QStringLiteral("brimwell.mdb")))),
                     QStringLiteral("Staging File")}}));
    Database db(ws.path(QStringLiteral("brimwell.mdb")));
    EXPECT_EQ(rowsOf(db, QStringLiteral("select id, c_name from QB_Customers")),
              (QList<QStringList>{{QStringLiteral("1"), QStringLiteral("Kept")}}));
}

TEST(StartUp, LoadsTheSettingsRowIntoTheSession)
{
    AppWorkspace ws;
    ws.exec(QStringLiteral("update settings set Select_Group = 'Parts'"));
    ASSERT_EQ(ws.start(), std::nullopt);
    Settings expected = AppWorkspace::storedSettings();
    expected.PM_PATH = QStringLiteral("C:\\DATA\\");
    expected.GROUP_SELECT = QStringLiteral("Parts");
    EXPECT_EQ(ws.window->session().settings, expected);
    EXPECT_EQ(ws.window->session().DBFILE, QStringLiteral("brimwell.mdb"));
}

TEST(StartUp, AWorkstationsEmptyWorkspaceStartsWithItsKelvoraAndNothingStaged)
{
    AppWorkspace ws;
    ASSERT_TRUE(QFile::remove(ws.path(QStringLiteral("brimwell.mdb"))));
    workspace::createEmptyWorkspace(ws.path(QStringLiteral(".")), QStringLiteral("odbc:Kelvora"),
                                    true);
    ASSERT_EQ(ws.start(), std::nullopt);
    EXPECT_EQ(ws.window->session().settings.PM_PATH, QStringLiteral("odbc:Kelvora"));
    EXPECT_TRUE(ws.op.boxes().isEmpty());
}

TEST(StartUp, FailureBoxIsAnErrorWithTheExclamationIconAndTheTextAsWritten)
{
    const QString description = QStringLiteral("<b>brimwell.mdb</b> was not found.");
    const auto box = startUpFailureBox(description);
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Error"));
    EXPECT_EQ(box->text(), description);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
}

} // namespace

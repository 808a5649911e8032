#include "FileFaults.h"
#include "HeldLock.h"
#include "StagingFixture.h"
#include "core/Errors.h"
#include "data/StagingStore.h"
#include "workspace/SchemaWriter.h"

#include <QDir>
#include <QFile>

using namespace halvane;
using namespace halvane::testing;

TEST(NormalisedDataPath, AddsABackslashUnlessTheTrimmedPathEndsInOne)
{
    struct Case {
        const char* stored;
        const char* loaded;
    };
    const Case cases[] = {
        {"C:\\DATA", "C:\\DATA\\"},
        {"  C:\\DATA  ", "C:\\DATA\\"},
        {"C:\\DATA\\  ", "C:\\DATA\\  "},
        {"C:\\DATA\\", "C:\\DATA\\"},
        {"", "\\"},
        {"   ", "\\"},
        // Only blanks are trimmed: a tab or a line break is part of the path.
        {"\tC:\\DATA\t", "\tC:\\DATA\t\\"},
        {"C:\\DATA\\\r\n", "C:\\DATA\\\r\n\\"},
        {" \tC:\\DATA\\ ", " \tC:\\DATA\\ "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(normalisedDataPath(QString::fromLatin1(c.stored)), QString::fromLatin1(c.loaded))
            << "[" << c.stored << "]";
}

using StagingStoreTest = StagingFixture;

TEST_F(StagingStoreTest, GetPathLoadsEveryValue)
{
    exec(QStringLiteral("update settings set DataPath = ?, DeductSales = 1, ProcessInventory = 1, "
                        "SelectedItemsOnly = 1, SelectCharacter = '#', Item_Validate = '2', "
                        "Cust_Validate = '1', Select_Group = 'Hardware', item_levels = 3, "
                        "warning_customer = 1, warning_item = 0"),
         {QStringLiteral("C:\\DATA")});
    const Settings s = staging->getPath();
    EXPECT_EQ(s.PM_PATH, QStringLiteral("C:\\DATA\\"));
    EXPECT_TRUE(s.DEDUCT_SALES);
    EXPECT_TRUE(s.PROCESS_INVENTORY);
    EXPECT_TRUE(s.SELECT_ITEMS);
    EXPECT_EQ(s.SELECT_CHARACTER, QStringLiteral("#"));
    EXPECT_EQ(s.ITEM_VALIDATE, QStringLiteral("2"));
    EXPECT_EQ(s.CUST_VALIDATE, QStringLiteral("1"));
    EXPECT_EQ(s.GROUP_SELECT, QStringLiteral("Hardware"));
    EXPECT_EQ(s.GROUP_LEVELS, 3);
    EXPECT_TRUE(s.WARNING_CUSTOMER);
    EXPECT_FALSE(s.WARNING_ITEM);
}

TEST_F(StagingStoreTest, NullGroupLoadsEmptyButOtherNullsFail)
{
    exec(QStringLiteral("update settings set Select_Group = null"));
    EXPECT_EQ(staging->getPath().GROUP_SELECT, QString());

    exec(QStringLiteral("update settings set item_levels = null"));
    try {
        staging->getPath();
        FAIL() << "a null item_levels must fail";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.description().contains(QStringLiteral("item_levels")));
    }
    exec(QStringLiteral("delete from settings"));
    EXPECT_THROW(staging->getPath(), DatabaseError);
}

TEST_F(StagingStoreTest, SettingsValueOfTheWrongTypeOrOutOfRangeFailsNamingTheColumn)
{
    struct Case {
        const char* column;
        QVariant stored;
        const char* message;
        bool otherType; // of another type than its column's
    };
    const Case cases[] = {
        {"item_levels", qlonglong(4294967298),
         "The settings column item_levels holds 4294967298, which is not a whole number from "
         "-2147483648 to "
         "2147483647.",
         false},
        {"item_levels", "abc",
         "The settings column item_levels holds 'abc', which is not a whole number from "
         "-2147483648 to "
         "2147483647.",
         true},
        {"item_levels", 2.7,
         "The settings column item_levels holds 2.7, which is not a whole number from -2147483648 "
         "to 2147483647.",
         true},
        {"DeductSales", "No",
         "The settings column DeductSales holds 'No', which is not a yes/no value (0 for no, 1 or "
         "-1 for yes).",
         true},
        {"warning_item", 2,
         "The settings column warning_item holds 2, which is not a yes/no value (0 for no, 1 or -1 "
         "for yes).",
         false},
        {"DataPath", QByteArray("C:\\DATA"),
         "The settings column DataPath holds binary data, which is not text.", true},
    };
    // Through ODBC each column reads as its declared type, as Access stores
    // it, so only SQLite's own driver shows a value of another type.
    const bool typedColumns =
        staging->database().connection().driverName() == QLatin1String("QODBC");
    const Settings stored = staging->getPath();
    for (const Case& c : cases) {
        if (typedColumns && c.otherType)
            continue;
        exec(QStringLiteral("update settings set %1 = ?").arg(QLatin1String(c.column)), {c.stored});
        try {
            staging->getPath();
            ADD_FAILURE() << c.column << " loaded";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.description(), QString::fromUtf8(c.message));
        }
        staging->saveSettings(stored);
    }
}

TEST_F(StagingStoreTest, SettingsValuesAtTheirLimitsLoad)
{
    exec(QStringLiteral("update settings set item_levels = ?, DeductSales = -1, warning_item = 0"),
         {qlonglong(-2147483648LL)});
    Settings s = staging->getPath();
    EXPECT_EQ(s.GROUP_LEVELS, -2147483647 - 1);
    EXPECT_TRUE(s.DEDUCT_SALES); // Access's own yes
    EXPECT_FALSE(s.WARNING_ITEM);
    exec(QStringLiteral("update settings set item_levels = 2147483647"));
    EXPECT_EQ(staging->getPath().GROUP_LEVELS, 2147483647);
}

TEST_F(StagingStoreTest, SaveSettingsRoundTrips)
{
    Settings s = staging->getPath();
    s.PM_PATH = QStringLiteral("D:\\KELVORA\\");
    s.DEDUCT_SALES = true;
    s.SELECT_CHARACTER = QStringLiteral(" ");
    s.GROUP_SELECT = QStringLiteral("Tools");
    s.GROUP_LEVELS = 2;
    s.ITEM_VALIDATE = QStringLiteral("2");
    s.WARNING_ITEM = true;
    staging->saveSettings(s);
    EXPECT_EQ(staging->getPath(), s);
}

TEST(StagingStoreSettings, OkWritesOnlyTheRowReadAndSaysWhenItIsGone)
{
    struct Case {
        const char* name;
        QStringList meanwhile; // what another program did after start-up
        bool saved;
        QStringList dataPaths; // the settings rows afterwards, by key
    };
    const QString other = QStringLiteral("insert into settings (DataPath, DeductSales, "
                                         "ProcessInventory, SelectedItemsOnly, SelectCharacter, "
                                         "Item_Validate, Cust_Validate, item_levels, "
                                         "warning_customer, warning_item) values ('E:\\OTHER\\', "
                                         "0, 0, 0, '*', '0', '0', 0, 0, 0)");
    const Case cases[] = {
        {"a second row", {other}, true, {"D:\\KELVORA\\", "E:\\OTHER\\"}},
        {"the row deleted", {"delete from settings"}, false, {}},
        {"the row deleted, another left",
         {other, "delete from settings where id = 1"},
         false,
         {"E:\\OTHER\\"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("brimwell.mdb"));
        Settings settings;
        settings.PM_PATH = QStringLiteral("C:\\DATA\\");
        workspace::createStagingDatabase(file, settings);
        StagingStore staging(file);
        settings = staging.getPath();
        for (const QString& change : c.meanwhile)
            Database(file).execute(change);

        settings.PM_PATH = QStringLiteral("D:\\KELVORA\\");
        try {
            staging.saveSettings(settings);
            EXPECT_TRUE(c.saved);
        } catch (const DatabaseError& error) {
            ADD_FAILURE() << error.what();
        } catch (const Failure& failure) {
            EXPECT_FALSE(c.saved);
            EXPECT_EQ(failure.description(),
                      "The settings were not saved: the settings row Halvane read at start-up "
                      "is no longer in the staging file " +
                          QDir::toNativeSeparators(file) +
                          "; another program deleted it. The new settings stay in force until "
                          "Halvane closes. Make sure the file's settings table holds a settings "
                          "row (restore it from a backup of the file, or add it with a database "
                          "tool), then start Halvane again and make the settings there.");
        }
        QStringList dataPaths;
        for (const QStringList& row : rowsOf(
                 staging.database(), QStringLiteral("select DataPath from settings order by id")))
            dataPaths << row.first();
        EXPECT_EQ(dataPaths, c.dataPaths);
    }
}

TEST_F(StagingStoreTest, ClearOperationsEmptyTheirTablesAndConfirm)
{
    exec(QStringLiteral("insert into Brimwell (C_Name) values ('a'), ('b')"));
    exec(QStringLiteral("insert into QB_Inventory (Item_Name) values ('x')"));
    exec(QStringLiteral("insert into QB_Customers (c_name) values ('c')"));

    staging->clearEntries(op);
    EXPECT_EQ(count(QStringLiteral("Brimwell")), 0);
    EXPECT_EQ(count(QStringLiteral("QB_Inventory")), 0);
    EXPECT_EQ(count(QStringLiteral("QB_Customers")), 1);

    exec(QStringLiteral("insert into QB_Inventory (Item_Name) values ('x')"));
    staging->clearEntriesInv(op);
    EXPECT_EQ(count(QStringLiteral("QB_Inventory")), 0);
    staging->clearEntriesCust(op);
    EXPECT_EQ(count(QStringLiteral("QB_Customers")), 0);

    EXPECT_EQ(
        op.boxes(),
        (QList<Box>{
            {Box::Inform, QStringLiteral("Entries have been cleared"), QStringLiteral("Clear")},
            {Box::Inform, QStringLiteral("Previous On Hand Inventory Was Cleared"),
             QStringLiteral("Clear")},
            {Box::Inform, QStringLiteral("Customers have been cleared"), QStringLiteral("Clear")},
        }));
}

TEST_F(StagingStoreTest, ClearEntriesEmptiesBothTablesOrNeither)
{
    exec(QStringLiteral("insert into Brimwell (C_Name) values ('kept')"));
    exec(QStringLiteral("insert into QB_Inventory (Item_Name) values ('kept')"));
    exec(QStringLiteral("create trigger keep before delete on QB_Inventory "
                        "begin select raise(abort, 'inventory is kept'); end"));
    EXPECT_THROW(staging->clearEntries(op), DatabaseError);
    EXPECT_EQ(count(QStringLiteral("Brimwell")), 1);
    EXPECT_EQ(count(QStringLiteral("QB_Inventory")), 1);
    EXPECT_TRUE(op.boxes().isEmpty());

    exec(QStringLiteral("drop trigger keep"));
    staging->clearEntries(op);
    EXPECT_EQ(count(QStringLiteral("Brimwell")), 0);
    EXPECT_EQ(count(QStringLiteral("QB_Inventory")), 0);
}

TEST_F(StagingStoreTest, NewInventoryRowTakesItemNumberZero)
{
    exec(QStringLiteral(
        "insert into QB_Inventory (Item_Name, Quantity_OnHand) values ('Hammer', 5)"));
    Statement query =
        staging->database().prepare(QStringLiteral("select Item_Number from QB_Inventory")).run();
    ASSERT_TRUE(query.next());
    EXPECT_EQ(query.value(0).toInt(), 0);
}

TEST(StagingStoreStartup, MissingTableOrColumnFailsNamingIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("brimwell.mdb"));
    workspace::createStagingDatabase(path, Settings{});
    {
        Database db(path);
        db.execute(QStringLiteral("alter table settings drop column warning_item"));
    }
    try {
        StagingStore store(path);
        FAIL() << "a missing column must fail";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.description().contains(QStringLiteral("warning_item")));
    }
    {
        Database db(path);
        db.execute(QStringLiteral("drop table Brimwell"));
    }
    try {
        StagingStore store(path);
        FAIL() << "a missing table must fail";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.description().contains(QStringLiteral("The table Brimwell is missing")));
    }
}

// Start-up on a staging file that another program holds or a fault damaged.
class StagingFileFaultTest : public ::testing::Test {
protected:
    void SetUp() override { workspace::createStagingDatabase(file, Settings{}); }
    QString startUpFailure()
    {
        try {
            StagingStore store(file);
            store.getPath();
        } catch (const DatabaseError& error) {
            return error.description();
        }
        return QStringLiteral("<no failure>");
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("brimwell.mdb"));
};

TEST_F(StagingFileFaultTest, LockedFileIsInUseNotMissingATable)
{
    HeldLock lock(file, HeldLock::Exclusive);
    EXPECT_EQ(startUpFailure().toStdString(),
              ("The database file " + file +
               " is in use by another program; close it there and try again")
                  .toStdString());
}

TEST_F(StagingFileFaultTest, CutShortFileIsDamaged)
{
    cutShort(file);
    EXPECT_EQ(startUpFailure().toStdString(), ("The database file " + file +
                                               " is damaged (database disk image is malformed). "
                                               "Restore it from a backup, then try again.")
                                                  .toStdString());
}

// Read unchecked, the damaged row would load as nulls.
TEST_F(StagingFileFaultTest, DamagedSettingsPageIsDamagedNotEmpty)
{
    damageTablePage(file, QStringLiteral("settings"));
    EXPECT_EQ(startUpFailure().toStdString(), ("The database file " + file +
                                               " is damaged (integrity check: On tree page 5 cell "
                                               "0: Offset 61458 out of range 4077..4092). "
                                               "Nothing was written to it; restore it from a "
                                               "backup, then try again.")
                                                  .toStdString());
}

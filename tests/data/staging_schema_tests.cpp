#include "FileFaults.h"
#include "HeldLock.h"
#include "StagingFixture.h"
#include "core/Errors.h"
#include "data/MatchTable.h"
#include "data/StagingStore.h"
#include "import/StagingBatch.h"
#include "workspace/SchemaWriter.h"

#include <QDir>
#include <QFile>

using namespace halvane;
using namespace halvane::testing;

namespace {

// The staged tables as a file converted from Access holds them: the columns
// the program reads, no hidden key, no default on the inventory's item number.
const char* const convertedTables[] = {
    "create table Brimwell (Invoice_Date TEXT, Invoice_Ref TEXT, C_Name TEXT NOT NULL, "
    "Item_Description TEXT, Quantity REAL, C_Number INTEGER DEFAULT 0, Item_Number INTEGER, Price "
    "REAL, "
    "Description_Ref TEXT, Full_Name TEXT, Item_Name TEXT)",
    "create table QB_Customers (c_name TEXT PRIMARY KEY, c_address TEXT, c_city TEXT, c_state "
    "TEXT, c_zip TEXT)",
    "create table QB_Inventory (Item_Name TEXT, Full_Name TEXT, Item_Description TEXT, "
    "Quantity_OnHand REAL, "
    "Item_Number INTEGER)",
    "create table settings (DataPath TEXT, DeductSales INTEGER, ProcessInventory INTEGER, "
    "SelectedItemsOnly "
    "INTEGER, SelectCharacter TEXT, Item_Validate TEXT, Cust_Validate TEXT, Select_Group TEXT, "
    "item_levels "
    "INTEGER, warning_customer INTEGER, warning_item INTEGER)",
};

class StagingSchemaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        makeConvertedFile();
    }

    void makeConvertedFile()
    {
        QFile::remove(file);
        workspace::createStagingDatabase(file, Settings{});
        Database db(file);
        for (const char* table : {"Brimwell", "QB_Customers", "QB_Inventory", "settings"})
            db.execute(QStringLiteral("drop table %1").arg(QLatin1String(table)));
        for (const char* sql : convertedTables)
            db.execute(QLatin1String(sql));
        db.execute("create index by_customer on Brimwell (C_Name)");
        db.execute("insert into Brimwell (C_Name, Quantity) values ('Twin', 1), ('Twin', 1), "
                   "('Other', 2)");
        db.execute("insert into QB_Customers (c_name) values ('Corner''s Deli')");
        db.execute(
            "insert into settings values ('C:\\DATA', 0, 1, 0, '*', '2', '0', null, 0, 0, 0)");
    }

    QList<QStringList> rows(const QString& sql)
    {
        Database db(file);
        return rowsOf(db, sql);
    }

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("brimwell.mdb"));
};

} // namespace

TEST_F(StagingSchemaTest, ConvertedFileGetsTheHiddenKeyOnceKeepingEveryRow)
{
    {
        StagingStore store(file);
        EXPECT_EQ(store.schemaNotice(), "The staging file " + QDir::toNativeSeparators(file) +
                                            " lacked the hidden row key id in Brimwell, settings, "
                                            "QB_Customers, QB_Inventory. Halvane added "
                                            "it, keeping every row; nothing else was changed.");
    }
    EXPECT_EQ(rows("select id, C_Name, Quantity from Brimwell order by id"),
              (QList<QStringList>{{"1", "Twin", "1"}, {"2", "Twin", "1"}, {"3", "Other", "2"}}));
    EXPECT_EQ(rows("select name, type, \"notnull\", coalesce(dflt_value, '-'), pk from "
                   "pragma_table_info('Brimwell') "
                   "where name in ('id', 'C_Name', 'C_Number')"),
              (QList<QStringList>{{"id", "INTEGER", "0", "-", "1"},
                                  {"C_Name", "TEXT", "1", "-", "0"},
                                  {"C_Number", "INTEGER", "0", "0", "0"}}));
    EXPECT_EQ(rows("select name from sqlite_master where tbl_name = 'Brimwell' and type = 'index'"),
              (QList<QStringList>{{"by_customer"}, {"Brimwell_C_Name"}, {"Brimwell_Full_Name"}}));
    // The earlier primary key still refuses a second row with the same name.
    EXPECT_THROW(
        Database(file).execute("insert into QB_Customers (c_name) values ('Corner''s Deli')"),
        DatabaseError);

    StagingStore store(file);
    EXPECT_EQ(store.schemaNotice(), QString());
    // One of two identical rows is touched on its own, and staged inventory is unmatched.
    store.database().execute("delete from Brimwell where id = 2");
    StagingBatch batch(store.database());
    batch.addInventoryItem("Hammer", "Tools:Hammer", "Hammer", 5);
    EXPECT_EQ(batch.finish(), 1);
    EXPECT_EQ(rowsOf(store.database(), "select C_Name from Brimwell order by id"),
              (QList<QStringList>{{"Twin"}, {"Other"}}));
    EXPECT_EQ(rowsOf(store.database(), "select id, Item_Number from QB_Inventory"),
              (QList<QStringList>{{"1", "0"}}));
    // The settings row is written back by its key.
    Settings settings = store.getPath();
    EXPECT_EQ(settings.PM_PATH, "C:\\DATA\\");
    settings.PM_PATH = "D:\\KELVORA\\";
    store.saveSettings(settings);
    EXPECT_EQ(rowsOf(store.database(), "select id, DataPath, Item_Validate from settings"),
              (QList<QStringList>{{"1", "D:\\KELVORA\\", "2"}}));
}

// A view of the operator's own naming a table that gets the key reads it as before.
TEST_F(StagingSchemaTest, ViewNamingATableThatGetsTheKeyStillReadsIt)
{
    Database(file).execute(
        "create view twins as select C_Name, Quantity from Brimwell where C_Name = 'Twin'");
    {
        StagingStore store(file);
    }
    EXPECT_EQ(rows("select C_Name, Quantity from twins"),
              (QList<QStringList>{{"Twin", "1"}, {"Twin", "1"}}));
    EXPECT_EQ(rows("select count(*) from pragma_table_info('Brimwell') where name = 'id'"),
              (QList<QStringList>{{"1"}}));
}

TEST_F(StagingSchemaTest, FileThatCannotBeKeyedIsRefusedUnchanged)
{
    struct Case {
        QStringList changes;
        QString message;
    };
    const QString shown = QDir::toNativeSeparators(file);
    const QString idIsNoKey =
        "The table QB_Customers of the staging file " + shown +
        " has a column id that is not its hidden row key. Halvane needs id INTEGER "
        "PRIMARY KEY there; rename that column and start Halvane again.";
    const Case cases[] = {
        {{"alter table QB_Customers add column ID TEXT"},
         "The table QB_Customers of the staging file " + shown +
             " has a column ID that is not its hidden row key. Halvane needs id INTEGER PRIMARY "
             "KEY there; "
             "rename that column and start Halvane again."},
        // Neither names the rowid, so a new row's id would be null.
        {{"drop table QB_Customers", "create table QB_Customers (id INT PRIMARY KEY, c_name TEXT, "
                                     "c_address TEXT, c_city TEXT, c_state TEXT, "
                                     "c_zip TEXT)"},
         idIsNoKey},
        {{"drop table QB_Customers", "create table QB_Customers (id INTEGER, c_name TEXT, "
                                     "c_address TEXT, c_city TEXT, c_state TEXT, "
                                     "c_zip TEXT, primary key (id, c_name))"},
         idIsNoKey},
        {{"alter table QB_Inventory drop column Item_Number"},
         "The column Item_Number is missing from the table QB_Inventory of the database " + shown +
             "."},
        {{"drop table QB_Customers", "create table QB_Customers (c_name TEXT PRIMARY KEY, "
                                     "c_address TEXT, c_city TEXT, c_state TEXT, "
                                     "c_zip TEXT) without rowid"},
         "The staging file " + shown +
             " lacks the hidden row key id in Brimwell, settings, QB_Customers, QB_Inventory, and "
             "Halvane could not add it "
             "(no such column: rowid); the file is unchanged. Close any other program that has the "
             "file open "
             "and start Halvane again; if this message returns, give those tables an id INTEGER "
             "PRIMARY KEY "
             "column with a database tool."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.changes.join("; ").toStdString());
        makeConvertedFile();
        for (const QString& change : c.changes)
            Database(file).execute(change);
        try {
            StagingStore store(file);
            ADD_FAILURE() << "opened";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.description(), c.message);
        }
        EXPECT_EQ(rows("select count(*) from pragma_table_info('Brimwell') where name = 'id'"),
                  (QList<QStringList>{{"0"}}));
        EXPECT_EQ(rows("select count(*) from Brimwell"), (QList<QStringList>{{"3"}}));
    }
}

TEST_F(StagingSchemaTest, FileWithoutTheJournalGainsItAndTheQuickBooksIdentitiesKeepingEveryRow)
{
    {
        StagingStore store(file);
    }
    EXPECT_EQ(
        rows("select id, C_Name, TxnID, TxnLineID from Brimwell order by id"),
        (QList<QStringList>{{"1", "Twin", "", ""}, {"2", "Twin", "", ""}, {"3", "Other", "", ""}}));
    EXPECT_EQ(rows("select type, name from sqlite_master where name like 'Export%' order by name"),
              (QList<QStringList>{{"view", "Export_History"},
                                  {"table", "Export_Journal"},
                                  {"table", "Export_Journal_Customers"},
                                  {"table", "Export_Journal_History"},
                                  {"table", "Export_Journal_OnHand"},
                                  {"table", "Export_Journal_Tracking"}}));
    // A file that has it all is left as it is.
    const QByteArray complete = fileBytes(file);
    {
        StagingStore store(file);
    }
    EXPECT_EQ(fileBytes(file), complete);
}

// A file whose Export_History is of an earlier version, without the columns
// the list reads now, gets the view of this one, its journal untouched.
TEST_F(StagingSchemaTest, EarlierExportHistoryViewIsMadeAnewKeepingTheJournal)
{
    {
        StagingStore store(file);
    }
    {
        Database db(file);
        db.execute("insert into Export_Journal (id, Kind, Exported_At, Kelvora_File, State) values "
                   "(4, 'Items', '2026-12-16 08:30:00', 'k.mdb', 'exported')");
        db.execute("insert into Export_Journal_Customers (Export_Id, C_Number, c_name) values (4, "
                   "1001, 'Ames')");
        db.execute("drop view Export_History");
        db.execute(
            "create view Export_History as select j.id as Export_Id, j.Exported_At || '  No. ' || "
            "j.id as Export from Export_Journal j");
    }
    {
        StagingStore store(file);
    }
    EXPECT_EQ(
        rows("select Export_Id, Export, Exported_At, Export_Summary, Detail from Export_History"),
        (QList<QStringList>{{"4", "2026-12-16 08:30:00  No. 4  Items, exported  (k.mdb)",
                             "2026-12-16 08:30:00", "No. 4  Items, exported  (k.mdb)", "Ames"}}));
    EXPECT_EQ(rows("select id, State from Export_Journal"),
              (QList<QStringList>{{"4", "exported"}}));
}

TEST_F(StagingSchemaTest, JournalThatCannotBeAddedIsNamedAndTheFileUnchanged)
{
    QFile::remove(file);
    workspace::createStagingDatabase(file, Settings{});
    {
        Database db(file);
        addMatchTableWhereMissing(db); // all the file lacks is the journal
    }
    const QByteArray before = fileBytes(file);
    {
        // Another program reading the file keeps Halvane's additions from committing.
        const HeldLock reader(file, HeldLock::Shared);
        try {
            StagingStore store(file);
            ADD_FAILURE() << "opened";
        } catch (const DatabaseError& error) {
            EXPECT_TRUE(error.description().startsWith(
                "The staging file " + QDir::toNativeSeparators(file) +
                " lacks the export journal, and Halvane could not add it ("))
                << error.description().toStdString();
            EXPECT_TRUE(
                error.description().endsWith("the file is unchanged. Close any other program that "
                                             "has the file open and start Halvane again."));
        }
    }
    EXPECT_EQ(fileBytes(file), before);
}

TEST_F(StagingSchemaTest, MatchTableIsAddedOnceAndClearingEntriesKeepsItsMatches)
{
    ASSERT_EQ(rows("select count(*) from sqlite_master where name = 'QB_Match'"),
              (QList<QStringList>{{"0"}}));
    {
        StagingStore store(file);
        storeMatch(store.database(),
                   {0, MatchKind::Customer, "0", "Corner Deli", 120, "2026-01-02T03:04:05"});
        storeMatch(store.database(),
                   {0, MatchKind::Item, "1", "00123", 123, "2026-01-02T03:04:06"});
        ScriptedOperator op;
        store.clearEntries(op);
    }
    StagingStore again(file);
    EXPECT_EQ(rowsOf(again.database(), "select count(*) from Brimwell"),
              (QList<QStringList>{{"0"}}));
    EXPECT_EQ(rowsOf(again.database(),
                     "select id, kind, mode, qb_text, kelvora_number, made_at from QB_Match"),
              (QList<QStringList>{{"1", "C", "0", "Corner Deli", "120", "2026-01-02T03:04:05"},
                                  {"2", "I", "1", "00123", "123", "2026-01-02T03:04:06"}}));
    const QList<RememberedMatch> items = rememberedMatches(again.database(), MatchKind::Item);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].qbText, "00123");
    EXPECT_EQ(items[0].kelvoraNumber, 123);
}

TEST_F(StagingSchemaTest, MatchTableThatCannotBeAddedOrLacksAColumnStopsStartUpNamingTheFile)
{
    // A file keyed by an earlier version, from before remembered matches.
    {
        StagingStore keyed(file);
    }
    Database(file).execute("drop table QB_Match");
    const QString shown = QDir::toNativeSeparators(file);
    try {
        const HeldLock reader(file, HeldLock::Shared);
        StagingStore store(file);
        ADD_FAILURE() << "opened while another program reads the file";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.description(),
                  "The staging file " + shown +
                      " needs the table QB_Match for remembered matches, and Halvane could "
                      "not add it; the file is unchanged. The database file " +
                      shown + " is in use by another program; close it there and try again")
            << error.description().toStdString();
    }
    EXPECT_EQ(rows("select count(*) from sqlite_master where name = 'QB_Match'"),
              (QList<QStringList>{{"0"}}));

    Database(file).execute(
        "create table QB_Match (id INTEGER PRIMARY KEY, kind TEXT, mode TEXT, qb_text TEXT, "
        "made_at TEXT)");
    try {
        StagingStore store(file);
        ADD_FAILURE() << "opened without kelvora_number";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.description(),
                  "The column kelvora_number is missing from the table QB_Match of the database " +
                      shown + ".");
    }
}

// Forgetting a match deletes it by its id, which must be the hidden key.
TEST_F(StagingSchemaTest, MatchTableWhoseIdIsNoKeyStopsStartUp)
{
    {
        StagingStore keyed(file);
    }
    Database(file).execute("drop table QB_Match");
    Database(file).execute("create table QB_Match (id TEXT, kind TEXT, mode TEXT, qb_text TEXT, "
                           "kelvora_number INTEGER, made_at TEXT)");
    try {
        StagingStore store(file);
        ADD_FAILURE() << "opened with an id that is no key";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.description(),
                  "The table QB_Match of the staging file " + QDir::toNativeSeparators(file) +
                      " has a column id that is not its hidden row key. Halvane needs id "
                      "INTEGER PRIMARY KEY there; rename that column and start Halvane again.");
    }
}

// A settings row of an earlier version gets the settings added since, turned
// off, keeping its values; the next start-up finds them and changes nothing.
TEST_F(StagingSchemaTest, AnEarlierSettingsRowGetsTheLaterSettingsTurnedOff)
{
    {
        StagingStore store(file);
        Settings settings = store.getPath();
        EXPECT_FALSE(settings.STAGE_GROUP_LINES);
        EXPECT_EQ(settings.ITEM_VALIDATE, "2");
        settings.STAGE_GROUP_LINES = true;
        store.saveSettings(settings);
    }
    EXPECT_EQ(rows("select DataPath, Item_Validate, Stage_Group_Lines from settings"),
              (QList<QStringList>{{"C:\\DATA\\", "2", "1"}}));
    const QByteArray before = fileBytes(file);
    EXPECT_TRUE(StagingStore(file).getPath().STAGE_GROUP_LINES);
    EXPECT_EQ(fileBytes(file), before);
}

/*
 * Checks that opening a StagingStore puts the table QB_Match into the staging file, that matches
 * stored there outlive a clearing of the entries, and that start-up stops with a message naming
 * the file when the table can't be added or is short of a column. The fixture gives each test a
 * fresh staging file, and the stores and plain connections all open that one path. What one
 * connection wrote is therefore checked through another opened after it.
 */
#include "core/Errors.h"
#include "data/MatchTable.h"
#include "data/StagingStore.h"
#include "HeldLock.h"
#include "ScriptedOperator.h"
#include "StagingFixture.h"
#include "workspace/SchemaWriter.h"

#include <QDir>

using namespace halvane;
using namespace halvane::testing;

namespace {

class MatchTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        workspace::createStagingDatabase(file, Settings{});
    }
    // Opens a connection of its own and closes it on return, so the file can be looked at with no
    // StagingStore open and nothing stays open for the next step.
    QList<QStringList> rows(const QString& sql)
    {
        Database db(file);
        return rowsOf(db, sql);
    }

    QTemporaryDir dir;
    // Must stay below dir: members are initialised in the order they are declared, and this path
    // is built from dir.
    const QString file = dir.filePath(QStringLiteral("brimwell.mdb"));
};

} // namespace

TEST_F(MatchTableTest, StartUpAddsTheTableOnceAndClearingEntriesKeepsTheMatches)
{
    ASSERT_EQ(rows("select count(*) from sqlite_master where name = 'QB_Match'"), (QList<QStringList>{{"0"}}));
    {
        // The block closes this store before the next one opens, so the second start-up meets a
        // file that already has the table.
        StagingStore store(file);
        EXPECT_EQ(store.schemaNotice(), QString());
        // The leading 0 is not what ends up as the id: the two rows are read back below with ids 1
        // and 2.
        storeMatch(store.database(), {0, MatchKind::Customer, "0", "Corner Deli", 120, "2026-01-02T03:04:05"});
        storeMatch(store.database(), {0, MatchKind::Item, "1", "00123", 123, "2026-01-02T03:04:06"});
        store.database().execute("insert into Brimwell (C_Name) values ('Corner Deli')");
        ScriptedOperator op;
        store.clearEntries(op);
    }
    StagingStore again(file);
    EXPECT_EQ(rowsOf(again.database(), "select count(*) from Brimwell"), (QList<QStringList>{{"0"}}));
    EXPECT_EQ(rowsOf(again.database(), "select id, kind, mode, qb_text, kelvora_number, made_at from QB_Match"),
              (QList<QStringList>{{"1", "C", "0", "Corner Deli", "120", "2026-01-02T03:04:05"},
                                  {"2", "I", "1", "00123", "123", "2026-01-02T03:04:06"}}));
    const QList<RememberedMatch> items = rememberedMatches(again.database(), MatchKind::Item);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].qbText, "00123");
    EXPECT_EQ(items[0].kelvoraNumber, 123);
}

TEST_F(MatchTableTest, TableThatCannotBeAddedOrLacksAColumnStopsStartUpNamingTheFile)
{
    const QString shown = QDir::toNativeSeparators(file);
    try {
        // The lock is held until the try block is left, so the look at the file after the catch is
        // not hindered by it.
        const HeldLock reader(file, HeldLock::Shared);
        StagingStore store(file);
        ADD_FAILURE() << "opened while another program reads the file";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.description(), "The staging file " + shown +
                                           " needs the table QB_Match for remembered matches, and Halvane could "
                                           "not add it; the file is unchanged. The database file " +
                                           shown + " is in use by another program; close it there and try again");
    }
    EXPECT_EQ(rows("select count(*) from sqlite_master where name = 'QB_Match'"), (QList<QStringList>{{"0"}}));

    // The temporary connection ends with this statement, before the store opens. An existing table
    // that lacks a column is reported, not completed.
    Database(file).execute("create table QB_Match (id INTEGER PRIMARY KEY, kind TEXT, mode TEXT, qb_text TEXT, "
                           "made_at TEXT)");
    try {
        StagingStore store(file);
        ADD_FAILURE() << "opened without kelvora_number";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.description(),
                  "The column kelvora_number is missing from the table QB_Match of the database " + shown + ".");
    }
}

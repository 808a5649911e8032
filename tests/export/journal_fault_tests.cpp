/*
 * Checks that the export journal, kept in the staging database, and the writes to Kelvora agree
 * again after an export or undo breaks off partway. Faults are injected from outside the commands:
 * a trigger refuses a journal write, a held lock on Kelvora's file stops the commit, or a refusal
 * strikes rows of item_tracking. The tests then lift the fault and run the check that settles
 * unfinished entries, comparing the journal's states, Kelvora's contents and the boxes shown to
 * the operator. Answers are scripted before a command runs, and a fault has to be lifted before
 * the check that is expected to succeed.
 */
#include "HeldLock.h"
#include "JournalFixture.h"
#include "KelvoraRefusal.h"
#include "core/Errors.h"
#include "export/ExportCustomers.h"
#include "export/ExportItems.h"
#include "export/UndoLastExport.h"
#include "export/UnfinishedExports.h"

#include <QFile>
#include <memory>
#include <optional>

using namespace halvane;
using namespace halvane::testing;

namespace {

// A staging trigger that refuses the journal's write as a full disk would.
QString refusing(const char* when)
{
    // The trigger name is fixed, so one such fault can exist at a time, and a test lifts it with
    // "drop trigger refused" whichever write it struck. The abort makes the journal's statement
    // fail, and the command sees that as an error.
    return QStringLiteral("create trigger refused %1 begin select raise(abort, 'disk full'); end")
        .arg(QLatin1String(when));
}

const char* const pendingRefused = "before insert on Export_Journal";
// The condition lets other state changes through. It stops an export going from pending to
// exported, and equally an undo being put back from undoing to exported.
const char* const exportedRefused = "before update on Export_Journal when new.State = 'exported'";
const char* const undoneRefused = "before update on Export_Journal when new.State = 'undone'";
const char* const removalRefused = "before delete on Export_Journal";

struct StepFault {
    const char* name;
    bool undo;                // the fault strikes the undo of an export that landed
    const char* stagingFault; // a trigger refusing one of the journal's writes, or none
    bool kelvoraCommitFails;  // another program holds Kelvora's file so that no commit gets through
    const char* kelvoraFault; // when Kelvora refuses a row of item_tracking, or none
    bool landed;              // whether Kelvora holds the command's writes afterwards
    const char* leftState;    // the journal's state left behind, "" for no entry
    const char* settledState; // the state once the journal is checked against Kelvora
    const char* settledMessage; // what the check tells the operator, after the export's name
};

void PrintTo(const StepFault& c, std::ostream* os)
{
    *os << c.name;
}

const QString notRecorded = QStringLiteral(" before it could record whether the ");

} // namespace

class JournalStepFaultTest : public JournalFixture,
                             public ::testing::WithParamInterface<StepFault> {
protected:
    // Runs an export that is meant to succeed. It scripts two answers, yes and then no, where the
    // runs that are expected to fail script just the yes.
    void exportOneLine()
    {
        op = ScriptedOperator();
        op.answerYes();
        op.answerNo();
        exportItems(*ctx);
    }
};

TEST_P(JournalStepFaultTest, JournalAndKelvoraNeverDisagree)
{
    const StepFault& c = GetParam();
    if (c.kelvoraCommitFails && kelvoraOnServer())
        GTEST_SKIP() << "Another program's lock on Kelvora's file; a server has no file.";
    // With this setting the export also lowers the on-hand quantity, so there is more to restore
    // than the added tracking row.
    session.settings.DEDUCT_SALES = true;
    stageSale("L-1", "1001", 500, 2);
    const QList<QStringList> before = kelvoraContents();
    if (c.undo)
        exportOneLine();
    // For the export cases nothing has run yet, so this equals the earlier snapshot; for the undo
    // cases it is the state that a failed undo must leave in place.
    const QList<QStringList> exported = kelvoraContents();

    // The faults are armed after the preparatory export. Armed earlier, exportedRefused in
    // undo_crash_before_kelvora_commit would already break the export that the undo needs.
    if (c.stagingFault)
        exec(refusing(c.stagingFault));
    std::optional<KelvoraRefusal> refusal;
    if (c.kelvoraFault)
        refusal.emplace(*kelvora, QString::fromLatin1(c.kelvoraFault),
                        QStringLiteral("item_tracking"));
    std::unique_ptr<HeldLock> lock;
    // A shared lock lets the command get as far as its commit and fail there, after the journal
    // entry has been written.
    if (c.kelvoraCommitFails)
        lock = std::make_unique<HeldLock>(path("kelvora/torvex.mdb"), HeldLock::Shared);
    op = ScriptedOperator();
    op.answerYes();
    EXPECT_THROW(c.undo ? undoLastExport(*ctx) : exportItems(*ctx), Failure);
    // The lock and the refusal go before Kelvora is read again, so that the comparisons below and
    // the later check meet a file without a fault. The staging trigger can stay for now, as it
    // does not hinder reading the states.
    lock.reset();
    refusal.reset();
    // A landed export is checked by its row. For the rest, landed == undo picks the snapshot: an
    // undo that landed (true, true) and a failed export (false, false) give the contents before,
    // while a failed undo (false, true) gives those after the export.
    if (c.landed && !c.undo)
        EXPECT_EQ(kelvoraRows("select item_number, quantity_shipped from item_tracking"),
                  (QList<QStringList>{{"500", "2"}}));
    else // an undo that landed, or a command that did not
        EXPECT_EQ(kelvoraContents(), c.landed == c.undo ? before : exported);
    // Skipping empty parts turns "" into an empty list, meaning no entry at all, where a plain
    // split would give a list holding one empty string.
    EXPECT_EQ(states(), QString::fromLatin1(c.leftState).split(' ', Qt::SkipEmptyParts));

    // The next start, the fault gone: the journal is checked against Kelvora.
    if (c.stagingFault)
        exec("drop trigger refused");
    // No answers are scripted because the check decides from Kelvora's contents alone and has
    // nothing to ask.
    op = ScriptedOperator();
    EXPECT_TRUE(settleUnfinishedExports(*staging, op));
    EXPECT_EQ(states(), QString::fromLatin1(c.settledState).split(' ', Qt::SkipEmptyParts));
    // A message is expected just where the entry was left as pending or undoing. An entry already
    // at exported, or no entry, must be passed over in silence.
    if (*c.settledMessage) {
        ASSERT_EQ(op.boxes().size(), 1);
        EXPECT_EQ(op.boxes()[0].title, "Export Journal");
        EXPECT_TRUE(op.boxes()[0].text.contains(QString::fromLatin1(c.settledMessage)))
            << op.boxes()[0].text.toStdString();
    } else {
        EXPECT_TRUE(op.boxes().isEmpty());
    }

    // Whatever the journal lists as exported can be undone exactly.
    if (states().contains("exported")) {
        // This also covers the undo cases whose first undo failed: a second undo must still bring
        // Kelvora back to the snapshot taken before the first export.
        op = ScriptedOperator();
        op.answerYes();
        undoLastExport(*ctx);
        EXPECT_EQ(kelvoraContents(), before);
    }
}

// A crash is imitated by refusing the journal write that would follow Kelvora's step. In
// export_crash_before_kelvora_commit the commit fails and removing the entry is refused, so
// pending stays behind; without the second fault, as in export_commit_fails, the entry is taken
// out. An undo likewise moves from exported to undoing, then to undone if it landed or back to
// exported if it did not.
INSTANTIATE_TEST_SUITE_P(
    Steps, JournalStepFaultTest,
    ::testing::Values(
        StepFault{"export_refused_row", false, nullptr, false, "before insert", false, "", "", ""},
        StepFault{"export_journal_refused", false, pendingRefused, false, nullptr, false, "", "",
                  ""},
        StepFault{"export_commit_fails", false, nullptr, true, nullptr, false, "", "", ""},
        StepFault{"export_crash_before_kelvora_commit", false, removalRefused, true, nullptr, false,
                  "pending", "",
                  "does not hold what it would have written, so it did not take place"},
        StepFault{"export_crash_after_kelvora_commit", false, exportedRefused, false, nullptr, true,
                  "pending", "exported",
                  "holds what it wrote, so the export journal now lists it as exported"},
        StepFault{"undo_refused_row", true, nullptr, false, "before delete", false, "exported",
                  "exported", ""},
        StepFault{"undo_commit_fails", true, nullptr, true, nullptr, false, "exported", "exported",
                  ""},
        StepFault{"undo_crash_before_kelvora_commit", true, exportedRefused, true, nullptr, false,
                  "undoing", "exported", "still holds what the export wrote"},
        StepFault{
            "undo_crash_after_kelvora_commit", true, undoneRefused, false, nullptr, true, "undoing",
            "undone",
            "no longer holds what the export wrote, so the export journal now lists it as undone"}),
    [](const auto& info) { return std::string(info.param.name); });

struct UnsettledCase {
    const char* name;
    bool moved; // Kelvora's file was moved away; otherwise another program holds it
    // Either "items" or "undo"; the test runs the customer export for any other value.
    const char* command;
    const char* named; // what the failure says stands in the way
    const char* toDo;  // and what the operator can do
};

void PrintTo(const UnsettledCase& c, std::ostream* os)
{
    *os << c.name;
}

// The leading space matters: the start-up test joins this directly to the export's moment and
// compares the start of the message.
const char* const unreadable = " reached Kelvora is not recorded, and Kelvora's file ";
const char* const inUse = "is in use: an export or undo into it may still be under way";
// The line break is part of the expected text, so a change to how the message is wrapped shows up
// here.
const char* const byHand =
    "then record what you found by running, in this workspace,\r\n  halvane-run --workspace";
const char* const waitForIt = "try again once the export under way has finished";

class UnsettledEntryTest : public JournalFixture,
                           public ::testing::WithParamInterface<UnsettledCase> {
protected:
    void SetUp() override
    {
        // The skip returns before the base fixture is set up, and the test body does not run.
        if (kelvoraOnServer())
            GTEST_SKIP() << "Kelvora's file moved away or held by another program.";
        JournalFixture::SetUp();
    }
};

// An entry that cannot be settled fails every command that would write to
// Kelvora, before it asks or writes anything, until it is settled.
TEST_P(UnsettledEntryTest, FailsTheCommandSayingWhatToDo)
{
    const UnsettledCase& c = GetParam();
    stageSale("L-1", "1001", 500, 2);
    stageCustomer("Smith & Sons");
    // Kelvora's commit goes through and the update to exported is refused, which leaves a pending
    // entry for an export that did land.
    exec(refusing(exportedRefused));
    op.answerYes();
    EXPECT_THROW(exportItems(*ctx), Failure);
    exec("drop trigger refused");
    const QList<QStringList> before = kelvoraContents();
    const QString kelvoraFile = path("kelvora/torvex.mdb");
    std::unique_ptr<HeldLock> held;
    if (c.moved) {
        // The fixture's own connection is closed before the rename so that it does not keep hold
        // of the file being moved. The snapshot above needs that connection and so comes first.
        kelvora.reset();
        QFile::rename(kelvoraFile, path("kelvora/moved.mdb"));
    } else {
        // An exclusive lock keeps the file from being read as well, so the check cannot find out
        // whether the export landed.
        held = std::make_unique<HeldLock>(kelvoraFile, HeldLock::Exclusive);
    }

    op = ScriptedOperator();
    const QString command = QString::fromLatin1(c.command);
    // The exception is caught by hand because its text is examined. ADD_FAILURE does not leave the
    // test, so the file is still put back below if the command wrongly succeeds.
    try {
        if (command == "items")
            exportItems(*ctx);
        else if (command == "undo")
            undoLastExport(*ctx);
        else
            exportCustomers(*ctx);
        ADD_FAILURE() << "the command did not fail";
    } catch (const Failure& failure) {
        const QString text = failure.description();
        EXPECT_TRUE(text.startsWith("Whether the export of items of " + momentOf(1)))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.named))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.toDo))) << text.toStdString();
    }
    EXPECT_FALSE(op.answersLeft());
    EXPECT_TRUE(op.boxes().isEmpty());
    // One entry, still pending: the failed command neither settled it nor added one of its own.
    EXPECT_EQ(states(), QStringList{"pending"});

    // The lock is released, or the file renamed back, before Kelvora is opened and read again at
    // its usual path.
    held.reset();
    if (c.moved) {
        QFile::rename(path("kelvora/moved.mdb"), kelvoraFile);
        kelvora = std::make_unique<Database>(kelvoraFile);
    }
    EXPECT_EQ(kelvoraContents(), before);
    op = ScriptedOperator();
    // With the file readable again the same entry settles as exported, since its rows had been in
    // Kelvora all along.
    EXPECT_NO_THROW(requireSettledExports(*staging, op));
    EXPECT_EQ(states(), QStringList{"exported"});
}

INSTANTIATE_TEST_SUITE_P(
    Commands, UnsettledEntryTest,
    ::testing::Values(UnsettledCase{"export_items_file_moved", true, "items", unreadable, byHand},
                      UnsettledCase{"undo_file_moved", true, "undo", unreadable, byHand},
                      UnsettledCase{"export_customers_file_moved", true, "customers", unreadable,
                                    byHand},
                      UnsettledCase{"export_items_file_held", false, "items", inUse, waitForIt},
                      UnsettledCase{"undo_file_held", false, "undo", inUse, waitForIt}),
    [](const auto& info) { return std::string(info.param.name); });

// At start-up the same entry is only told about: the window still starts.
TEST_F(UnsettledEntryTest, AtStartUpAnUnreadableKelvoraIsToldAndTheEntryLeftForLater)
{
    // This runs once and without a parameter, sharing just the fixture's set-up, so GetParam()
    // must not be called here.
    stageSale("L-1", "1001", 500, 2);
    exec(refusing(exportedRefused));
    op.answerYes();
    EXPECT_THROW(exportItems(*ctx), Failure);
    exec("drop trigger refused");
    kelvora.reset();
    QFile::rename(path("kelvora/torvex.mdb"), path("kelvora/moved.mdb"));

    op = ScriptedOperator();
    // Where the commands throw, the check at start-up returns false and shows an informing box,
    // and the entry keeps its state.
    EXPECT_FALSE(settleUnfinishedExports(*staging, op));
    ASSERT_EQ(op.boxes().size(), 1);
    EXPECT_EQ(op.boxes()[0].kind, Box::Inform);
    EXPECT_EQ(op.boxes()[0].title, "Export Journal");
    EXPECT_TRUE(
        op.boxes()[0].text.startsWith("Whether the export of items of " + momentOf(1) + unreadable))
        << op.boxes()[0].text.toStdString();
    EXPECT_EQ(states(), QStringList{"pending"});

    QFile::rename(path("kelvora/moved.mdb"), path("kelvora/torvex.mdb"));
    op = ScriptedOperator();
    // The fixture's connection is still closed here; the check is given the staging database and
    // reaches Kelvora's file by itself.
    EXPECT_TRUE(settleUnfinishedExports(*staging, op));
    EXPECT_EQ(states(), QStringList{"exported"});
}

struct TakenOutCase {
    const char* name;
    bool customers;  // the export that did not land exports customers, else items
    bool leftBehind; // it stopped before taking its entry out; the next start does
};

void PrintTo(const TakenOutCase& c, std::ostream* os)
{
    *os << c.name;
}

class TakenOutEntryTest : public JournalFixture,
                          public ::testing::WithParamInterface<TakenOutCase> {
protected:
    void SetUp() override
    {
        if (kelvoraOnServer())
            GTEST_SKIP() << "Another program's lock on Kelvora's file refuses the commit.";
        JournalFixture::SetUp();
    }
};

// An entry of an export that did not land goes with every row it listed, so
// that the next export's entry lists only what that export wrote.
TEST_P(TakenOutEntryTest, LeavesNoRowInAnyJournalTable)
{
    const TakenOutCase& c = GetParam();
    // Makes the item export list on-hand changes too, so that Export_Journal_OnHand has rows that
    // could be left behind.
    session.settings.DEDUCT_SALES = true;
    stageSale("L-1", "1001", 500, 2);
    stageCustomer("Smith & Sons");
    // The failed command tries to take its entry out itself; refusing the delete leaves that to
    // the check below.
    if (c.leftBehind)
        exec(refusing(removalRefused));
    {
        // The inner scope ends the lock before the check reads Kelvora and before the second
        // export has to commit.
        const HeldLock lock(path("kelvora/torvex.mdb"), HeldLock::Shared);
        op = ScriptedOperator();
        op.answerYes();
        // The customer export takes a starting number after the yes.
        if (c.customers)
            op.answerStartingNumber(QStringLiteral("1000"));
        EXPECT_THROW(c.customers ? exportCustomers(*ctx) : exportItems(*ctx), Failure);
    }
    if (c.leftBehind) {
        exec("drop trigger refused");
        EXPECT_EQ(states(), QStringList{"pending"});
        op = ScriptedOperator();
        EXPECT_TRUE(settleUnfinishedExports(*staging, op));
    }
    // The detail tables are counted as well as the entry's own, because removing the entry alone
    // would leave its rows there.
    for (const char* table : {"Export_Journal", "Export_Journal_Tracking", "Export_Journal_OnHand",
                              "Export_Journal_Customers", "Export_Journal_History"})
        EXPECT_EQ(count(QLatin1String(table)), 0) << table;

    op = ScriptedOperator();
    op.answerYes();
    op.answerNo();
    exportItems(*ctx);
    // The queries that follow do not filter by entry, so a row left from the failed export would
    // appear as an extra one. The sale of 2 takes item 500 from 10 on hand to 8.
    EXPECT_EQ(states(), QStringList{"exported"});
    EXPECT_EQ(rows("select TxnLineID, Quantity_Shipped from Export_Journal_Tracking"),
              (QList<QStringList>{{"L-1", "2"}}));
    EXPECT_EQ(rows("select Item_Number, OnHand_Before, OnHand_After from Export_Journal_OnHand"),
              (QList<QStringList>{{"500", "10", "8"}}));
    EXPECT_EQ(count("Export_Journal_Customers"), 0);
    EXPECT_EQ(count("Export_Journal_History"), 0);
}

INSTANTIATE_TEST_SUITE_P(Exports, TakenOutEntryTest,
                         ::testing::Values(TakenOutCase{"items_commit_refused", false, false},
                                           TakenOutCase{"customers_commit_refused", true, false},
                                           TakenOutCase{"items_settled_as_not_sent", false, true},
                                           TakenOutCase{"customers_settled_as_not_sent", true,
                                                        true}),
                         [](const auto& info) { return std::string(info.param.name); });

class PendingEntryTest : public JournalFixture {};

// Kelvora's own sales change on-hand quantities after an export: the lines the
// export wrote, still there, tell that it landed.
TEST_F(PendingEntryTest, ItsLinesInKelvoraSettleItAsExportedThoughAnOnHandChanged)
{
    session.settings.DEDUCT_SALES = true;
    stageSale("L-1", "1001", 500, 2);
    stageSale("L-2", "1002", 501, 1);
    exec(refusing(exportedRefused));
    op.answerYes();
    EXPECT_THROW(exportItems(*ctx), Failure);
    exec("drop trigger refused");
    ASSERT_EQ(states(), QStringList{"pending"});
    // The export took item 500 from 10 to 8, so 5 matches neither the quantity before nor the one
    // after. The tracking lines for L-1 and L-2 are untouched and must decide the outcome.
    kelvora->execute("update inventory set inventory_onhand = 5 where item_number = 500");

    op = ScriptedOperator();
    EXPECT_TRUE(settleUnfinishedExports(*staging, op));
    EXPECT_EQ(states(), QStringList{"exported"});
    ASSERT_EQ(op.boxes().size(), 1);
    EXPECT_TRUE(op.boxes()[0].text.contains(
        "holds what it wrote, so the export journal now lists it as exported"))
        << op.boxes()[0].text.toStdString();
}

/*
 * Checks how entries the export journal could not settle by itself are settled by an operator's
 * finding, and how an undo treats an entry in a state Halvane does not write. The tests put
 * entries straight into the staging file's journal through journal(), arrange whether Kelvora's
 * file is missing, readable or locked, run the step, and compare the entries' states and the
 * message shown. Order counts throughout: entries go in oldest first, a minute apart from 09:12,
 * and that minute is how a message tells which entry was meant.
 */
#include "HeldLock.h"
#include "JournalFixture.h"
#include "core/Errors.h"
#include "data/ExportJournal.h"
#include "export/UndoLastExport.h"
#include "export/UnfinishedExports.h"

#include <QDir>
#include <functional>
#include <memory>

using namespace halvane;
using namespace halvane::testing;

namespace {

enum class KelvoraFile {
    Moved,    // the entry names a file that is no longer there
    Readable, // the file is there and holds what the export wrote
    Held,     // another program holds the file
};

// One row of the table below: the journal and Kelvora's file before the step, the operator's
// finding, and what must result. States are separated by single spaces, and FILE in message stands
// for the native path of the file the entry names.
struct ByHandCase {
    const char* name;
    const char* states; // of the entries before, oldest first
    FoundInKelvora found;
    KelvoraFile file;
    const char* settled; // the states after, "" for no entry; "fails" when the step fails
    const char* message; // the step's last message
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ByHandCase; without it a failing case would be printed as raw bytes.
void PrintTo(const ByHandCase& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace

// Serves both TEST_P and TEST_F tests. journal() therefore takes what it needs as arguments and
// does not call GetParam(), which is valid only in a parameterized test.
class SettleByHandTest : public JournalFixture, public ::testing::WithParamInterface<ByHandCase> {
protected:
    // An entry of an export of one line into Kelvora's file, or into the
    // moved one's place, left in state.
    void journal(const QString& state, bool moved, int minute)
    {
        JournalEntry entry;
        entry.exportedAt = QDateTime(QDate(2026, 12, 15), QTime(9, minute));
        entry.kelvoraFile = moved ? path("kelvora/moved/torvex.mdb") : kelvora->location();
        // The same item, customer, date, invoice number and quantity as the row the Readable cases
        // insert into item_tracking; change the two together, or Kelvora would no longer hold what
        // this entry says was written.
        entry.tracking << JournalTrackingRow{1, "TXN-1", "L-1", 500, 7, "2026-12-15", 1001, 2};
        ExportJournal journal(staging->database());
        const qint64 id = journal.addPending(entry);
        // A new entry starts as pending, so that state needs no further step. setState() takes an
        // ExportState, so a text such as "sent" has to be written by SQL.
        if (state == "undoing" || state == "exported")
            journal.setState(id, state == "undoing" ? ExportState::Undoing : ExportState::Exported);
        else if (state != "pending") // one Halvane does not write
            exec("update Export_Journal set State = ? where id = ?", {state, id});
    }
};

TEST_P(SettleByHandTest, RecordsTheOperatorsFindingOnlyWhereKelvoraCannotTell)
{
    const ByHandCase& c = GetParam();
    if (c.file == KelvoraFile::Held && kelvoraOnServer())
        GTEST_SKIP() << "Another program's lock on Kelvora's file.";
    const QStringList before = QString::fromLatin1(c.states).split(' ', Qt::SkipEmptyParts);
    // With "exported pending pending" the entries get 09:12, 09:13 and 09:14; the expected message
    // names 09:13, the oldest one still unsettled.
    for (qsizetype i = 0; i < before.size(); ++i)
        journal(before[i], c.file == KelvoraFile::Moved, 12 + int(i));
    if (c.file == KelvoraFile::Readable)
        kelvora->execute(
            "insert into item_tracking (item_number, c_number, invoice_date, invoice_number, "
            "quantity_shipped) values (500, 7, '2026-12-15', 1001, 2)");
    // Declared outside the if so that the lock lasts until the test returns, through the step and
    // the checks after it.
    std::unique_ptr<HeldLock> held;
    if (c.file == KelvoraFile::Held)
        held = std::make_unique<HeldLock>(path("kelvora/torvex.mdb"), HeldLock::Exclusive);

    const QString settled = QString::fromLatin1(c.settled);
    const QString file = QDir::toNativeSeparators(
        c.file == KelvoraFile::Moved ? path("kelvora/moved/torvex.mdb") : kelvora->location());
    // Replacement is case-sensitive, so the word "file" in the messages stays; a message without
    // FILE is left as it is.
    const QString message = QString::fromLatin1(c.message).replace("FILE", file);
    if (settled == "fails") {
        try {
            settleExportByHand(*staging, op, c.found);
            ADD_FAILURE() << "the step did not fail";
        } catch (const Failure& failure) {
            // Only the ending is compared, which leaves the failure free to say first why Kelvora
            // could not be read.
            EXPECT_TRUE(failure.description().endsWith(message))
                << failure.description().toStdString();
        }
        EXPECT_EQ(states(), before);
        return;
    }
    settleExportByHand(*staging, op, c.found);
    // Skipping empty parts turns "" into an empty list, which matches a journal without entries; a
    // plain split would give one empty state.
    EXPECT_EQ(states(), settled.split(' ', Qt::SkipEmptyParts));
    ASSERT_FALSE(op.boxes().isEmpty());
    EXPECT_EQ(op.boxes().last(), (Box{Box::Inform, message, "Export Journal"}));
}

// The two findings are not mirror images: NotSent removes a pending entry, but turns an undoing
// one back to exported and a "sent" one to undone. In the Readable cases the finding is NotSent
// although the row is there, so ending as exported shows that Kelvora's contents win over the
// operator's word. The names become test names and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Findings, SettleByHandTest,
    ::testing::Values(
        ByHandCase{"export_went", "pending", FoundInKelvora::Went, KelvoraFile::Moved, "exported",
                   "As you found, the export of items of 12/15/2026 at 09:12 reached Kelvora's "
                   "file FILE; the "
                   "export journal now lists it as exported."},
        ByHandCase{"export_not_sent", "pending", FoundInKelvora::NotSent, KelvoraFile::Moved, "",
                   "As you found, the export of items of 12/15/2026 at 09:12 did not reach "
                   "Kelvora's file FILE; "
                   "the export journal no longer lists it. Export again if it is still wanted."},
        ByHandCase{"undo_went", "undoing", FoundInKelvora::Went, KelvoraFile::Moved, "undone",
                   "As you found, the undo of the export of items of 12/15/2026 at 09:12 reached "
                   "Kelvora's file "
                   "FILE; the export journal now lists it as undone."},
        ByHandCase{"undo_not_sent", "undoing", FoundInKelvora::NotSent, KelvoraFile::Moved,
                   "exported",
                   "As you found, the undo of the export of items of 12/15/2026 at 09:12 did not "
                   "reach Kelvora's "
                   "file FILE; the export journal lists the export as exported again."},
        ByHandCase{"oldest_first", "exported pending pending", FoundInKelvora::Went,
                   KelvoraFile::Moved, "exported exported pending",
                   "As you found, the export of items of 12/15/2026 at 09:13 reached Kelvora's "
                   "file FILE; the "
                   "export journal now lists it as exported."},
        ByHandCase{"unknown_state_went", "sent", FoundInKelvora::Went, KelvoraFile::Moved,
                   "exported",
                   "As you found, the export of items of 12/15/2026 at 09:12 reached Kelvora's "
                   "file FILE; the export journal now lists it as exported."},
        ByHandCase{"unknown_state_not_sent", "sent", FoundInKelvora::NotSent, KelvoraFile::Moved,
                   "undone",
                   "As you found, Kelvora's file FILE does not hold what the export of items of "
                   "12/15/2026 at 09:12 wrote; the export journal now lists it as undone."},
        ByHandCase{"unknown_state_kelvora_tells", "sent", FoundInKelvora::NotSent,
                   KelvoraFile::Readable, "exported",
                   "Halvane could look at Kelvora and settled the export journal by what it "
                   "holds; your finding was not needed."},
        ByHandCase{"kelvora_tells", "pending", FoundInKelvora::NotSent, KelvoraFile::Readable,
                   "exported",
                   "Halvane could look at Kelvora and settled the export journal by what it "
                   "holds; your "
                   "finding was not needed."},
        ByHandCase{"nothing_to_settle", "exported", FoundInKelvora::NotSent, KelvoraFile::Readable,
                   "exported",
                   "Every export and undo in the export journal is settled; nothing was changed."},
        ByHandCase{
            "kelvora_held", "pending", FoundInKelvora::NotSent, KelvoraFile::Held, "fails",
            "While Kelvora is in use, your finding is not recorded: try again once it is free."}),
    [](const auto& info) { return std::string(info.param.name); });

// A journal update that finds no entry to change fails instead of passing
// silently: the journal would otherwise stop listing what Kelvora holds.
TEST_F(SettleByHandTest, AJournalUpdateOfAnEntryThatIsGoneFails)
{
    // The journal's single entry must not be number 2, the id both updates ask for.
    journal("pending", false, 12);
    const QList<std::pair<const char*, std::function<void()>>> updates{
        {"set state",
         [&] { ExportJournal(staging->database()).setState(2, ExportState::Exported); }},
        {"remove", [&] { ExportJournal(staging->database()).remove(2); }},
    };
    for (const auto& [name, update] : updates) {
        try {
            update();
            ADD_FAILURE() << name << " passed";
        } catch (const JournalEntryGone& gone) {
            EXPECT_EQ(gone.description(),
                      "The export journal in the staging file no longer holds entry 2: "
                      "another Halvane settled or removed it meanwhile.");
        }
    }
    // The failed updates must also leave the other entry and its tracking row alone.
    EXPECT_EQ(states(), QStringList{"pending"});
    EXPECT_EQ(count("Export_Journal_Tracking"), 1);
}

struct UnknownStateCase {
    const char* name;
    const char* states; // of the entries, oldest first
    bool refused;       // otherwise the undo asks about the last export
};

// Adds nothing but a suite name of its own; journal() is inherited.
class UnknownStateTest : public SettleByHandTest {};

// An entry whose state Halvane does not write may be the last export: while
// one is newer than the export an undo would take out, the undo is refused,
// naming it and how to settle it; settle-export then settles it by what
// Kelvora holds. Start-up leaves it as it is.
TEST_F(UnknownStateTest, UndoIsRefusedUntilTheEntryIsSettled)
{
    const UnknownStateCase cases[] = {
        {"only entry", "sent", true},
        {"newer than the last export", "exported sent", true},
        {"older than the last export", "sent exported", false},
    };
    for (const UnknownStateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the previous case's entries have to go first.
        exec("delete from Export_Journal_Tracking");
        exec("delete from Export_Journal");
        const QStringList states = QString::fromLatin1(c.states).split(' ');
        for (qsizetype i = 0; i < states.size(); ++i)
            journal(states[i], false, 12 + int(i));
        // Read back, not assumed, as the id depends on the entry's place and on earlier cases.
        // Without such a row this yields 0 and the message check below fails.
        const qint64 unknown = rows("select id from Export_Journal where State = 'sent'")
                                   .value(0)
                                   .value(0)
                                   .toLongLong();

        // Drops boxes and answers left by the previous case, which the check for no boxes at the
        // end relies on.
        op = ScriptedOperator();
        // Start-up reports success even though the "sent" entry remains, unlike when an export
        // under way holds Kelvora.
        EXPECT_TRUE(settleUnfinishedExports(*staging, op));
        EXPECT_EQ(this->states(), states);
        if (!c.refused) {
            // Answering No ends the undo at its question; that the question was reached is what
            // this case checks.
            op.answerNo();
            undoLastExport(*ctx);
            EXPECT_EQ(op.boxes().last().kind, Box::QuestionNoByDefault);
            continue;
        }
        try {
            undoLastExport(*ctx);
            ADD_FAILURE() << "the undo was not refused";
        } catch (const Failure& failure) {
            // The minute follows the entry's place: "exported sent" has "sent" at index 1, so 12 +
            // 1 gives 09:13, while "sent" alone gives 09:12.
            EXPECT_TRUE(failure.description().startsWith(
                QStringLiteral("Entry %1 of the export journal, the export of items of "
                               "12/15/2026 at 09:%2, has the state \"sent\", which Halvane does "
                               "not write, so whether Kelvora holds what it wrote is not known")
                    .arg(unknown)
                    .arg(12 + states.indexOf("sent"))))
                << failure.description().toStdString();
            EXPECT_TRUE(failure.description().contains("settle-export not-sent"))
                << failure.description().toStdString();
        }
        // The refusal arrives as a Failure and not as a box, and start-up before it showed nothing
        // either.
        EXPECT_TRUE(op.boxes().isEmpty());
        EXPECT_EQ(this->states(), states);
    }
}

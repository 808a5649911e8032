#include "AppWorkspace.h"
#include "InterruptingOperator.h"
#include "StagingFixture.h"

#include "core/CommandContext.h"
#include "core/Errors.h"
#include "data/Database.h"
#include "data/ExportJournal.h"
#include "data/StagingStore.h"
#include "workspace/SchemaWriter.h"

#include <QAccessible>
#include <QAction>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSysInfo>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <utility>

using namespace halvane;
using namespace halvane::testing;

namespace {

// What Export Items says in a workspace with nothing validated and no inventory staged.
const QString nothingToExport =
    QStringLiteral("No items were found to export.  Be sure to 'Validate Items' before "
                   "exporting.\r\n\r\nThere is no inventory "
                   "to process either: no QuickBooks inventory is staged; use Tasks > Get "
                   "Inventory On Hand, then Validate items, "
                   "before exporting.");

// One line per entry: indentation for the depth, then name, caption and shortcut.
void describeMenu(const QList<QAction*>& entries, int depth, QStringList& lines)
{
    for (const QAction* entry : entries) {
        QString line = QString(depth * 2, QLatin1Char(' ')) + entry->objectName() +
                       QLatin1Char(' ') + entry->text();
        if (!entry->shortcut().isEmpty())
            line += QStringLiteral(" [") + entry->shortcut().toString() + QLatin1Char(']');
        lines << line;
        if (entry->menu())
            describeMenu(entry->menu()->actions(), depth + 1, lines);
    }
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(ws.start(), std::nullopt); }
    AppWorkspace ws;
};

TEST_F(MainWindowTest, MenuTreeHasTheDocumentedEntriesInOrder)
{
    QStringList lines;
    describeMenu(ws.child<QMenuBar>(QStringLiteral("menubar"))->actions(), 0, lines);
    EXPECT_EQ(lines, (QStringList{
                         QStringLiteral("mnuOptions Tasks"),
                         QStringLiteral("  mnuClear Clear previous entries"),
                         QStringLiteral("  mnuInventory Get Inventory On Hand"),
                         QStringLiteral("  mnuValidate Validate items [F3]"),
                         QStringLiteral("  mnuPrint Print Import Edit List"),
                         QStringLiteral("    mnuAll All Items (Detail)"),
                         QStringLiteral("    mnuItemsFound Items Found"),
                         QStringLiteral("    mnuItems Items Not Found"),
                         QStringLiteral("    mnuAllC All Customers (Detail)"),
                         QStringLiteral("    mnuCust Customers Not Found"),
                         QStringLiteral("    mnuIFound Inventory Found"),
                         QStringLiteral("    mnuINot Inventory Not Found"),
                         QStringLiteral("  mnuExport Export Items to Kelvora [F6]"),
                         QStringLiteral("  mnuSettings Settings"),
                         QStringLiteral("  mnuExit E&xit"),
                         QStringLiteral("mnuUtil Utilities"),
                         QStringLiteral("  mnuxcust Export Customers"),
                         QStringLiteral("    mnuImportCust Retrieve Customers"),
                         QStringLiteral("    mnuViewCust View Customers"),
                         QStringLiteral("    mnuExportC Export Customers to Kelvora"),
                         QStringLiteral("  mnuMatch Match Unmatched…"),
                         QStringLiteral("  mnuUndoExport Undo Last Export"),
                         QStringLiteral("  mnuHistory Export History"),
                         QStringLiteral("  mnuCheckChanges Check QuickBooks Changes…"),
                         QStringLiteral("  mnuActivity Activity Log"),
                         QStringLiteral("mnuHelp Help"),
                         QStringLiteral("  mnuHelpGuide Operator Guide [F1]"),
                     }));
    EXPECT_EQ(QKeySequence::mnemonic(ws.entry(QStringLiteral("mnuExit"))->text()),
              QKeySequence(Qt::ALT | Qt::Key_X));
}

TEST_F(MainWindowTest, StartUpShowsTheDocumentedWindow)
{
    qbQuery& window = *ws.window;
    EXPECT_EQ(window.objectName(), QStringLiteral("qbQuery"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Halvane") + QString(59, QLatin1Char(' ')) +
                                        QStringLiteral("Version 3.10"));
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint));

    const std::pair<const char*, const char*> captions[] = {
        {"Label4", "This program module imports data to a temporary database which can then be "
                   "validated and exported to the Kelvora application for Orlat file processing."},
        {"Label3", ""},
        {"Label1", "From:"},
        {"Label2", "To:"},
        {"Label10", "1. Open the Quickbooks program and company file"},
        {"Label5",
         "2. Import data from Quickbooks for a range of dates (Get Inventory if desired)"},
        {"Label6", "3. Validate items / customers [ F3 ]"},
        {"Label7", "4. Review edit list for items / customers not found"},
        {"Label8", "5. Export data to Kelvora application [F6]"},
        {"Label9", "Note: Line items will only be exported if the customer and item were both "
                   "found in the Kelvora file.  Quickbooks 'Customer Name' and 'Item Description' "
                   "must match information entered in Kelvora application."},
    };
    for (const auto& [name, caption] : captions)
        EXPECT_EQ(ws.child<QLabel>(QLatin1String(name))->text(), QString::fromUtf8(caption))
            << name;
    EXPECT_EQ(ws.child<QGroupBox>(QStringLiteral("Frame1"))->title(),
              QStringLiteral("Import for Date Range"));
    EXPECT_EQ(ws.child<QGroupBox>(QStringLiteral("Frame2"))->title(), QString());
    EXPECT_EQ(ws.child<QPushButton>(QStringLiteral("Command1"))->text(),
              QStringLiteral("Import Data"));
    EXPECT_EQ(ws.child<QPushButton>(QStringLiteral("Command2"))->text(), QStringLiteral("Exit"));

    auto* text3 = ws.child<QPlainTextEdit>(QStringLiteral("Text3"));
    EXPECT_TRUE(text3->isHidden());
    EXPECT_TRUE(text3->toPlainText().isEmpty());
}

TEST_F(MainWindowTest, DateFieldsShowTodayRightAlignedAndTakeTenCharacters)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"));
    for (const char* name : {"Text1", "Text2"}) {
        auto* field = ws.child<QLineEdit>(QLatin1String(name));
        if (field->text() != today) { // the start-up may have run on the day before
            EXPECT_EQ(field->text(),
                      QDate::currentDate().addDays(-1).toString(QStringLiteral("MM/dd/yyyy")));
        }
        EXPECT_TRUE(field->alignment().testFlag(Qt::AlignRight)) << name;
        field->clear();
        QTest::keyClicks(field, QStringLiteral("01/31/20050"));
        EXPECT_EQ(field->text(), QStringLiteral("01/31/2005")) << name;
    }
}

TEST(MainWindowEnabling, InventoryEntryFollowsProcessInventoryAndMarkerFileTurnsCustomerExportOff)
{
    enum class Marker { None, File, Folder };
    struct Case {
        bool processInventory;
        Marker marker;
        bool customerExport;
    };
    const Case cases[] = {
        {true, Marker::None, true},
        {false, Marker::File, false},
        {true, Marker::Folder, true}, // only a file counts
    };
    for (const Case& c : cases) {
        Settings settings = AppWorkspace::storedSettings();
        settings.PROCESS_INVENTORY = c.processInventory;
        AppWorkspace ws(settings);
        const QString marker = ws.path(QStringLiteral("cxport_disable.inf"));
        if (c.marker == Marker::File) {
            QFile file(marker);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        } else if (c.marker == Marker::Folder) {
            ASSERT_TRUE(QDir().mkdir(marker));
        }
        ASSERT_EQ(ws.start(), std::nullopt);
        const auto context = ::testing::Message()
                             << "inventory " << c.processInventory << ", marker " << int(c.marker);
        EXPECT_EQ(ws.entry(QStringLiteral("mnuInventory"))->isEnabled(), c.processInventory)
            << context;
        for (const char* name : {"mnuxcust", "mnuImportCust", "mnuViewCust", "mnuExportC"})
            EXPECT_EQ(ws.entry(QLatin1String(name))->isEnabled(), c.customerExport)
                << name << context;
        for (const char* name : {"mnuClear", "mnuValidate", "mnuPrint", "mnuExport", "mnuSettings",
                                 "mnuExit", "mnuMatch"})
            EXPECT_TRUE(ws.entry(QLatin1String(name))->isEnabled()) << name << context;
        // The test is made once: removing the marker later changes nothing.
        QFile::remove(marker);
        EXPECT_EQ(ws.entry(QStringLiteral("mnuxcust"))->isEnabled(), c.customerExport) << context;
    }
}

TEST_F(MainWindowTest, DateFieldsAreToldApartByAScreenReader)
{
    const auto spoken = [this](const char* name) {
        QAccessibleInterface* field =
            QAccessible::queryAccessibleInterface(ws.child<QLineEdit>(QLatin1String(name)));
        return field ? field->text(QAccessible::Name) : QString();
    };
    EXPECT_EQ(spoken("Text1"), QStringLiteral("From date"));
    EXPECT_EQ(spoken("Text2"), QStringLiteral("To date"));
}

TEST_F(MainWindowTest, InvalidDateShowsItsMessageAndPutsTheFocusOnItsField)
{
    struct Case {
        const char* from;
        const char* to;
        const char* message;
        const char* focus;
    };
    const Case cases[] = {
        {"", "", "Invalid starting date.", "Text1"},
        {"01/01/2005", "02/30/2005", "Invalid ending date.", "Text2"},
    };
    for (const Case& c : cases) {
        ScriptedOperator op;
        ws.window->setOperator(op);
        ws.child<QPushButton>(QStringLiteral("Command2"))->setFocus();
        ws.child<QLineEdit>(QStringLiteral("Text1"))->setText(QLatin1String(c.from));
        ws.child<QLineEdit>(QStringLiteral("Text2"))->setText(QLatin1String(c.to));
        ws.child<QPushButton>(QStringLiteral("Command1"))->click();
        EXPECT_EQ(op.boxes(), (QList<Box>{{Box::Inform, QLatin1String(c.message),
                                           QStringLiteral("Invalid Date")}}));
        EXPECT_EQ(ws.window->focusWidget(), ws.child<QLineEdit>(QLatin1String(c.focus)))
            << c.message;
    }
    EXPECT_FALSE(ws.window->session().fromDate.isValid());
}

TEST_F(MainWindowTest, ImportDataWithTodaysDatesRunsToTheCompletionMessage)
{
    // No request processor: both queries report QuickBooks unreachable and the command goes on.
    ws.child<QPushButton>(QStringLiteral("Command1"))->click();
    const QList<Box>& boxes = ws.op.boxes();
    ASSERT_EQ(boxes.size(), 3);
    for (const Box& error : boxes.mid(0, 2)) {
        EXPECT_EQ(error.title, QStringLiteral("Error"));
        EXPECT_EQ(error.icon, MessageIcon::Exclamation);
    }
    EXPECT_EQ(boxes.last(),
              (Box{Box::Inform, QStringLiteral("Processing complete. 0 lines processed."),
                   QStringLiteral("Get Items")}));
    const Session& session = ws.window->session();
    EXPECT_EQ(session.fromDate.toString(QStringLiteral("MM/dd/yyyy")),
              ws.child<QLineEdit>(QStringLiteral("Text1"))->text());
    EXPECT_EQ(session.toDate, session.fromDate);
}

TEST_F(MainWindowTest, ClearPreviousEntriesAsksAndClearsOnYes)
{
    ws.exec(QStringLiteral("insert into Brimwell (C_Name) values ('old')"));
    ws.op.answerNo();
    ws.entry(QStringLiteral("mnuClear"))->trigger();
    ws.op.answerYes();
    ws.entry(QStringLiteral("mnuClear"))->trigger();
    // The staged line never went to Kelvora, so No is the default.
    const QString question = QStringLiteral(
        "OK to clear previous entries ?\r\n\r\n0 of the 1 line staged went to Kelvora; 1 did not "
        "(1 without either number). Clearing discards them too; No keeps every staged line.");
    EXPECT_EQ(ws.op.boxes(),
              (QList<Box>{{Box::QuestionNoByDefault, question, QStringLiteral("Clear")},
                          {Box::QuestionNoByDefault, question, QStringLiteral("Clear")},
                          {Box::Inform, QStringLiteral("Entries have been cleared"),
                           QStringLiteral("Clear")}}));
    Database database(ws.path(QStringLiteral("brimwell.mdb")));
    EXPECT_FALSE(database.prepare(QStringLiteral("select * from Brimwell")).run().next());
}

TEST_F(MainWindowTest, ExitButtonMenuAndEscapeCloseTheWindow)
{
    const std::function<void(AppWorkspace&)> ways[] = {
        [](AppWorkspace& w) { w.child<QPushButton>(QStringLiteral("Command2"))->click(); },
        [](AppWorkspace& w) { w.entry(QStringLiteral("mnuExit"))->trigger(); },
        [](AppWorkspace& w) {
            QTest::keyClick(w.child<QLineEdit>(QStringLiteral("Text1")), Qt::Key_Escape);
        },
    };
    for (const auto& exit : ways) {
        ws.window->show();
        ASSERT_TRUE(ws.window->isVisible());
        exit(ws);
        EXPECT_FALSE(ws.window->isVisible());
    }
    EXPECT_TRUE(ws.op.boxes().isEmpty());
}

// While a command's question is open, nothing reached another way starts
// inside it, and a close is done once the command has finished.
TEST_F(MainWindowTest, WhileACommandAsksNoOtherCommandStartsAndACloseWaitsForIt)
{
    ws.exec(QStringLiteral("insert into Brimwell (C_Name) values ('old')"));
    InterruptingOperator op;
    ws.window->setOperator(op);
    QStringList enabledWhileAsking;
    bool closedWhileAsking = true;
    bool asked = false;
    op.whileAsking = [&](const QString&) {
        if (std::exchange(asked, true))
            return; // a command that did start asks too
        for (const char* name : {"mnuValidate", "mnuExport", "mnuExit", "mnuSettings"})
            if (ws.entry(QLatin1String(name))->isEnabled())
                enabledWhileAsking << QLatin1String(name);
        ws.entry(QStringLiteral("mnuValidate"))->trigger();
        ws.entry(QStringLiteral("mnuExit"))->trigger();
        ws.child<QPushButton>(QStringLiteral("Command1"))->click();
        closedWhileAsking = ws.window->close() || !ws.window->isVisible();
    };
    auto* toDate = ws.child<QLineEdit>(QStringLiteral("Text2"));
    toDate->setFocus();
    op.answerYes();
    ws.entry(QStringLiteral("mnuClear"))->trigger();

    EXPECT_EQ(enabledWhileAsking, QStringList());
    EXPECT_FALSE(closedWhileAsking);
    ASSERT_EQ(op.boxTexts().size(), 2);
    EXPECT_TRUE(op.boxTexts().first().startsWith(QStringLiteral("OK to clear previous entries ?")));
    EXPECT_EQ(op.boxTexts().last(), QStringLiteral("Entries have been cleared"));
    EXPECT_FALSE(ws.window->isVisible()) << "the close asked for during the command was not done";
    EXPECT_EQ(ws.window->focusWidget(), toDate);

    // Shown again, the window and its commands work as before.
    ws.window->show();
    op.whileAsking = nullptr;
    op.answerNo();
    ws.entry(QStringLiteral("mnuValidate"))->trigger();
    EXPECT_EQ(op.boxTexts().last(), QStringLiteral("OK to validate items/customers ?"));
    EXPECT_TRUE(ws.window->isVisible());
}

TEST_F(MainWindowTest, CommandRunnerShowsAnUncaughtFailureAsErrorAndTheWindowStaysOpen)
{
    // The existing-entries probe of Import Data does not catch a database failure.
    ws.exec(QStringLiteral("drop table Brimwell"));
    ws.child<QPushButton>(QStringLiteral("Command1"))->click();
    ASSERT_EQ(ws.op.boxes().size(), 1);
    const Box error = ws.op.boxes().first();
    EXPECT_EQ(error.title, QStringLiteral("Error"));
    EXPECT_EQ(error.icon, MessageIcon::Exclamation);
    EXPECT_TRUE(error.text.contains(QStringLiteral("Brimwell"))) << error.text.toStdString();

    // Every menu command runs through the same runner: Export Customers finds no
    // Kelvora database in the stored data path.
    ws.op.answerYes();
    ws.entry(QStringLiteral("mnuExportC"))->trigger();
    const Box missing = ws.op.boxes().last();
    EXPECT_EQ(missing.title, QStringLiteral("Error"));
    EXPECT_EQ(missing.icon, MessageIcon::Exclamation);
    EXPECT_TRUE(missing.text.contains(QStringLiteral("torvex.mdb was not found")))
        << missing.text.toStdString();
    EXPECT_TRUE(ws.window->isVisible());
}

TEST_F(MainWindowTest, ConnectedCommandGetsTheSessionOfTheWindow)
{
    Session* seen = nullptr;
    ws.window->connectCommand(QStringLiteral("mnuSettings"), [&](CommandContext& ctx) {
        seen = &ctx.session;
        ctx.op.status(QStringLiteral("Working ..."));
    });
    ws.settingsCommand([](QDialog&) {}, QStringLiteral("Command1"));
    EXPECT_EQ(seen, &ws.window->session());
    // The Settings command the entry starts first leaves its counts, which
    // the next command takes off the status line.
    EXPECT_EQ(ws.op.statuses(), (QStringList{"Nothing changed.", "", "Working ..."}));
}

// A command's counts take the status line when it ends, where it left the line
// empty, and stay there until the next command starts.
TEST_F(MainWindowTest, TheStatusLineShowsACommandsCountsUntilTheNextCommandStarts)
{
    auto* entry = new QAction(ws.window.get());
    entry->setObjectName(QStringLiteral("countingEntry"));
    QStringList seenAtStart;
    int runs = 0;
    ws.window->connectCommand(QStringLiteral("countingEntry"), [&](CommandContext& ctx) {
        seenAtStart = ws.op.statuses();
        ctx.op.status(QStringLiteral("Working ..."));
        ctx.op.status(QString());
        if (++runs == 1)
            ctx.outcome.summary = QStringLiteral("3 lines staged.");
    });
    entry->trigger();
    EXPECT_EQ(ws.op.statuses(), (QStringList{"Working ...", "", "3 lines staged."}));
    entry->trigger();
    EXPECT_EQ(seenAtStart, (QStringList{"Working ...", "", "3 lines staged.", ""}));
    EXPECT_EQ(ws.op.statuses().last(), QString()); // no counts: the line stays empty
}

// Validate's counts at their longest (six-figure counts) are read whole in the
// status line of the window as it opens, above its progress bar and inside its frame.
TEST_F(MainWindowTest, TheStatusLineShowsValidatesLongestCountsWhole)
{
    const QString longest = QStringLiteral(
        "999999 lines matched of 999999 staged, 999999 without a Kelvora customer, 999999 "
        "without a Kelvora item; 999999 through remembered matches.");
    const auto* label = ws.child<QLabel>(QStringLiteral("Label3"));
    const QRect room = label->contentsRect();
    const int flags =
        int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine);
    const QRect needed = label->fontMetrics().boundingRect(room, flags, longest);
    EXPECT_LE(needed.width(), room.width()) << needed.width() << " in " << room.width();
    EXPECT_LE(needed.height(), room.height()) << needed.height() << " in " << room.height();

    const auto* frame = ws.child<QGroupBox>(QStringLiteral("Frame2"));
    EXPECT_TRUE(frame->contentsRect().contains(label->geometry()));
    EXPECT_GT(ws.child<QWidget>(QStringLiteral("Progress1"))->y(), label->geometry().bottom());
    EXPECT_GT(ws.child<QGroupBox>(QStringLiteral("Frame1"))->y(), frame->geometry().bottom());
}

// Each command that writes leaves one row in the activity log, named as its
// menu entry, with how it ended; a command that only reads leaves none.
TEST_F(MainWindowTest, CommandsThatWriteAreRecordedInTheActivityLog)
{
    struct Case {
        const char* name;
        qbQuery::WorkspaceUse use;
        std::function<void(CommandContext&)> command;
        QList<QStringList> recorded;
    };
    const QString place = QStringLiteral("window on ") + QSysInfo::machineHostName();
    const Case cases[] = {
        {"completed",
         qbQuery::WorkspaceUse::Writes,
         [](CommandContext& ctx) { ctx.outcome.summary = QStringLiteral("3 lines staged."); },
         {{place, "Count Lines", "3 lines staged.", "completed"}}},
        {"needs attention",
         qbQuery::WorkspaceUse::Writes,
         [](CommandContext& ctx) {
             ctx.op.inform(QStringLiteral("Warning - Item Not Found: 777"),
                           QStringLiteral("Update Inventory"));
             ctx.outcome.needsAttention(QStringLiteral("2 lines of 3 staged not matched"));
         },
         {{place, "Count Lines", "",
           "needs attention: 2 lines of 3 staged not matched; 1 warning was shown"}}},
        {"failed",
         qbQuery::WorkspaceUse::Writes,
         [](CommandContext&) { throw Failure(QStringLiteral("torvex.mdb was not found")); },
         {{place, "Count Lines", "", "failed: torvex.mdb was not found"}}},
        {"only reads", qbQuery::WorkspaceUse::Reads, [](CommandContext&) {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* entry = new QAction(QStringLiteral("&Count Lines\u2026"), ws.window.get());
        entry->setObjectName(QString::fromLatin1(c.name));
        ws.window->connectCommand(entry->objectName(), c.command, c.use);
        ws.exec("delete from Halvane_Activity");
        entry->trigger();
        Database staging(ws.path(QStringLiteral("brimwell.mdb")));
        EXPECT_EQ(rowsOf(staging,
                         QStringLiteral("select Place, Command, Counts, Ending from Activity_Log")),
                  c.recorded);
    }
}

TEST_F(MainWindowTest, FunctionKeysStartValidationAndExport)
{
    ws.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ws.window.get()));
    ws.op.answerNo();
    QTest::keyClick(ws.window.get(), Qt::Key_F3);
    ws.op.answerNo();
    QTest::keyClick(ws.window.get(), Qt::Key_F6);
    EXPECT_EQ(ws.op.boxTexts(),
              (QStringList{QStringLiteral("OK to validate items/customers ?"), nothingToExport}));
}

} // namespace

TEST_F(MainWindowTest, RoutineEntriesStartTheirCommands)
{
    struct Case {
        const char* entry;
        const char* firstBox;
    };
    // Export Customers looks at Kelvora's customers before it asks, and this
    // workspace has no Kelvora.
    const Case cases[] = {
        {"mnuValidate", "OK to validate items/customers ?"},
        {"mnuExport", nullptr},
        {"mnuExportC", "torvex.mdb was not found. Set the Data Path in Tasks > Settings"},
        {"mnuUndoExport", "No export is left to undo."},
    };
    for (const Case& c : cases) {
        ws.op = ScriptedOperator();
        ws.op.answerNo();
        ws.entry(QString::fromLatin1(c.entry))->trigger();
        ASSERT_EQ(ws.op.boxTexts().size(), 1) << c.entry;
        EXPECT_TRUE(ws.op.boxTexts().first().contains(c.firstBox ? QString::fromLatin1(c.firstBox)
                                                                 : nothingToExport))
            << c.entry;
    }
}

TEST_F(MainWindowTest, MatchUnmatchedWithoutKelvorasFileSaysSoAndOpensNothing)
{
    ws.entry(QStringLiteral("mnuMatch"))->trigger();
    ASSERT_EQ(ws.op.boxes().size(), 1);
    EXPECT_EQ(ws.op.boxes()[0].title, QStringLiteral("Error"));
    EXPECT_TRUE(ws.op.boxes()[0].text.endsWith(
        QStringLiteral("torvex.mdb was not found. Set the Data Path in Tasks > Settings to the "
                       "folder that holds Kelvora's torvex.mdb.")))
        << ws.op.boxes()[0].text.toStdString();
    EXPECT_EQ(ws.window->findChild<QDialog*>(QStringLiteral("qbMatch")), nullptr);
}

TEST(MainWindowStartUp, AnExportLeftUnsettledIsSettledByLookingAtKelvora)
{
    AppWorkspace ws;
    const QString kelvoraFile = ws.path(QStringLiteral("torvex.mdb"));
    workspace::createKelvoraDatabase(kelvoraFile);
    Database(kelvoraFile)
        .execute(QStringLiteral(
            "insert into item_tracking (item_number, c_number, invoice_date, "
            "invoice_number, quantity_shipped) values (500, 7, '2026-12-15', 1001, 2)"));
    {
        // What a crash right after Kelvora's commit leaves behind.
        StagingStore staging(ws.path(QStringLiteral("brimwell.mdb")));
        JournalEntry entry;
        entry.exportedAt = QDateTime(QDate(2026, 12, 15), QTime(9, 12, 30));
        entry.kelvoraFile = kelvoraFile;
        entry.tracking << JournalTrackingRow{1, "TXN-1", "L-1", 500, 7, "2026-12-15", 1001, 2};
        ExportJournal(staging.database()).addPending(entry);
    }
    ASSERT_EQ(ws.start(), std::nullopt);
    EXPECT_EQ(
        ws.op.boxes(),
        (QList<Box>{
            {Box::Inform,
             "Halvane stopped during the export of items of 12/15/2026 at 09:12 before it could "
             "record whether the export reached Kelvora. Kelvora's file " +
                 QDir::toNativeSeparators(kelvoraFile) +
                 " holds what it wrote, so the export journal now lists it as exported.",
             "Export Journal"}}));
}

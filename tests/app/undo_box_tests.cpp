#include "AppWorkspace.h"
#include "data/ExportJournal.h"
#include "data/StagingStore.h"

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;

// Undo Last Export's question on an export of 800 customers, as the window
// shows it: small enough for a screen 768 pixels high, with No as the button
// Enter presses.
TEST(UndoBox, ALargeCustomerExportAsksInABoxThatFitsWithNoAsDefault)
{
    AppWorkspace ws;
    {
        StagingStore staging(ws.path(QStringLiteral("brimwell.mdb")));
        JournalEntry entry;
        entry.kind = ExportKind::Customers;
        entry.exportedAt = QDateTime(QDate(2026, 12, 15), QTime(9, 12));
        entry.kelvoraFile = ws.path(QStringLiteral("torvex.mdb"));
        for (qint64 number = 1001; number <= 1800; ++number)
            entry.customers << JournalCustomer{number, number, "Smith & Sons", {}, {}, {}, {}};
        ExportJournal journal(staging.database());
        journal.setState(journal.addPending(entry), ExportState::Exported);
    }
    ASSERT_EQ(ws.startWithMessageBoxes({}), std::nullopt);

    QString text;
    int height = 0;
    bool noIsDefault = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        text = box->text();
        height = box->frameGeometry().height();
        noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
        box->button(QMessageBox::No)->click();
    });
    ws.entry(QStringLiteral("mnuUndoExport"))->trigger();

    EXPECT_TRUE(text.startsWith(QStringLiteral("Undo the export of customers of 12/15/2026")))
        << text.toStdString();
    EXPECT_TRUE(noIsDefault);
    EXPECT_GT(height, 0);
    EXPECT_LE(height, 768) << text.toStdString();
}

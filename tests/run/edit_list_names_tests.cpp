#include "app/qbQuery.h"
#include "commands/CommandTable.h"
#include "reports/EditLists.h"

#include <QAction>
#include <gtest/gtest.h>

using namespace halvane;

// A run names an edit list as the window's menu shows it, and gets the same
// report and selection as that menu entry.
TEST(EditListNames, AreTheWindowsCaptionsForTheSameReports)
{
    qbQuery window;
    for (const EditList& list : editLists()) {
        const QAction* entry = window.findChild<QAction*>(list.menuEntry);
        ASSERT_NE(entry, nullptr) << list.menuEntry.toStdString();
        const auto named = editListNamed(entry->text().toUpper());
        ASSERT_TRUE(named) << entry->text().toStdString();
        EXPECT_EQ(named->reportFile, list.reportFile);
        EXPECT_EQ(named->formula, list.formula);
    }
    const auto customers = editListNamed(QStringLiteral("Customer List"));
    ASSERT_TRUE(customers);
    EXPECT_EQ(customers->reportFile, customerListReport);
    EXPECT_TRUE(customers->formula.isEmpty());
    EXPECT_FALSE(editListNamed(QStringLiteral("Items")));
}

#include "ReportFixture.h"
#include "reports/PreparedReport.h"
#include "reports/ReportPreview.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QtTest/QTest>

using namespace halvane;
using namespace halvane::testing;

namespace {

// "All Items (Detail)" of 300 lines, some pages long, open in the preview
// once every page is counted.
class PreviewTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        exec(QStringLiteral("begin"));
        for (int i = 0; i < 300; ++i)
            addLine(QStringLiteral("INV-%1").arg(i), QStringLiteral("Customer %1").arg(i % 30),
                    QStringLiteral("Hw:Part %1").arg(i % 12), 1, 0, 0);
        exec(QStringLiteral("commit"));
        report.emplace(prepareReport(QStringLiteral("qb_editlist_idetail.rpt"), QString()));
        preview = std::make_unique<ReportPreview>(*report, nullptr);
        preview->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(preview.get()));
        const QLabel* number = preview->findChild<QLabel*>(QStringLiteral("pageNumber"));
        QTRY_VERIFY_WITH_TIMEOUT(number->text().startsWith(QStringLiteral("Page ")) &&
                                     !number->text().endsWith(QStringLiteral("so far...")),
                                 20000);
        pages = number->text().section(QLatin1Char(' '), -1).toInt();
        ASSERT_GT(pages, 4);
    }

    void TearDown() override
    {
        preview.reset();
        report.reset();
        ReportFixture::TearDown();
    }

    std::optional<PreparedReport> report;
    std::unique_ptr<ReportPreview> preview;
    int pages = 0;
};

} // namespace

TEST_F(PreviewTest, TheWindowFitsTheScreen)
{
    const QSize room = preview->screen()->availableGeometry().size();
    EXPECT_LE(preview->frameGeometry().height(), room.height());
    EXPECT_LE(preview->frameGeometry().width(), room.width());
    // It still shows a good part of the page.
    EXPECT_GT(preview->height(), room.height() / 2);
}

TEST_F(PreviewTest, PageKeysTurnThePagesWhereverTheFocusIsInThePage)
{
    auto* scroller = preview->findChild<QScrollArea*>();
    ASSERT_NE(scroller, nullptr);
    scroller->setFocus();
    struct Step {
        Qt::Key key;
        int page; // shown after it, from the first
    };
    const Step steps[] = {
        {Qt::Key_PageDown, 1},    {Qt::Key_PageDown, 2},         {Qt::Key_PageUp, 1},
        {Qt::Key_End, pages - 1}, {Qt::Key_PageDown, pages - 1}, {Qt::Key_Home, 0},
        {Qt::Key_PageUp, 0},
    };
    for (const Step& step : steps) {
        QTest::keyClick(scroller, step.key);
        EXPECT_EQ(preview->shownPage(), step.page)
            << QKeySequence(step.key).toString().toStdString();
    }
}

TEST_F(PreviewTest, ATypedPageNumberTurnsToThatPage)
{
    auto* field = preview->findChild<QSpinBox*>(QStringLiteral("goToPage"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->maximum(), pages);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, QString::number(pages - 1));
    EXPECT_EQ(preview->shownPage(), 0); // not while it is typed
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(preview->shownPage(), pages - 2);
    EXPECT_EQ(preview->findChild<QLabel*>(QStringLiteral("pageNumber"))->text(),
              QStringLiteral("Page %1 of %2").arg(pages - 1).arg(pages));
    // Turning a page by its button shows its number in the field.
    preview->findChild<QPushButton*>(QStringLiteral("nextPage"))->click();
    EXPECT_EQ(field->value(), pages);
}

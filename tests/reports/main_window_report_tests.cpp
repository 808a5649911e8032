#include "FileFaults.h"
#include "HeldLock.h"
#include "ReportFixture.h"
#include "ScratchFolder.h"
#include "app/qbQuery.h"
#include "app/qbviewCust.h"
#include "reports/EditLists.h"
#include "reports/ReportPreview.h"
#include "reports/ReportPrinter.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest/QTest>
#include <memory>

using namespace halvane;
using namespace halvane::testing;

namespace {

// The main window started in a working directory holding the report files.
const QString readingLines = QStringLiteral("Reading lines...");

// Lets the preview's own events run until it shows a page.
void waitWhileReading(const QLabel* pageNumber)
{
    while (pageNumber->text() == readingLines)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

class MainWindowReportTest : public ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        addLine(QStringLiteral("INV-21"), QStringLiteral("Acme"), QStringLiteral("Hw:Bolts"), 4,
                101, 501);
        addLine(QStringLiteral("INV-22"), QStringLiteral("Zinc Co"), QStringLiteral("Hw:Nuts"), 2,
                0, 0);
        addCustomer(QStringLiteral("Zinc Co"));
        addCustomer(QStringLiteral("Acme"));
        QApplication::setQuitOnLastWindowClosed(false);
        window = std::make_unique<qbQuery>();
        window->setOperator(op);
        ASSERT_EQ(window->startUp({}), std::nullopt);
        window->show();
        report = window->findChild<ReportPrinter*>(QStringLiteral("CrystalReport1"),
                                                   Qt::FindDirectChildrenOnly);
        ASSERT_NE(report, nullptr);
    }

    void TearDown() override
    {
        window.reset();
        ReportFixture::TearDown();
    }

    // 4,000 more lines over 40 items: about 80 pages.
    void addBulkLines()
    {
        exec(QStringLiteral("begin"));
        for (int i = 0; i < 4000; ++i)
            addLine(QStringLiteral("BULK-%1").arg(i), QStringLiteral("Customer %1").arg(i % 50),
                    QStringLiteral("Hw:Part %1").arg(i % 40), 1, 0, 0);
        exec(QStringLiteral("commit"));
    }

    void trigger(const QString& entry)
    {
        auto* action = window->findChild<QAction*>(entry);
        ASSERT_NE(action, nullptr) << entry.toStdString();
        action->trigger();
    }

    std::unique_ptr<qbQuery> window;
    ReportPrinter* report = nullptr;
};

} // namespace

TEST_F(MainWindowReportTest, EachEditListEntryPrintsItsListWithItsOwnFormula)
{
    // Out of menu order, so that no entry can live on the formula of the one before.
    const QStringList order{"mnuItems", "mnuItemsFound", "mnuAll", "mnuINot",
                            "mnuCust",  "mnuIFound",     "mnuAllC"};
    for (const QString& name : order) {
        const auto list = std::find_if(editLists().begin(), editLists().end(),
                                       [&](const EditList& l) { return l.menuEntry == name; });
        ASSERT_NE(list, editLists().end());
        const QString pdf = path(name + QStringLiteral(".pdf"));
        report->setPdfOutput(pdf);
        trigger(name);
        EXPECT_EQ(report->reportFileName(), list->reportFile) << name.toStdString();
        EXPECT_EQ(report->selectionFormula(), list->formula) << name.toStdString();
        expectPdf(pdf);
    }
    EXPECT_TRUE(op.boxes().isEmpty());
    const QString found = pdfText(path(QStringLiteral("mnuItemsFound.pdf")));
    EXPECT_TRUE(found.contains(QStringLiteral("INV-21")));
    EXPECT_FALSE(found.contains(QStringLiteral("INV-22")));
}

TEST_F(MainWindowReportTest, AFailedEditListShowsThePrintErrorBox)
{
    QFile::remove(path(QStringLiteral("qb_editList_CNF.rpt")));
    report->setPdfOutput(path(QStringLiteral("cnf.pdf")));
    trigger(QStringLiteral("mnuCust"));
    EXPECT_EQ(op.boxes(), (QList<Box>{{Box::Inform, "An error occurred during printing.",
                                       "Print Error: 20501", MessageIcon::None}}));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(MainWindowReportTest, ViewCustomersOpensTheReviewWindowModally)
{
    int rowsShown = -1;
    bool modal = false;
    QTimer::singleShot(0, [&] {
        auto* review = qobject_cast<qbviewCust*>(QApplication::activeModalWidget());
        if (!review)
            return;
        modal = review->isModal();
        rowsShown = review->findChild<QTableView*>(QStringLiteral("DBGrid1"))->model()->rowCount();
        review->deleteRows({0});
        review->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    });
    trigger(QStringLiteral("mnuViewCust"));
    EXPECT_TRUE(modal);
    EXPECT_EQ(rowsShown, 2);
    EXPECT_EQ(window->findChild<qbviewCust*>(), nullptr); // nothing of it survives
    EXPECT_TRUE(op.boxes().isEmpty());
    // The activity log says what the review changed.
    EXPECT_EQ(rows(QStringLiteral("select Command, Counts, Ending from Activity_Log")),
              (QList<QStringList>{{"View Customers", "1 customer deleted.", "completed"}}));
}

TEST_F(MainWindowReportTest, WithoutAPdfFileTheListOpensInThePrintPreview)
{
    QString title;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        title = preview->windowTitle();
        preview->reject();
    });
    trigger(QStringLiteral("mnuItems"));
    EXPECT_EQ(title, QStringLiteral("Edit List: Items Not Found"));
    EXPECT_TRUE(op.boxes().isEmpty());
}

TEST_F(MainWindowReportTest, ALongListShowsItsFirstPageWhileTheOthersAreCounted)
{
    addBulkLines();
    QStringList shown; // the page number as the preview gave it, in order
    int turnedTo = -1;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        auto* number = preview->findChild<QLabel*>(QStringLiteral("pageNumber"));
        waitWhileReading(number);
        shown << number->text();
        QTRY_VERIFY_WITH_TIMEOUT(!number->text().endsWith(QStringLiteral("so far...")), 60000);
        shown << number->text();
        preview->findChild<QPushButton*>(QStringLiteral("nextPage"))->click();
        turnedTo = preview->shownPage();
        shown << number->text();
        preview->reject();
    });
    trigger(QStringLiteral("mnuAll"));

    const QString pdf = path(QStringLiteral("all.pdf"));
    report->setPdfOutput(pdf);
    trigger(QStringLiteral("mnuAll"));
    const int pages = int(pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts).size());
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Page 1 of "))) << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral(" so far..."))) << shown[0].toStdString();
    EXPECT_EQ(shown[1], QStringLiteral("Page 1 of %1").arg(pages));
    EXPECT_EQ(shown[2], QStringLiteral("Page 2 of %1").arg(pages));
    EXPECT_EQ(turnedTo, 1);
    EXPECT_TRUE(op.boxes().isEmpty());
}

TEST_F(MainWindowReportTest, ThePreviewOpensAndAnswersWhileAnotherProgramHoldsUpTheRows)
{
    addBulkLines();
    auto otherProgram =
        std::make_unique<HeldLock>(path(QStringLiteral("brimwell.mdb")), HeldLock::Exclusive);
    QStringList shown;
    bool answeredMeanwhile = false;
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        auto* number = preview->findChild<QLabel*>(QStringLiteral("pageNumber"));
        shown << number->text();
        // A timer of the window's own still fires while the rows cannot be read.
        QTimer::singleShot(50, preview, [&] { answeredMeanwhile = true; });
        QTRY_VERIFY(answeredMeanwhile);
        shown << number->text();
        otherProgram.reset();
        waitWhileReading(number);
        shown << number->text();
        preview->reject();
    });
    trigger(QStringLiteral("mnuAll"));
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0], readingLines);
    EXPECT_EQ(shown[1], readingLines);
    EXPECT_TRUE(shown[2].startsWith(QStringLiteral("Page 1 of "))) << shown[2].toStdString();
    EXPECT_TRUE(op.boxes().isEmpty());
}

TEST_F(MainWindowReportTest, ATemporaryFolderFillingUpWhileThePagesAreCountedIsAPrintError)
{
    addBulkLines();
    QString firstShown;
    bool closedItself = false;
    QTimer::singleShot(0, [&] {
        QPointer<ReportPreview> preview =
            qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        auto* number = preview->findChild<QLabel*>(QStringLiteral("pageNumber"));
        waitWhileReading(number);
        firstShown = number->text();
        closedItself = QTest::qWaitFor([&] { return !preview || !preview->isVisible(); }, 60000);
        if (!closedItself)
            preview->reject();
    });
    {
        const ScratchFolder scratch;
        const FileSizeLimit fillsWhileCounting(400 * 1024);
        trigger(QStringLiteral("mnuAll"));
    }
    EXPECT_TRUE(firstShown.startsWith(QStringLiteral("Page 1 of "))) << firstShown.toStdString();
    EXPECT_TRUE(closedItself);
    ASSERT_EQ(op.boxes().size(), 1);
    EXPECT_EQ(op.boxes().first().title, QStringLiteral("Print Error: 20512"));
}

#include "FileFaults.h"
#include "LongListPages.h"
#include "ReportFixture.h"
#include "ScratchFolder.h"
#include "reports/CellText.h"
#include "reports/EditLists.h"
#include "reports/PreparedReport.h"
#include "reports/ReportPrinter.h"
#include "reports/ReportRenderer.h"
#include "reports/SortedRows.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QWidget>
#include <cerrno>

using namespace halvane;
using namespace halvane::testing;

namespace {

// A page's text with the print time blanked and the spacing of columns
// reduced to one space, so that only what is printed, and in what order, counts.
QString comparable(const QString& page)
{
    static const QRegularExpression printed(QStringLiteral("Printed \\S+ \\d+:\\d+ [AP]M"));
    static const QRegularExpression spaces(QStringLiteral("[ \\t]+"));
    QStringList lines;
    for (QString line : page.split(QLatin1Char('\n'))) {
        line.replace(printed, QStringLiteral("Printed (time)"));
        line.replace(spaces, QStringLiteral(" "));
        line = line.trimmed();
        if (!line.isEmpty())
            lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

// Rows are sorted in batches of about that many bytes while it lives.
class SortBudget {
public:
    explicit SortBudget(qint64 bytes) { SortedRows::setBudgetForTests(bytes); }
    ~SortBudget() { SortedRows::setBudgetForTests(0); }
    SortBudget(const SortBudget&) = delete;
    SortBudget& operator=(const SortBudget&) = delete;
};

class LongListTest : public ReportFixture {
protected:
    // 3,000 lines over 40 items: groups run across page breaks, some
    // descriptions wrap in their column and some quantities are negative.
    void SetUp() override
    {
        ReportFixture::SetUp();
        exec(QStringLiteral("begin"));
        for (int i = 0; i < 3000; ++i) {
            const int item = (i * 7) % 40;
            addLine(QStringLiteral("INV-%1").arg(10000 + i),
                    QStringLiteral("Customer %1").arg((i * 13) % 97),
                    QStringLiteral("Hardware:Part %1").arg(item, 2, 10, QLatin1Char('0')),
                    i % 11 == 0 ? -(i % 5 + 1) : i % 9 + 1, i % 3 ? 100 + i % 97 : 0,
                    item % 4 ? 500 + item : 0);
            if (i % 17 == 0)
                exec(QStringLiteral(
                         "update Brimwell set Item_Description = ? where Invoice_Ref = ?"),
                     {QStringLiteral("Part %1 in a long description that cannot fit on one line "
                                     "of its column")
                          .arg(item),
                      QStringLiteral("INV-%1").arg(10000 + i)});
        }
        exec(QStringLiteral("commit"));
    }

    // Prints "All Items (Detail)" by its menu command and compares the chosen pages.
    void expectChosenPages()
    {
        QWidget window;
        ReportPrinter printer(&window);
        const QString pdf = path(QStringLiteral("long.pdf"));
        printer.setPdfOutput(pdf);
        printEditList(printer, op, editLists().first());
        ASSERT_TRUE(op.boxes().isEmpty());
        const QStringList pages = pdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        ASSERT_EQ(pages.size(), longListPageCount);
        for (const auto& [page, text] : longListPages) {
            SCOPED_TRACE(page);
            EXPECT_EQ(comparable(pages.at(page - 1)), text);
        }
    }
};

} // namespace

TEST_F(LongListTest, PagesOfALongListKeepTheirHeadingsGroupsAndTotals)
{
    expectChosenPages();
}

TEST_F(LongListTest, EveryWrappedCellIsLaidOutOnceWhenMeasuredAndNeverWhenDrawn)
{
    const EditList& list = editLists().first();
    const PreparedReport report = prepareReport(list.reportFile, list.formula);
    qsizetype wrapped = 0;
    for (const ReportLine& line : report.lines)
        wrapped += line.cells.filter(QStringLiteral("long description")).size();
    ASSERT_GT(wrapped, 100);

    QBuffer pdf;
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    QPdfWriter writer(&pdf);
    writer.setPageLayout(reportPageLayout());
    ReportPages pages(report, writer);
    const qint64 beforePaging = CellText::layoutsMade();
    pages.body().paginate();
    // The long descriptions; a figure, such as the total quantity, is never wrapped.
    EXPECT_EQ(CellText::layoutsMade() - beforePaging, wrapped);

    const qint64 beforeDrawing = CellText::layoutsMade();
    QPainter painter(&writer);
    for (int p = 0; p < pages.body().pageCount(); ++p) {
        if (p > 0)
            writer.newPage();
        pages.draw(painter, p);
    }
    painter.end();
    EXPECT_EQ(CellText::layoutsMade(), beforeDrawing);
    EXPECT_GT(pdf.size(), 0);
}

TEST_F(LongListTest, RowsSortedThroughScratchFilesGiveTheSamePagesAndLeaveNoFile)
{
    const ScratchFolder scratch;
    {
        const SortBudget smallBatches(16 * 1024);
        expectChosenPages();
    }
    EXPECT_TRUE(scratch.files().isEmpty()) << scratch.files().join(' ').toStdString();
}

TEST_F(LongListTest, ATemporaryFolderThatCannotHoldTheListIsAPrintErrorAndWritesNoPdf)
{
    QWidget window;
    ReportPrinter printer(&window);
    const QString pdf = path(QStringLiteral("long.pdf"));
    printer.setPdfOutput(pdf);
    QString temporaryFolder;
    {
        const ScratchFolder scratch;
        temporaryFolder = QDir::toNativeSeparators(QDir::tempPath());
        const FileSizeLimit nearlyFull(16 * 1024);
        printEditList(printer, op, editLists().first());
        EXPECT_TRUE(scratch.files().isEmpty()) << scratch.files().join(' ').toStdString();
    }
    ASSERT_EQ(op.boxes().size(), 1);
    EXPECT_EQ(op.boxes().first().title, QStringLiteral("Print Error: 20512"));
    // The fault lies with the temporary folder, not the report or the staging file.
    EXPECT_EQ(op.boxes().first().text,
              "An error occurred during printing.\n\nThe temporary folder " + temporaryFolder +
                  " could not hold the list while it was sorted and paged (" +
                  qt_error_string(EFBIG) +
                  "). Free some space in that folder and print the list again.");
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(LongListTest, ADatabaseFailingPartwayThroughTheRowsIsAPrintErrorAndWritesNoPdf)
{
    damageLastPage(path(QStringLiteral("brimwell.mdb")));
    QWidget window;
    ReportPrinter printer(&window);
    const QString pdf = path(QStringLiteral("long.pdf"));
    printer.setPdfOutput(pdf);
    printEditList(printer, op, editLists().first());
    ASSERT_EQ(op.boxes().size(), 1);
    EXPECT_EQ(op.boxes().first().title, QStringLiteral("Print Error: 20510"));
    EXPECT_EQ(op.boxes().first().text, QStringLiteral("An error occurred during printing."));
    EXPECT_FALSE(QFile::exists(pdf));
}

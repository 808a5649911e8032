#include "ReportFixture.h"
#include "reports/EditLists.h"
#include "reports/ReportPrinter.h"

#include <QRegularExpression>
#include <QWidget>

using namespace halvane;
using namespace halvane::testing;

namespace {

const QRegularExpression figureLike(QStringLiteral("^[-\\d,.]+$"));

// Large quantities, as a busy day of a distributor gives: the groups' and the
// list's totals run to six figures.
class FigureTest : public ReportFixture {
protected:
    void addLines()
    {
        addLine(QStringLiteral("INV-21"), QStringLiteral("Acme"), QStringLiteral("Hw:Bolts"),
                12345.5, 101, 501);
        addLine(QStringLiteral("INV-22"), QStringLiteral("Zinc Co"), QStringLiteral("Hw:Bolts"),
                111111.25, 0, 501);
        addLine(QStringLiteral("INV-23"), QStringLiteral("Zinc Co"), QStringLiteral("Hw:Nuts"),
                -12345.5, 0, 0);
        addLine(QStringLiteral("INV-24"), QStringLiteral("Acme"), QStringLiteral("Hw:Nuts"),
                99999.5, 101, 0);
        addInventory(QStringLiteral("Bolts"), 123456.75, 501);
        addInventory(QStringLiteral("Nuts"), -1234.5, 0);
    }

    // The words of the PDF printed from a definition file, through the menu's path.
    QList<PdfWord> print(const QString& reportFile, const QString& formula)
    {
        const QString pdf = path(QStringLiteral("figures.pdf"));
        printer.setPdfOutput(pdf);
        printList(printer, op, reportFile, formula);
        EXPECT_TRUE(op.boxes().isEmpty());
        return pdfWords(pdf);
    }

    static double heightOf(const QList<PdfWord>& words, const QString& text)
    {
        for (const PdfWord& w : words) {
            if (w.text == text)
                return w.height;
        }
        ADD_FAILURE() << text.toStdString() << " is not printed whole";
        return 0;
    }

    QWidget window;
    ReportPrinter printer{&window};
};

} // namespace

TEST_F(FigureTest, EveryShippedListPrintsLargeQuantitiesAndTotalsWholeAtTheirSize)
{
    addLines();
    struct Case {
        QString menuEntry;
        QString reference; // a word printed in the cells' own size
        QStringList figures;
    };
    const Case cases[] = {
        {QStringLiteral("mnuAll"),
         QStringLiteral("INV-21"),
         {"12,345.50", "111,111.25", "-12,345.50", "99,999.50", "123,456.75", "87,654.00",
          "211,110.75"}},
        {QStringLiteral("mnuItemsFound"),
         QStringLiteral("INV-21"),
         {"12,345.50", "111,111.25", "123,456.75"}},
        {QStringLiteral("mnuItems"),
         QStringLiteral("INV-23"),
         {"-12,345.50", "99,999.50", "87,654.00"}},
        {QStringLiteral("mnuAllC"),
         QStringLiteral("INV-21"),
         {"12,345.50", "111,111.25", "-12,345.50", "99,999.50", "112,345.00", "98,765.75",
          "211,110.75"}},
        {QStringLiteral("mnuCust"),
         QStringLiteral("INV-22"),
         {"111,111.25", "-12,345.50", "98,765.75"}},
        {QStringLiteral("mnuIFound"), QStringLiteral("Bolts"), {"123,456.75"}},
        {QStringLiteral("mnuINot"), QStringLiteral("Nuts"), {"-1,234.50"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menuEntry.toStdString());
        const auto list =
            std::find_if(editLists().begin(), editLists().end(),
                         [&](const EditList& l) { return l.menuEntry == c.menuEntry; });
        ASSERT_NE(list, editLists().end());
        const QList<PdfWord> words = print(list->reportFile, list->formula);
        const double size = heightOf(words, c.reference);
        for (const QString& figure : c.figures) {
            SCOPED_TRACE(figure.toStdString());
            EXPECT_NEAR(heightOf(words, figure), size, size / 1000);
        }
    }
}

TEST_F(FigureTest, AFigureTooWideForItsColumnIsPrintedSmallerOrElseAsHashMarksNeverInPieces)
{
    addLine(QStringLiteral("INV-31"), QStringLiteral("Acme"), QStringLiteral("Hw:Bolts"), 111111.25,
            101, 501);
    struct Case {
        int quantityWidth; // against 100 for the invoice
        bool printed;      // smaller, else as hash marks
    };
    const Case cases[] = {{9, true}, {5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quantityWidth);
        writeFile(QStringLiteral("figures.rpt"),
                  QStringLiteral("title: Figures\n"
                                 "database: brimwell.mdb\n"
                                 "table: Brimwell\n"
                                 "column: Invoice_Ref | Invoice | 100 | left | text\n"
                                 "column: Quantity | Qty | %1 | right | number 2\n"
                                 "totals: Quantity\n")
                      .arg(c.quantityWidth)
                      .toUtf8());
        const QList<PdfWord> words = print(QStringLiteral("figures.rpt"), QString());
        QStringList figures;
        qsizetype hashMarks = 0;
        for (const PdfWord& w : words) {
            // "1" counts the lines and the pages.
            if (figureLike.match(w.text).hasMatch() && w.text != QStringLiteral("1"))
                figures << w.text;
            if (w.text.startsWith(QStringLiteral("##")) && w.text.count(u'#') == w.text.size())
                ++hashMarks;
        }
        // The line and the total.
        if (c.printed) {
            EXPECT_EQ(figures.join(u'/'), QStringLiteral("111,111.25/111,111.25"));
            const double size = heightOf(words, QStringLiteral("INV-31"));
            EXPECT_LT(heightOf(words, QStringLiteral("111,111.25")), size);
            EXPECT_GE(heightOf(words, QStringLiteral("111,111.25")), size * 0.74);
            EXPECT_EQ(hashMarks, 0);
        } else {
            EXPECT_EQ(figures.join(u'/'), QString());
            EXPECT_EQ(hashMarks, 2);
        }
    }
}

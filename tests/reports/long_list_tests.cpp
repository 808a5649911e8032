#include "LongListPages.h"
#include "ReportFixture.h"
#include "reports/EditLists.h"
#include "reports/ReportPrinter.h"

#include <QRegularExpression>
#include <QWidget>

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
};

} // namespace

TEST_F(LongListTest, PagesOfALongListKeepTheirHeadingsGroupsAndTotals)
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

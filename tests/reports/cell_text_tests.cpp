#include "reports/CellText.h"
#include "reports/ReportStyle.h"

#include <QImage>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace halvane;

namespace {

// The height of the text laid out line by line, as a wrapping layout sets it.
qreal laidOutHeight(const QString& text, const QFont& font, qreal width, const QPaintDevice& device)
{
    QTextLayout layout(text, font, &device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        height += line.height();
    }
    layout.endLayout();
    return height;
}

} // namespace

TEST(CellText, MeasuresEveryTextAsItsLayoutWould)
{
    // A printer's resolution, where rounding to whole pixels matters least.
    QImage page(10, 10, QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(1200 / 0.0254));
    page.setDotsPerMeterY(qRound(1200 / 0.0254));
    struct Case {
        QString text;
        qreal width; // in pixels at 1200 dpi
        int lines;
    };
    const Case cases[] = {
        {QStringLiteral("INV-10001"), 600, 1},
        {QString(), 600, 1},
        {QStringLiteral("Crème brûlée"), 800, 1},
        {QStringLiteral("Part 7 in a long description that cannot fit on one line"), 900, 3},
        {QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJ"), 600, 3},
        {QStringLiteral("first\u2028second"), 2000, 2},
        {QStringLiteral("Tokyo \u6771\u4eac"), 2000, 1},
    };
    for (const bool bold : {false, true}) {
        const QFont font = reportstyle::font(8, bold);
        const CellText cell(font, page);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text.toStdString());
            const qreal expected = laidOutHeight(c.text, font, c.width, page);
            EXPECT_DOUBLE_EQ(cell.height(c.text, c.width), expected);
            EXPECT_GT(expected, 0);
            if (c.lines > 1)
                EXPECT_GT(expected, laidOutHeight(QStringLiteral("x"), font, c.width, page) * 1.5);
        }
    }
}

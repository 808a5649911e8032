#include "reports/CellText.h"
#include "reports/ReportStyle.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QRegularExpression>
#include <QTextItem>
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

// A page at a printer's resolution that keeps the texts drawn on it and where
// their baselines start.
class TextRecorder : public QPaintDevice, private QPaintEngine {
public:
    struct Drawn {
        QString text;
        QPointF at;
    };

    QList<Drawn> drawn;

    QPaintEngine* paintEngine() const override
    {
        return const_cast<QPaintEngine*>(static_cast<const QPaintEngine*>(this));
    }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 1200;
        case PdmDevicePixelRatio:
        case PdmDepth:
            return metric == PdmDepth ? 32 : 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 10000;
        }
    }

private:
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        drawn << Drawn{item.text(), at};
    }
    Type type() const override { return User; }
};

} // namespace

TEST(CellText, AWrappedTextIsLaidOutOnceAndDrawnLineByLineAsItWasSet)
{
    TextRecorder page;
    const CellText cell(reportstyle::font(8), page);
    const QString text = QStringLiteral("Part 7 in a long description that cannot fit on one line");
    const QRectF box(100, 200, 900, 1000);
    for (const Qt::Alignment alignment : {Qt::AlignLeft, Qt::AlignRight}) {
        SCOPED_TRACE(int(alignment));
        const qint64 before = CellText::layoutsMade();
        const SetText set = cell.set(text, box.width(), alignment);
        ASSERT_GT(set.lines.size(), 2);

        QPainter painter(&page);
        page.drawn.clear();
        cell.draw(painter, text, set.lines, box, alignment);
        painter.end();
        EXPECT_EQ(CellText::layoutsMade() - before, 1);

        QStringList drawnLines;
        for (const TextRecorder::Drawn& d : page.drawn)
            drawnLines << d.text;
        EXPECT_EQ(drawnLines.join(QString()).simplified(), text);
        ASSERT_EQ(page.drawn.size(), set.lines.size());
        for (qsizetype l = 0; l < set.lines.size(); ++l) {
            const TextLine& line = set.lines.at(l);
            EXPECT_EQ(page.drawn.at(l).text, text.mid(line.start, line.length));
            EXPECT_EQ(page.drawn.at(l).at, box.topLeft() + QPointF(line.x, line.baseline));
            EXPECT_LE(page.drawn.at(l).at.x() - box.left() + 1, box.width());
        }
        // Right-aligned lines end at the box's right edge, so most start further in.
        if (alignment == Qt::AlignRight) {
            EXPECT_GT(set.lines.first().x + set.lines.last().x, 0);
        }
    }
}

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
        {QStringLiteral("Electrical:Cords"), 1000, 2},
        {QStringLiteral("Tokyo \u6771\u4eac"), 2000, 1},
    };
    for (const bool bold : {false, true}) {
        const QFont font = reportstyle::font(8, bold);
        const CellText cell(font, page);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text.toStdString());
            const qreal expected = laidOutHeight(c.text, font, c.width, page);
            EXPECT_DOUBLE_EQ(cell.set(c.text, c.width, Qt::AlignLeft).height, expected);
            EXPECT_GT(expected, 0);
            if (c.lines > 1) {
                EXPECT_GT(expected, laidOutHeight(QStringLiteral("x"), font, c.width, page) * 1.5);
            }
        }
    }
}

TEST(CellText, BreaksBetweenWordsOrNamePartsWhereEachFitsAndInsideOnlyOneThatCannot)
{
    QImage page(10, 10, QImage::Format_RGB32);
    page.setDotsPerMeterX(qRound(1200 / 0.0254));
    page.setDotsPerMeterY(qRound(1200 / 0.0254));
    const QFont font = reportstyle::font(8);
    const CellText cell(font, page);
    const QFontMetricsF metrics(font, &page);
    // The words, and the parts of a QuickBooks full name, each fit the widths tried.
    const QString texts[] = {
        QStringLiteral("Outdoor Extension Cord 50 ft 12 Gauge Yellow"),
        QStringLiteral("Electrical:Cords:Extension Cord"),
        QStringLiteral("Hardware:Fasteners:Bolts:Hex 1/2 in"),
    };
    for (const QString& text : texts) {
        qreal widestPart = 0;
        for (const QString& part : text.split(QRegularExpression(QStringLiteral("(?<=:)| "))))
            widestPart = qMax(widestPart, metrics.horizontalAdvance(part));
        const qreal whole = metrics.horizontalAdvance(text);
        for (qreal width = widestPart + 1; width < whole; width += 41) {
            SCOPED_TRACE(text.toStdString() + " in " + std::to_string(width));
            const SetText set = cell.set(text, width, Qt::AlignLeft);
            ASSERT_GT(set.lines.size(), 1);
            QStringList lines;
            qint32 next = 0;
            for (const TextLine& line : set.lines) {
                EXPECT_EQ(line.start, next);
                next = line.start + line.length;
                lines << text.mid(line.start, line.length);
            }
            EXPECT_EQ(next, text.size());
            for (qsizetype l = 1; l < lines.size(); ++l) {
                const QChar before = text.at(set.lines.at(l).start - 1);
                EXPECT_TRUE(before == QLatin1Char(' ') || before == QLatin1Char(':'))
                    << lines.join(QLatin1Char('/')).toStdString();
            }
        }
    }
    // A word wider than its box is still broken, so that none of it is cut off.
    const SetText narrow =
        cell.set(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
                 metrics.horizontalAdvance(QStringLiteral("ABCDEFGHI")), Qt::AlignLeft);
    EXPECT_GE(narrow.lines.size(), 3);
}

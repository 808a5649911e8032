#include "reports/ReportBodyLayout.h"

#include "reports/PreparedReport.h"

#include <QPainter>
#include <QTextLayout>

namespace halvane {

using namespace reportstyle;

namespace {

constexpr qreal paddingX = 3;
constexpr qreal paddingY = 2;

Qt::Alignment alignmentOf(ColumnAlignment alignment)
{
    switch (alignment) {
    case ColumnAlignment::Left:
        return Qt::AlignLeft;
    case ColumnAlignment::Center:
        return Qt::AlignHCenter;
    case ColumnAlignment::Right:
        return Qt::AlignRight;
    }
    return Qt::AlignLeft;
}

// Text broken into lines of a width, at word boundaries where it can be.
class WrappedText {
public:
    WrappedText(const QString& text, const QFont& font, qreal width, Qt::Alignment alignment,
                const QPaintDevice& device)
        : m_layout(text, font, &device)
    {
        QTextOption option(alignment);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_layout.setTextOption(option);
        m_layout.beginLayout();
        for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, m_height));
            m_height += line.height();
        }
        m_layout.endLayout();
    }

    qreal height() const { return m_height; }
    void draw(QPainter& painter, const QPointF& topLeft) const { m_layout.draw(&painter, topLeft); }

private:
    QTextLayout m_layout;
    qreal m_height = 0;
};

} // namespace

ReportBodyLayout::ReportBodyLayout(const PreparedReport& report, const QPaintDevice& device,
                                   qreal width, qreal pageHeight)
    : m_device(device), m_px(device), m_plain(font(8)), m_bold(font(8, true))
{
    qreal shares = 0;
    for (const ReportColumn& column : report.definition.columns)
        shares += column.width;
    qreal edge = 0;
    m_columnEdges << edge;
    for (const ReportColumn& column : report.definition.columns) {
        edge += width * column.width / shares;
        m_columnEdges << edge;
    }
    addRows(report);
    for (Row& row : m_rows) {
        qreal text = 0;
        for (const Cell& cell : row.cells)
            text = qMax(text, WrappedText(cell.text, fontOf(row.style), textBox(cell, 0, 0).width(),
                                          cell.alignment, m_device)
                                  .height());
        row.height = text + 2 * m_px(paddingY);
    }
    paginate(pageHeight);
}

void ReportBodyLayout::addRows(const PreparedReport& report)
{
    const QList<ReportColumn>& columns = report.definition.columns;
    const int last = int(columns.size()) - 1;
    auto cellsOf = [&](const QStringList& texts, int from) {
        QList<Cell> cells;
        for (int c = from; c <= last; ++c)
            cells << Cell{texts.value(c), c, c, alignmentOf(columns[c].alignment)};
        return cells;
    };

    QStringList headings;
    for (const ReportColumn& column : columns)
        headings << column.heading;
    m_rows << Row{Style::Headings, cellsOf(headings, 0)};

    int detailInGroup = 0;
    for (const ReportLine& line : report.lines) {
        switch (line.kind) {
        case ReportLine::Kind::GroupHeading:
            m_rows << Row{Style::Group, {Cell{line.label, 0, last, Qt::AlignLeft}}};
            detailInGroup = 0;
            break;
        case ReportLine::Kind::Detail:
            m_rows << Row{detailInGroup++ % 2 ? Style::StripedDetail : Style::Detail,
                          cellsOf(line.cells, 0)};
            break;
        case ReportLine::Kind::Subtotal:
        case ReportLine::Kind::Total: {
            // The label takes the columns before the first sum.
            int span = 0;
            while (span <= last && line.cells.value(span).isEmpty())
                ++span;
            span = qMax(span, 1);
            Row row{line.kind == ReportLine::Kind::Total ? Style::Total : Style::Subtotal,
                    {Cell{line.label, 0, span - 1, Qt::AlignLeft}}};
            row.cells += cellsOf(line.cells, span);
            m_rows << row;
            break;
        }
        }
    }
}

void ReportBodyLayout::paginate(qreal pageHeight)
{
    const qreal available = pageHeight - m_rows.first().height;
    m_pages << QList<int>();
    qreal used = 0;
    for (int r = 1; r < m_rows.size(); ++r) {
        qreal needed = m_rows[r].height;
        if (m_rows[r].style == Style::Group && r + 1 < m_rows.size())
            needed += m_rows[r + 1].height;
        if (used + needed > available && !m_pages.last().isEmpty()) {
            m_pages << QList<int>();
            used = 0;
        }
        m_pages.last() << r;
        used += m_rows[r].height;
    }
}

QRectF ReportBodyLayout::textBox(const Cell& cell, qreal top, qreal height) const
{
    const qreal left = m_columnEdges[cell.firstColumn] + m_px(paddingX);
    const qreal right = m_columnEdges[cell.lastColumn + 1] - m_px(paddingX);
    return QRectF(left, top + m_px(paddingY), qMax(right - left, qreal(1)),
                  height - 2 * m_px(paddingY));
}

QFont ReportBodyLayout::fontOf(Style style) const
{
    return style == Style::Detail || style == Style::StripedDetail ? m_plain : m_bold;
}

void ReportBodyLayout::drawRow(QPainter& painter, const Row& row, qreal left, qreal top) const
{
    const QRectF area(left, top, m_columnEdges.last(), row.height);
    if (row.style == Style::Group)
        painter.fillRect(area, groupShade);
    else if (row.style == Style::StripedDetail)
        painter.fillRect(area, stripeShade);

    painter.setPen(ink);
    for (const Cell& cell : row.cells) {
        const QRectF box = textBox(cell, top, row.height).translated(left, 0);
        WrappedText(cell.text, fontOf(row.style), box.width(), cell.alignment, m_device)
            .draw(painter, box.topLeft());
    }

    switch (row.style) {
    case Style::Headings:
        painter.setPen(QPen(ink, m_px(1.2)));
        painter.drawLine(area.bottomLeft(), area.bottomRight());
        break;
    case Style::Subtotal:
        painter.setPen(QPen(rule, m_px(0.6)));
        painter.drawLine(area.topLeft(), area.topRight());
        break;
    case Style::Total:
        painter.setPen(QPen(ink, m_px(1.2)));
        painter.drawLine(area.topLeft(), area.topRight());
        break;
    default:
        break;
    }
}

void ReportBodyLayout::drawPage(QPainter& painter, int page, const QPointF& topLeft) const
{
    qreal top = topLeft.y();
    drawRow(painter, m_rows.first(), topLeft.x(), top);
    top += m_rows.first().height;
    for (int r : m_pages.at(page)) {
        drawRow(painter, m_rows[r], topLeft.x(), top);
        top += m_rows[r].height;
    }
}

} // namespace halvane

#include "reports/ReportBodyLayout.h"

#include "reports/PreparedReport.h"

#include <QPainter>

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

} // namespace

ReportBodyLayout::ReportBodyLayout(const PreparedReport& report, const QPaintDevice& device,
                                   qreal width, qreal pageHeight)
    : m_report(report), m_px(device), m_plain(font(8), device), m_bold(font(8, true), device)
{
    qreal shares = 0;
    for (const ReportColumn& column : report.definition.columns)
        shares += column.width;
    qreal edge = 0;
    m_columnEdges << edge;
    QStringList headings;
    for (const ReportColumn& column : report.definition.columns) {
        edge += width * column.width / shares;
        m_columnEdges << edge;
        headings << column.heading;
    }
    m_headings = Row{Style::Headings, cellsOf(headings, 0, true)};
    m_headingsSet = measure(m_headings);
    m_available = pageHeight - m_headingsSet.height;
    m_pages << PageStart{0, 0};
}

QList<ReportBodyLayout::Cell> ReportBodyLayout::cellsOf(const QStringList& texts, int from,
                                                        bool headings) const
{
    const QList<ReportColumn>& columns = m_report.definition.columns;
    QList<Cell> cells;
    for (int c = from; c < columns.size(); ++c)
        cells << Cell{texts.value(c), c, c, alignmentOf(columns[c].alignment),
                      !headings && columns[c].format != ValueFormat::Text};
    return cells;
}

ReportBodyLayout::Row ReportBodyLayout::rowOf(const ReportLine& line, int& detailInGroup) const
{
    const int last = int(m_report.definition.columns.size()) - 1;
    switch (line.kind) {
    case ReportLine::Kind::GroupHeading:
        detailInGroup = 0;
        return Row{Style::Group, {Cell{line.label, 0, last, Qt::AlignLeft, false}}};
    case ReportLine::Kind::Detail:
        return Row{detailInGroup++ % 2 ? Style::StripedDetail : Style::Detail,
                   cellsOf(line.cells, 0)};
    case ReportLine::Kind::Subtotal:
    case ReportLine::Kind::Total:
        break;
    }
    // The label takes the columns before the first sum.
    int span = 0;
    while (span <= last && line.cells.value(span).isEmpty())
        ++span;
    span = qMax(span, 1);
    Row row{line.kind == ReportLine::Kind::Total ? Style::Total : Style::Subtotal,
            {Cell{line.label, 0, span - 1, Qt::AlignLeft, false}}};
    row.cells += cellsOf(line.cells, span);
    return row;
}

ReportBodyLayout::SetRow ReportBodyLayout::measure(const Row& row) const
{
    qreal text = 0;
    QList<TextLines> cells;
    for (qsizetype c = 0; c < row.cells.size(); ++c) {
        const Cell& cell = row.cells.at(c);
        if (cell.figure) {
            text = qMax(text, textOf(row.style).figureHeight(cell.text));
            continue;
        }
        SetText set = textOf(row.style).set(cell.text, textBox(cell, 0, 0).width(), cell.alignment);
        text = qMax(text, set.height);
        if (!set.lines.isEmpty()) {
            cells.resize(row.cells.size());
            cells[c] = std::move(set.lines);
        }
    }
    return SetRow{text + 2 * m_px(paddingY), cells};
}

qreal ReportBodyLayout::heightOf(qsizetype line)
{
    // A stripe never changes a line's height, so lines are measured without theirs.
    while (m_heights.size() <= line) {
        int stripe = 0;
        const SetRow set = measure(rowOf(m_report.lines.at(m_heights.size()), stripe));
        m_heights << set.height;
        if (set.cells.isEmpty()) {
            m_breaksAt << -1;
            continue;
        }
        if (!m_breaks)
            m_breaks.emplace();
        m_breaksAt << m_breaks->end();
        m_breaks->out() << set.cells;
    }
    return m_heights.at(line);
}

QList<TextLines> ReportBodyLayout::cellLinesOf(qsizetype line) const
{
    QList<TextLines> cells;
    if (m_breaksAt.at(line) < 0)
        return cells;
    m_breaks->in(m_breaksAt.at(line)) >> cells;
    m_breaks->checkRead();
    return cells;
}

bool ReportBodyLayout::paginate(qsizetype lines)
{
    for (; lines > 0 && m_report.lines.has(m_next); --lines, ++m_next) {
        qreal needed = heightOf(m_next);
        const ReportLine line = m_report.lines.at(m_next);
        if (line.kind == ReportLine::Kind::GroupHeading && m_report.lines.has(m_next + 1))
            needed += heightOf(m_next + 1);
        if (m_used + needed > m_available && m_next > m_pages.last().line) {
            m_pages << PageStart{m_next, m_detailInGroup};
            m_used = 0;
        }
        m_used += heightOf(m_next);
        rowOf(line, m_detailInGroup);
    }
    m_paginated = !m_report.lines.has(m_next);
    return m_paginated;
}

QRectF ReportBodyLayout::textBox(const Cell& cell, qreal top, qreal height) const
{
    const qreal left = m_columnEdges[cell.firstColumn] + m_px(paddingX);
    const qreal right = m_columnEdges[cell.lastColumn + 1] - m_px(paddingX);
    return QRectF(left, top + m_px(paddingY), qMax(right - left, qreal(1)),
                  height - 2 * m_px(paddingY));
}

const CellText& ReportBodyLayout::textOf(Style style) const
{
    return style == Style::Detail || style == Style::StripedDetail ? m_plain : m_bold;
}

void ReportBodyLayout::drawRow(QPainter& painter, const Row& row, const SetRow& set, qreal left,
                               qreal top) const
{
    const qreal height = set.height;
    const QRectF area(left, top, m_columnEdges.last(), height);
    if (row.style == Style::Group)
        painter.fillRect(area, groupShade);
    else if (row.style == Style::StripedDetail)
        painter.fillRect(area, stripeShade);

    painter.setPen(ink);
    for (qsizetype c = 0; c < row.cells.size(); ++c) {
        const Cell& cell = row.cells.at(c);
        const QRectF box = textBox(cell, top, height).translated(left, 0);
        if (cell.figure)
            textOf(row.style).drawFigure(painter, cell.text, box, cell.alignment);
        else
            textOf(row.style).draw(painter, cell.text, set.cells.value(c), box, cell.alignment);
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
    drawRow(painter, m_headings, m_headingsSet, topLeft.x(), top);
    top += m_headingsSet.height;
    if (m_breaks)
        m_breaks->flush();
    const qsizetype end = page + 1 < m_pages.size() ? m_pages.at(page + 1).line : m_next;
    int detailInGroup = m_pages.at(page).detailInGroup;
    for (qsizetype l = m_pages.at(page).line; l < end; ++l) {
        drawRow(painter, rowOf(m_report.lines.at(l), detailInGroup),
                SetRow{m_heights.at(l), cellLinesOf(l)}, topLeft.x(), top);
        top += m_heights.at(l);
    }
}

} // namespace halvane

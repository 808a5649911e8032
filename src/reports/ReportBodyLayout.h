#pragma once

#include "reports/ReportStyle.h"

#include <QList>
#include <QPointF>
#include <QString>

class QPainter;

namespace halvane {

struct PreparedReport;

// The body of a report: rows of wrapped text in the definition's columns, cut
// into pages between rows, never through one. The column headings open every
// page, and a group heading never ends a page.
class ReportBodyLayout {
public:
    ReportBodyLayout(const PreparedReport& report, const QPaintDevice& device, qreal width,
                     qreal pageHeight);

    int pageCount() const { return int(m_pages.size()); }
    void drawPage(QPainter& painter, int page, const QPointF& topLeft) const;

private:
    enum class Style { Headings, Group, Detail, StripedDetail, Subtotal, Total };

    struct Cell {
        QString text;
        int firstColumn;
        int lastColumn;
        Qt::Alignment alignment;
    };

    struct Row {
        Style style;
        QList<Cell> cells;
        qreal height = 0;
    };

    void addRows(const PreparedReport& report);
    void paginate(qreal pageHeight);
    QRectF textBox(const Cell& cell, qreal top, qreal height) const;
    QFont fontOf(Style style) const;
    void drawRow(QPainter& painter, const Row& row, qreal left, qreal top) const;

    const QPaintDevice& m_device;
    reportstyle::Scale m_px;
    QFont m_plain;
    QFont m_bold;
    QList<qreal> m_columnEdges; // left edge of every column, then the right edge
    QList<Row> m_rows;          // the headings first
    QList<QList<int>> m_pages;  // the rows of each page after the headings
};

} // namespace halvane

#pragma once

#include "reports/CellText.h"
#include "reports/ReportStyle.h"
#include "reports/ScratchFile.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <limits>
#include <optional>

class QPainter;

namespace halvane {

struct PreparedReport;
struct ReportLine;

// The body of a report: rows of wrapped text in the definition's columns, cut
// into pages between rows, never through one. The column headings open every
// page, and a group heading never ends a page. Pages are found by measuring
// the lines in order, a part at a time if need be, and a page is drawn only
// when it is asked for: what is kept of a line is its height and, where its
// texts wrap, where they break, in a scratch file of its own.
class ReportBodyLayout {
public:
    ReportBodyLayout(const PreparedReport& report, const QPaintDevice& device, qreal width,
                     qreal pageHeight);

    // Places up to that many more lines on pages; true once every line is placed.
    bool paginate(qsizetype lines = std::numeric_limits<qsizetype>::max());
    bool paginated() const { return m_paginated; }
    // The pages whose lines are all placed.
    int pageCount() const { return int(m_pages.size()) - (paginated() ? 0 : 1); }
    void drawPage(QPainter& painter, int page, const QPointF& topLeft) const;

private:
    enum class Style { Headings, Group, Detail, StripedDetail, Subtotal, Total };

    struct Cell {
        QString text;
        int firstColumn;
        int lastColumn;
        Qt::Alignment alignment;
        bool figure; // a number or a date, never broken
    };

    struct Row {
        Style style;
        QList<Cell> cells;
    };

    // How a row's texts were set when it was measured, to draw it as it was.
    struct SetRow {
        qreal height;
        QList<TextLines> cells; // none when every text is drawn on one line
    };

    struct PageStart {
        qsizetype line;
        int detailInGroup; // detail lines of the open group on earlier pages
    };

    Row rowOf(const ReportLine& line, int& detailInGroup) const;
    QList<Cell> cellsOf(const QStringList& texts, int from, bool headings = false) const;
    SetRow measure(const Row& row) const;
    qreal heightOf(qsizetype line);
    QList<TextLines> cellLinesOf(qsizetype line) const;
    QRectF textBox(const Cell& cell, qreal top, qreal height) const;
    const CellText& textOf(Style style) const;
    void drawRow(QPainter& painter, const Row& row, const SetRow& set, qreal left, qreal top) const;

    const PreparedReport& m_report;
    reportstyle::Scale m_px;
    CellText m_plain;
    CellText m_bold;
    QList<qreal> m_columnEdges; // left edge of every column, then the right edge
    Row m_headings;
    SetRow m_headingsSet;
    qreal m_available = 0;    // below the headings
    QList<qreal> m_heights;   // of the lines measured so far
    QList<qint64> m_breaksAt; // of every line measured in m_breaks, -1 where nothing wraps
    mutable std::optional<ScratchFile> m_breaks; // made at the first text that wraps
    QList<PageStart> m_pages;
    qsizetype m_next = 0; // the first line not yet placed
    bool m_paginated = false;
    qreal m_used = 0; // on the last page
    int m_detailInGroup = 0;
};

} // namespace halvane

#include "reports/ReportPageFrame.h"

#include "core/Dates.h"
#include "reports/PreparedReport.h"

#include <QFontMetricsF>
#include <QPainter>

namespace halvane {

using namespace reportstyle;

ReportPageFrame::ReportPageFrame(const PreparedReport& report, const QPaintDevice& device,
                                 const QRectF& page)
    : m_report(report),
      m_printed(QStringLiteral("Printed %1 %2")
                    .arg(operatorDate(report.printed.date()),
                         report.printed.time().toString(QStringLiteral("h:mm AP")))),
      m_page(page), m_px(device), m_title(font(14, true)), m_small(font(7.5)),
      m_selection(font(8, false, true))
{
    m_titleHeight = QFontMetricsF(m_title, &device).height();
    m_smallHeight = QFontMetricsF(m_small, &device).height();
    m_selectionHeight = QFontMetricsF(m_selection, &device).height();
    qreal bottom = m_titleHeight;
    m_noteTop = bottom + m_px(2);
    if (!report.definition.note.isEmpty())
        bottom = m_noteTop + m_smallHeight;
    m_selectionTop = bottom + m_px(2);
    if (!report.selection.isEmpty())
        bottom = m_selectionTop + m_selectionHeight;
    m_headerHeight = bottom + m_px(10);
    m_footerHeight = m_smallHeight + m_px(8);
}

QRectF ReportPageFrame::body() const
{
    return QRectF(m_page.left(), m_page.top() + m_headerHeight, m_page.width(),
                  m_page.height() - m_headerHeight - m_footerHeight);
}

void ReportPageFrame::draw(QPainter& painter, int page, int pages) const
{
    const qreal left = m_page.left();
    const qreal top = m_page.top();
    const qreal width = m_page.width();

    painter.setPen(ink);
    painter.setFont(m_title);
    painter.drawText(QRectF(left, top, width * 0.75, m_titleHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, m_report.definition.title);
    painter.setFont(m_small);
    painter.setPen(quiet);
    painter.drawText(QRectF(left, top, width, m_titleHeight), Qt::AlignRight | Qt::AlignVCenter,
                     m_printed);
    if (!m_report.definition.note.isEmpty())
        painter.drawText(QRectF(left, top + m_noteTop, width, m_smallHeight),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(m_small, painter.device())
                             .elidedText(m_report.definition.note, Qt::ElideRight, width));
    if (!m_report.selection.isEmpty()) {
        painter.setFont(m_selection);
        painter.setPen(ink);
        painter.drawText(QRectF(left, top + m_selectionTop, width, m_selectionHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, m_report.selection);
    }
    const qreal headerRule = top + m_headerHeight - m_px(5);
    painter.setPen(QPen(ink, m_px(1.5)));
    painter.drawLine(QPointF(left, headerRule), QPointF(m_page.right(), headerRule));

    const qreal footerRule = m_page.bottom() - m_footerHeight + m_px(4);
    painter.setPen(QPen(rule, m_px(0.6)));
    painter.drawLine(QPointF(left, footerRule), QPointF(m_page.right(), footerRule));
    painter.setFont(m_small);
    painter.setPen(quiet);
    const QRectF footer(left, footerRule + m_px(3), width, m_smallHeight);
    painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Halvane  \u00b7  ") + m_report.fileName);
    painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter,
                     pages > 0 ? QStringLiteral("Page %1 of %2").arg(page).arg(pages)
                               : QStringLiteral("Page %1").arg(page));
}

} // namespace halvane

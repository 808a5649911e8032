#pragma once

#include "reports/ReportStyle.h"

#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

namespace halvane {

struct PreparedReport;

// What surrounds the body on every page: the title with the print date, the
// note and the selection above, the file name and "Page n of m" below.
class ReportPageFrame {
public:
    ReportPageFrame(const PreparedReport& report, const QPaintDevice& device, const QRectF& page);

    // Where the body goes.
    QRectF body() const;
    // pages is 0 while the page count is not known.
    void draw(QPainter& painter, int page, int pages) const;

private:
    const PreparedReport& m_report;
    QString m_printed;
    QRectF m_page;
    reportstyle::Scale m_px;
    QFont m_title;
    QFont m_small;
    QFont m_selection;
    qreal m_titleHeight = 0;
    qreal m_smallHeight = 0;
    qreal m_selectionHeight = 0;
    qreal m_noteTop = 0;
    qreal m_selectionTop = 0;
    qreal m_headerHeight = 0;
    qreal m_footerHeight = 0;
};

} // namespace halvane

#include "reports/ReportRenderer.h"

#include "reports/PreparedReport.h"
#include "reports/ReportBodyLayout.h"
#include "reports/ReportError.h"
#include "reports/ReportPageFrame.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace halvane {

void renderReport(const PreparedReport& report, QPagedPaintDevice& device)
{
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(ReportErrorNumber::OutputFailed,
                          QStringLiteral("The report %1 cannot be written to its destination.")
                              .arg(report.fileName));
    // The painter's origin is the top left corner of the printable area.
    const QRectF page(QPointF(0, 0),
                      device.pageLayout().paintRectPixels(device.logicalDpiY()).size());
    const ReportPageFrame frame(report, device, page);
    const QRectF body = frame.body();
    const ReportBodyLayout layout(report, device, body.width(), body.height());
    for (int p = 0; p < layout.pageCount(); ++p) {
        if (p > 0)
            device.newPage();
        frame.draw(painter, p + 1, layout.pageCount());
        layout.drawPage(painter, p, body.topLeft());
    }
}

} // namespace halvane

/*
 * Paints a prepared report page by page, on a paged device handed in or into a PDF file. The PDF
 * route sets up a writer and then goes through the same drawing as a device handed in. The page
 * size comes from the device's own page layout, so that layout must be set before the pages are
 * built. All body lines are placed first, which settles the page count, and then the pages are
 * drawn in order.
 */
#include "reports/ReportRenderer.h"

#include "reports/PreparedReport.h"
#include "reports/ReportError.h"

#include <QDir>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace halvane {

namespace {

// Only the size is kept, with the corner moved to 0,0, because pages are drawn with the painter's
// origin already at the printable area's corner. The vertical resolution serves for both
// directions, as it does in Scale.
QRectF printableArea(const QPagedPaintDevice& device)
{
    return QRectF(QPointF(0, 0), device.pageLayout().paintRectPixels(device.logicalDpiY()).size());
}

QPageSize paperForLocale()
{
    return QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                : QPageSize::A4);
}

ReportError cannotWrite(const PreparedReport& report, const QString& destination)
{
    return ReportError(ReportErrorNumber::OutputFailed,
                       QStringLiteral("The report %1 cannot be written to %2. Free some space "
                                      "there or choose another destination, and print it again.")
                           .arg(report.fileName, destination));
}

QString describedFile(const QSaveFile& file)
{
    return QStringLiteral("%1 (%2)").arg(QDir::toNativeSeparators(file.fileName()),
                                         file.errorString());
}

} // namespace

QPageLayout reportPageLayout()
{
    return QPageLayout(paperForLocale(), QPageLayout::Portrait, QMarginsF(12, 12, 12, 12),
                       QPageLayout::Millimeter);
}

// The body gets the room the frame leaves over, so m_frame must stay declared before m_body.
ReportPages::ReportPages(const PreparedReport& report, const QPagedPaintDevice& device)
    : m_frame(report, device, printableArea(device)),
      m_body(report, device, m_frame.body().width(), m_frame.body().height())
{
}

void ReportPages::draw(QPainter& painter, int page) const
{
    // Pages count from 0 here and from 1 at the foot. A total of 0 tells the frame that the number
    // of pages is not known yet.
    m_frame.draw(painter, page + 1, m_body.paginated() ? m_body.pageCount() : 0);
    m_body.drawPage(painter, page, m_frame.body().topLeft());
}

void renderReport(const PreparedReport& report, QPagedPaintDevice& device)
{
    // Every line is placed before the device is opened, so that a list that
    // cannot be paged leaves no output behind.
    ReportPages pages(report, device);
    pages.body().paginate();
    QPainter painter;
    if (!painter.begin(&device))
        throw cannotWrite(report, QStringLiteral("its destination"));
    for (int p = 0; p < pages.body().pageCount(); ++p) {
        // Beginning to paint already opens the first page, so three pages need two calls, and no
        // blank page comes first or last.
        if (p > 0)
            device.newPage();
        pages.draw(painter, p);
    }
}

void writeReportPdf(const PreparedReport& report, const QString& path)
{
    // The file takes its name only once it is written whole, so that a full
    // disk leaves neither half a list nor a damaged earlier one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw cannotWrite(report, describedFile(file));
    {
        // The inner block drops the writer, which writes through the file, before the file is
        // committed. If the rendering throws, commit is never reached and the earlier file stays.
        QPdfWriter writer(&file);
        writer.setPageLayout(reportPageLayout());
        writer.setTitle(report.definition.title);
        writer.setCreator(QStringLiteral("Halvane"));
        renderReport(report, writer);
    }
    if (!file.commit())
        throw cannotWrite(report, describedFile(file));
}

} // namespace halvane

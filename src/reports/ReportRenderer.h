#pragma once

#include "reports/ReportBodyLayout.h"
#include "reports/ReportPageFrame.h"

#include <QPageLayout>

class QPagedPaintDevice;
class QPainter;
class QString;

namespace halvane {

struct PreparedReport;

// Portrait on the locale's paper (Letter where it measures in inches, A4
// elsewhere) with the reports' margins.
QPageLayout reportPageLayout();

// The pages of a report in a paged device's page layout (a printer or a PDF
// writer): on each page the title, print date, note and selection, the column
// headings, a part of the body, and "Page n of m" at the foot.
class ReportPages {
public:
    ReportPages(const PreparedReport& report, const QPagedPaintDevice& device);

    ReportBodyLayout& body() { return m_body; }
    const ReportBodyLayout& body() const { return m_body; }
    // Draws a page whose lines are placed, the painter's origin at the top
    // left corner of the printable area. Until every page is known the foot
    // gives the page's number alone.
    void draw(QPainter& painter, int page) const;

private:
    ReportPageFrame m_frame;
    ReportBodyLayout m_body;
};

// Draws every page of the report on the device. Fails with ReportError
// OutputFailed when the device cannot be painted on.
void renderReport(const PreparedReport& report, QPagedPaintDevice& device);

// Writes the report as a PDF file on the locale's paper. Fails with
// ReportError OutputFailed when the file cannot be written whole; a file of
// that name is then left as it was.
void writeReportPdf(const PreparedReport& report, const QString& path);

} // namespace halvane

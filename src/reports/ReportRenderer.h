#pragma once

class QPagedPaintDevice;

namespace halvane {

struct PreparedReport;

// Draws the report on a paged device (a printer or a PDF writer) with the
// device's page layout: on each page the title, print date, note and
// selection, the column headings, and "Page n of m" at the foot. Fails with
// ReportError OutputFailed when the device cannot be painted on.
void renderReport(const PreparedReport& report, QPagedPaintDevice& device);

} // namespace halvane

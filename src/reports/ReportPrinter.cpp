#include "reports/ReportPrinter.h"

#include "reports/PreparedReport.h"
#include "reports/ReportPreview.h"
#include "reports/ReportRenderer.h"

#include <QWidget>

namespace halvane {

namespace {

void preview(const PreparedReport& report, QWidget* window)
{
    ReportPreview dialog(report, window);
    dialog.exec();
    // A failed print or save closes the preview before its error is shown.
    if (dialog.failure())
        throw *dialog.failure();
}

} // namespace

ReportPrinter::ReportPrinter(QWidget* window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("CrystalReport1"));
}

void ReportPrinter::printReport()
{
    const PreparedReport report = prepareReport(m_fileName, m_formula);
    if (m_pdfOutput.isEmpty())
        preview(report, m_window);
    else
        writeReportPdf(report, m_pdfOutput);
}

} // namespace halvane

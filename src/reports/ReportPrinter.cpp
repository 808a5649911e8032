#include "reports/ReportPrinter.h"

#include "reports/PreparedReport.h"
#include "reports/ReportError.h"
#include "reports/ReportRenderer.h"

#include <QLocale>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWidget>
#include <optional>

namespace halvane {

namespace {

const QMarginsF pageMargins(12, 12, 12, 12); // millimetres

QPageSize paperForLocale()
{
    return QPageSize(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                : QPageSize::A4);
}

void writePdf(const PreparedReport& report, const QString& path)
{
    QPdfWriter writer(path);
    writer.setPageLayout(
        QPageLayout(paperForLocale(), QPageLayout::Portrait, pageMargins, QPageLayout::Millimeter));
    writer.setTitle(report.definition.title);
    writer.setCreator(QStringLiteral("Halvane"));
    renderReport(report, writer);
}

void preview(const PreparedReport& report, QWidget* window)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setPageMargins(pageMargins, QPageLayout::Millimeter);
    printer.setDocName(report.definition.title);
    QPrintPreviewDialog dialog(&printer, window);
    dialog.setWindowTitle(report.definition.title);
    // A failure must not unwind through the dialog's event loop; it is raised
    // once the preview is closed.
    std::optional<ReportError> failure;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
        try {
            renderReport(report, *target);
        } catch (const ReportError& error) {
            failure = error;
        }
    });
    dialog.exec();
    if (failure)
        throw *failure;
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
        writePdf(report, m_pdfOutput);
}

} // namespace halvane

#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace halvane {

// A window's report component. Like a print control, it keeps its report file
// name and selection formula from one run to the next, so every command sets
// both. Reports go to a print preview over the window, from which the operator
// prints or saves a PDF, unless the component is set to write PDF files.
class ReportPrinter : public QObject {
    Q_OBJECT

public:
    explicit ReportPrinter(QWidget* window);

    // A bare file name, looked up in the working directory.
    void setReportFileName(const QString& fileName) { m_fileName = fileName; }
    const QString& reportFileName() const { return m_fileName; }
    // {Table.Column} op number; empty selects every record.
    void setSelectionFormula(const QString& formula) { m_formula = formula; }
    const QString& selectionFormula() const { return m_formula; }
    // Every later run writes this PDF file instead of opening the preview;
    // the empty text goes back to the preview.
    void setPdfOutput(const QString& path) { m_pdfOutput = path; }
    const QString& pdfOutput() const { return m_pdfOutput; }

    // Produces the report at the destination. Fails with ReportError.
    void printReport();

private:
    QWidget* m_window;
    QString m_fileName;
    QString m_formula;
    QString m_pdfOutput;
};

} // namespace halvane

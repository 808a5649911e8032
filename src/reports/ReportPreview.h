#pragma once

#include "reports/ReportError.h"
#include "reports/ReportRenderer.h"

#include <QDialog>
#include <QPrinter>
#include <QTimer>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QSpinBox;

namespace halvane {

// A report on screen one page at a time, from which the operator prints it or
// saves it as a PDF. The window opens at once and answers while the rows are
// read; the first page shows as soon as its rows are in, the rest of the
// report is measured in small steps, and a page is drawn only when it is
// turned to.
class ReportPreview : public QDialog {
    Q_OBJECT

public:
    ReportPreview(const PreparedReport& report, QWidget* parent);

    // A print, save or page that failed, which closed the window.
    const std::optional<ReportError>& failure() const { return m_failure; }
    int shownPage() const { return m_shown; }
    void showPage(int page);

private:
    void paginateSome();
    void showFirstPage();
    void showControls();
    void addPageKey(const QKeySequence& key, const std::function<int()>& page);
    // As large as the page, as far as the screen allows.
    void fitScreen();
    void print();
    void savePdf();
    // Runs a step of the window's own; a failure closes the window.
    void guarded(const std::function<void()>& step);

    const PreparedReport& m_report;
    QPrinter m_printer;
    ReportPages m_pages;
    QPageLayout m_pageLayout; // as the pages were measured
    int m_dpi;
    QTimer m_pagination;
    QLabel* m_page;
    QLabel* m_pageNumber;
    QPushButton* m_previous;
    QPushButton* m_next;
    QSpinBox* m_goTo; // the page number the operator types
    QPushButton* m_print;
    QPushButton* m_save;
    int m_shown = -1; // none while the rows are read
    std::optional<ReportError> m_failure;
};

} // namespace halvane

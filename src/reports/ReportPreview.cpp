#include "reports/ReportPreview.h"

#include "reports/PreparedReport.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace halvane {

namespace {

constexpr int linesPerStep = 2000;       // measured between two looks at the window's events
constexpr int readingLookMs = 10;        // between two looks at whether the rows are read
constexpr int linesBeforeFirstLook = 64; // about a page: the first page waits for no more
constexpr int pageWidthOnScreen = 820;
constexpr qreal screenShare = 0.9; // of the screen's free area, leaving room for its frame

const QPagedPaintDevice& setUp(QPrinter& printer, const PreparedReport& report)
{
    printer.setPageLayout(reportPageLayout());
    printer.setDocName(report.definition.title);
    return printer;
}

} // namespace

ReportPreview::ReportPreview(const PreparedReport& report, QWidget* parent)
    : QDialog(parent), m_report(report), m_printer(QPrinter::HighResolution),
      m_pages(report, setUp(m_printer, report)), m_pageLayout(m_printer.pageLayout()),
      m_dpi(m_printer.logicalDpiY()), m_page(new QLabel), m_pageNumber(new QLabel),
      m_previous(new QPushButton(tr("Previous"))), m_next(new QPushButton(tr("Next"))),
      m_goTo(new QSpinBox), m_print(new QPushButton(tr("Print..."))),
      m_save(new QPushButton(tr("Save PDF...")))
{
    setWindowTitle(report.definition.title);
    m_pageNumber->setObjectName(QStringLiteral("pageNumber"));
    m_previous->setObjectName(QStringLiteral("previousPage"));
    m_next->setObjectName(QStringLiteral("nextPage"));
    m_goTo->setObjectName(QStringLiteral("goToPage"));
    m_goTo->setAccessibleName(tr("Go to page"));
    // A typed number is turned to once it is whole: at Enter or when the field is left.
    m_goTo->setKeyboardTracking(false);
    auto* goToLabel = new QLabel(tr("&Go to page:"));
    goToLabel->setBuddy(m_goTo);
    auto* closeButton = new QPushButton(tr("Close"));
    auto* controls = new QHBoxLayout;
    controls->addWidget(m_previous);
    controls->addWidget(m_pageNumber);
    controls->addWidget(m_next);
    controls->addSpacing(12);
    controls->addWidget(goToLabel);
    controls->addWidget(m_goTo);
    controls->addStretch();
    controls->addWidget(m_print);
    controls->addWidget(m_save);
    controls->addWidget(closeButton);
    auto* scroll = new QScrollArea;
    scroll->setWidget(m_page);
    scroll->setAlignment(Qt::AlignHCenter);
    scroll->setBackgroundRole(QPalette::Dark);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(controls);
    layout->addWidget(scroll);
    fitScreen();

    connect(m_previous, &QPushButton::clicked, this,
            [this] { guarded([this] { showPage(m_shown - 1); }); });
    connect(m_next, &QPushButton::clicked, this,
            [this] { guarded([this] { showPage(m_shown + 1); }); });
    connect(m_goTo, &QSpinBox::valueChanged, this,
            [this](int number) { guarded([this, number] { showPage(number - 1); }); });
    addPageKey(QKeySequence(Qt::Key_PageUp), [this] { return m_shown - 1; });
    addPageKey(QKeySequence(Qt::Key_PageDown), [this] { return m_shown + 1; });
    addPageKey(QKeySequence(Qt::Key_Home), [] { return 0; });
    addPageKey(QKeySequence(Qt::Key_End), [this] { return m_pages.body().pageCount() - 1; });
    connect(m_print, &QPushButton::clicked, this, [this] { guarded([this] { print(); }); });
    connect(m_save, &QPushButton::clicked, this, [this] { guarded([this] { savePdf(); }); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // Enter confirms a typed page number; it presses no button.
    for (QPushButton* button : findChildren<QPushButton*>())
        button->setAutoDefault(false);
    connect(&m_pagination, &QTimer::timeout, this, [this] { guarded([this] { paginateSome(); }); });

    showControls();
    m_pagination.start(readingLookMs);
}

void ReportPreview::addPageKey(const QKeySequence& key, const std::function<int()>& page)
{
    // A shortcut of the window, so that the page scroller does not take the key for itself.
    auto* shortcut = new QShortcut(key, this);
    connect(shortcut, &QShortcut::activated, this, [this, page] {
        if (m_shown >= 0)
            guarded([this, page] { showPage(page()); });
    });
}

void ReportPreview::fitScreen()
{
    const QSizeF paper = m_pageLayout.fullRect().size();
    const int pageHeightOnScreen = qRound(pageWidthOnScreen * paper.height() / paper.width());
    const QSize wanted = QSize(pageWidthOnScreen, pageHeightOnScreen) + QSize(60, 100);
    const QSize room = (QSizeF(screen()->availableGeometry().size()) * screenShare).toSize();
    resize(wanted.boundedTo(room));
}

void ReportPreview::paginateSome()
{
    if (m_shown < 0)
        return showFirstPage();
    if (!m_pages.body().paginate(linesPerStep))
        return showControls();
    m_pagination.stop();
    // The foot of the page shown now gives the page count.
    showPage(m_shown);
}

void ReportPreview::showFirstPage()
{
    if (!m_report.lines.firstRowsRead())
        return;
    while (m_pages.body().pageCount() == 0)
        m_pages.body().paginate(linesBeforeFirstLook);
    showPage(0);
    if (m_pages.body().paginated())
        m_pagination.stop();
    else
        m_pagination.start(0);
}

void ReportPreview::showPage(int page)
{
    page = qBound(0, page, m_pages.body().pageCount() - 1);
    const QRect paper = m_pageLayout.fullRectPixels(m_dpi);
    const qreal zoom = qreal(pageWidthOnScreen) / paper.width();
    QImage image((QSizeF(paper.size()) * zoom).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // Fonts are sized for the printer, then the page is scaled to the screen.
    const int dotsPerMeter = qRound(m_dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(zoom, zoom);
        painter.translate(m_pageLayout.paintRectPixels(m_dpi).topLeft());
        m_pages.draw(painter, page);
    }
    m_page->setPixmap(QPixmap::fromImage(image));
    m_page->resize(image.size());
    m_shown = page;
    showControls();
}

void ReportPreview::showControls()
{
    m_print->setEnabled(m_shown >= 0);
    m_save->setEnabled(m_shown >= 0);
    m_goTo->setEnabled(m_shown >= 0);
    if (m_shown < 0) {
        m_pageNumber->setText(tr("Reading lines..."));
        m_previous->setEnabled(false);
        m_next->setEnabled(false);
        return;
    }
    const int known = m_pages.body().pageCount();
    {
        const QSignalBlocker quiet(m_goTo);
        m_goTo->setRange(1, known);
        m_goTo->setValue(m_shown + 1);
    }
    m_pageNumber->setText(m_pages.body().paginated()
                              ? tr("Page %1 of %2").arg(m_shown + 1).arg(known)
                              : tr("Page %1 of %2 so far...").arg(m_shown + 1).arg(known));
    m_previous->setEnabled(m_shown > 0);
    m_next->setEnabled(m_shown + 1 < known);
}

void ReportPreview::guarded(const std::function<void()>& step)
{
    try {
        step();
    } catch (const ReportError& error) {
        m_pagination.stop();
        m_failure = error;
        reject();
    }
}

void ReportPreview::print()
{
    QPrintDialog dialog(&m_printer, this);
    if (dialog.exec() == QDialog::Accepted)
        renderReport(m_report, m_printer);
}

void ReportPreview::savePdf()
{
    const QString path =
        QFileDialog::getSaveFileName(this, tr("Save PDF"), QString(), tr("PDF files (*.pdf)"));
    if (!path.isEmpty())
        writeReportPdf(m_report, path);
}

} // namespace halvane

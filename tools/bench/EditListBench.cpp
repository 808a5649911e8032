#include "bench/EditListBench.h"

#include "bench/QuietOperator.h"
#include "core/Errors.h"
#include "reports/EditLists.h"
#include "reports/PreparedReport.h"
#include "reports/ReportPreview.h"
#include "reports/ReportPrinter.h"
#include "reports/ReportRenderer.h"
#include "reports/ReportStyle.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>
#include <QThread>
#include <QWidget>
#include <ctime>

namespace halvane::bench {

const QString editListChildArgument = QStringLiteral("--edit-list-child");
const QString firstPageOnly = QStringLiteral("first-page");

namespace {

constexpr int childTimeoutMs = 60 * 60 * 1000;

const EditList& editList(const QString& menuEntry)
{
    for (const EditList& list : editLists()) {
        if (list.menuEntry == menuEntry)
            return list;
    }
    throw Failure(QStringLiteral("There is no edit list %1.").arg(menuEntry));
}

// Keeps the box a failed print shows, so that the bench can name it.
class PrintErrorOperator : public QuietOperator {
public:
    void inform(const QString& text, const QString& title, MessageIcon icon) override
    {
        QuietOperator::inform(text, title, icon);
        box = title + QStringLiteral(": ") + text;
    }

    QString box;
};

double secondsSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// The processor time this process has had, which other programs on a shared
// machine take less from than the wall clock.
double processorSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

// The kernel's high-water mark of this process's resident memory.
qint64 peakResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression hwm(QStringLiteral("VmHWM:\\s*(\\d+) kB"));
    const auto match = hwm.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() * 1024 : 0;
}

qint64 pdfPageCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("The edit list wrote no PDF file %1.").arg(path));
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return QString::fromLatin1(file.readAll()).count(page);
}

struct Floor {
    double seconds = 0;
    double processorSeconds = 0;
    qint64 detailLines = 0;
};

// The list read again and its texts drawn plainly, each report line as it is
// on one line of its own.
Floor drawPlainly(const EditList& list, const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    const double processorStart = processorSeconds();
    const PreparedReport report = prepareReport(list.reportFile, list.formula);
    QPdfWriter writer(path);
    writer.setPageLayout(reportPageLayout());
    QPainter painter(&writer);
    painter.setFont(reportstyle::font(8));
    const QFontMetricsF metrics(painter.font(), &writer);
    const qreal bottom = writer.pageLayout().paintRectPixels(writer.logicalDpiY()).height();
    qreal baseline = metrics.ascent();
    Floor floor;
    for (const ReportLine& line : report.lines) {
        if (baseline + metrics.descent() > bottom) {
            writer.newPage();
            baseline = metrics.ascent();
        }
        painter.drawText(QPointF(0, baseline),
                         (QStringList{line.label} + line.cells).join(QLatin1Char(' ')));
        baseline += metrics.height();
        floor.detailLines += line.kind == ReportLine::Kind::Detail;
    }
    painter.end();
    floor.seconds = secondsSince(timer);
    floor.processorSeconds = processorSeconds() - processorStart;
    return floor;
}

struct PreviewTimes {
    double firstPageSeconds = 0;
    double longestStallSeconds = 0;
};

// The list opened in the preview as its menu command opens it: the time to
// its first page, then, unless firstPage, the longest the window leaves its
// events waiting while it reads the rows and counts the pages.
PreviewTimes openPreview(const EditList& list, bool firstPage)
{
    QElapsedTimer sinceChosen;
    sinceChosen.start();
    const PreparedReport report = prepareReport(list.reportFile, list.formula);
    ReportPreview preview(report, nullptr);
    const auto* pageNumber = preview.findChild<QLabel*>(QStringLiteral("pageNumber"));
    PreviewTimes times;
    QElapsedTimer step;
    bool firstPageShown = false;
    while (!firstPageShown ||
           (!firstPage && pageNumber->text().endsWith(QStringLiteral("so far...")))) {
        step.restart();
        QCoreApplication::processEvents();
        times.longestStallSeconds = std::max(times.longestStallSeconds, secondsSince(step));
        // Idle as the window's own loop is, so that the reading thread has the processor.
        QThread::msleep(1);
        if (!firstPageShown && pageNumber->text().startsWith(QStringLiteral("Page "))) {
            firstPageShown = true;
            times.firstPageSeconds = secondsSince(sinceChosen);
        }
    }
    return times;
}

EditListFigures childFigures(const QString& menuEntry, const QString& line)
{
    const QStringList values = line.split(QLatin1Char(' '));
    if (values.size() != 9)
        throw Failure(QStringLiteral("The edit list %1 gave no figures.").arg(menuEntry));
    return {menuEntry,
            values[0].toLongLong(),
            values[1].toLongLong(),
            values[2].toDouble(),
            values[3].toDouble(),
            values[4].toLongLong(),
            values[5].toDouble(),
            values[6].toDouble(),
            values[7].toDouble(),
            values[8].toDouble()};
}

} // namespace

int runEditListChild(const QString& dir, const QString& menuEntry, bool firstPage)
{
    if (!QDir::setCurrent(dir))
        return 1;
    const EditList& list = editList(menuEntry);
    if (firstPage) {
        const PreviewTimes preview = openPreview(list, true);
        QTextStream(stdout) << "0 0 0 0 " << peakResidentBytes() << " 0 0 "
                            << preview.firstPageSeconds << " 0" << Qt::endl;
        return 0;
    }
    const QString pdf = QDir(dir).filePath(QStringLiteral("bench-edit-list.pdf"));
    QWidget window;
    ReportPrinter printer(&window);
    printer.setPdfOutput(pdf);
    PrintErrorOperator op;
    QElapsedTimer timer;
    timer.start();
    const double processorStart = processorSeconds();
    printEditList(printer, op, list);
    const double seconds = secondsSince(timer);
    const double listProcessorSeconds = processorSeconds() - processorStart;
    const qint64 peak = peakResidentBytes();
    if (!op.box.isEmpty())
        throw Failure(
            QStringLiteral("The edit list %1 was not printed (%2).").arg(menuEntry, op.box));
    const qint64 pages = pdfPageCount(pdf);

    const Floor floor =
        drawPlainly(list, QDir(dir).filePath(QStringLiteral("bench-edit-list-floor.pdf")));
    const PreviewTimes preview = openPreview(list, false);
    QTextStream(stdout) << floor.detailLines << ' ' << pages << ' ' << seconds << ' '
                        << listProcessorSeconds << ' ' << peak << ' ' << floor.seconds << ' '
                        << floor.processorSeconds << ' ' << preview.firstPageSeconds << ' '
                        << preview.longestStallSeconds << Qt::endl;
    return 0;
}

QList<EditListFigures> benchEditLists(const QString& program, const QString& dir, bool firstPage)
{
    QList<EditListFigures> figures;
    for (const EditList& list : editLists()) {
        QTextStream(stderr) << "Edit list " << list.menuEntry << " ..." << Qt::endl;
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(program, {editListChildArgument, dir, list.menuEntry,
                              firstPage ? firstPageOnly : QStringLiteral("whole")});
        if (!child.waitForFinished(childTimeoutMs) || child.exitStatus() != QProcess::NormalExit ||
            child.exitCode() != 0)
            throw Failure(
                QStringLiteral("The edit list %1 failed in its own process.").arg(list.menuEntry));
        figures << childFigures(list.menuEntry,
                                QString::fromLatin1(child.readAllStandardOutput()).trimmed());
        figures.last().firstPageOnly = firstPage;
    }
    return figures;
}

} // namespace halvane::bench

#include "bench/StatusLineProbe.h"

#include "app/StatusLine.h"
#include "bench/BenchWorkspace.h"
#include "bench/QuietOperator.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace halvane::bench {

namespace {

// Keeps the time of each of its paints.
class CountingLabel : public QLabel {
public:
    qint64 paints() const { return m_paintTimes.size(); }
    void resetPaints()
    {
        m_paintTimes.clear();
        m_clock.start();
    }
    qint64 busiestSecond() const
    {
        qint64 most = 0;
        qsizetype first = 0;
        for (qsizetype last = 0; last < m_paintTimes.size(); ++last) {
            while (m_paintTimes.at(last) - m_paintTimes.at(first) >= 1000)
                ++first;
            most = qMax<qint64>(most, last - first + 1);
        }
        return most;
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        m_paintTimes.append(m_clock.elapsed());
        QLabel::paintEvent(event);
    }

private:
    QElapsedTimer m_clock;
    QList<qint64> m_paintTimes; // milliseconds
};

class PaintingOperator : public QuietOperator {
public:
    explicit PaintingOperator(StatusLine& statusLine) : m_statusLine(statusLine) {}

    void status(const QString& text) override
    {
        QuietOperator::status(text);
        m_statusLine.setText(text);
    }
    void progress(qint64 done, qint64 total) override { m_statusLine.setProgress(done, total); }

private:
    StatusLine& m_statusLine;
};

// Lets the event loop run long enough for the status line's pending paint.
void settle()
{
    QEventLoop loop;
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

StatusLineFigures importWithStatusLine(BenchWorkspace& workspace)
{
    QWidget window;
    auto* label = new CountingLabel;
    auto* bar = new QProgressBar;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(label);
    layout->addWidget(bar);
    window.resize(640, 90);
    StatusLine statusLine(label, bar, &window);
    window.show();
    settle();
    label->resetPaints();

    PaintingOperator op(statusLine);
    const CommandFigures import = workspace.importData(op);
    // The last text is painted by the status line's timer, as in the window.
    settle();
    return {import.lines, import.seconds, import.statusWrites, label->paints(),
            label->busiestSecond()};
}

} // namespace halvane::bench

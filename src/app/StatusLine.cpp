#include "app/StatusLine.h"

#include <QLabel>
#include <QProgressBar>

namespace halvane {

namespace {
constexpr int frameMs = 33; // about 30 paints a second
constexpr int barScale = 1000;

// Whether the label shows all of text in the room it has.
bool showsWhole(const QLabel& label, const QString& text)
{
    const QRect room = label.contentsRect();
    const int flags =
        int(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine);
    const QRect needed = label.fontMetrics().boundingRect(room, flags, text);
    return needed.width() <= room.width() && needed.height() <= room.height();
}
} // namespace

StatusLine::StatusLine(QLabel* label, QProgressBar* bar, QObject* parent)
    : QObject(parent), m_label(label), m_bar(bar)
{
    m_bar->setRange(0, barScale);
    m_bar->hide();
    m_pending.setSingleShot(true);
    connect(&m_pending, &QTimer::timeout, this, &StatusLine::flush);
}

void StatusLine::setText(const QString& text)
{
    m_text = text;
    schedule();
}

void StatusLine::setProgress(qint64 done, qint64 total)
{
    m_perMille = total > 0 ? int(double(qBound<qint64>(0, done, total)) * barScale / total) : -1;
    if (total > 0)
        schedule();
    else
        flush();
}

void StatusLine::setBusy(bool busy)
{
    m_busy = busy;
    flush();
}

void StatusLine::schedule()
{
    if (!m_sincePaint.isValid() || m_sincePaint.elapsed() >= frameMs)
        flush();
    else if (!m_pending.isActive())
        m_pending.start(int(frameMs - m_sincePaint.elapsed()));
}

void StatusLine::flush()
{
    m_pending.stop();
    m_label->setText(m_text);
    // A text longer than the room, such as a long file path, is read whole on hovering.
    m_label->setToolTip(showsWhole(*m_label, m_text) ? QString() : m_text);
    m_label->repaint();
    const bool showBar = m_busy || m_perMille >= 0;
    // A range of 0 to 0 is Qt's bar without a measure.
    m_bar->setRange(0, m_busy ? 0 : barScale);
    if (showBar)
        m_bar->setValue(m_busy ? 0 : m_perMille);
    if (showBar == m_bar->isHidden()) {
        m_bar->setVisible(showBar);
        m_bar->parentWidget()->repaint(m_bar->geometry());
    } else if (showBar) {
        m_bar->repaint();
    }
    m_sincePaint.start();
}

} // namespace halvane

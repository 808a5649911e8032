#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

class QLabel;
class QProgressBar;

namespace halvane {

// The status label and the progress bar beneath it; a text the label has no
// room for is its tooltip as well. A command keeps the
// user-interface thread busy, so every write is painted explicitly; writes
// closer together than a frame are folded into one paint, and a timer paints
// the last of them as soon as the event loop runs again.
class StatusLine : public QObject {
public:
    StatusLine(QLabel* label, QProgressBar* bar, QObject* parent);

    void setText(const QString& text);
    // total 0 hides the bar and paints at once: the last text of a counted
    // step is seen before the next step's text replaces it.
    void setProgress(qint64 done, qint64 total);
    // While busy the bar runs without a measure, e.g. while QuickBooks works;
    // what is pending is painted first.
    void setBusy(bool busy);
    // Paints what is pending now, e.g. before a message box covers the window.
    void flush();

private:
    void schedule();

    QLabel* m_label;
    QProgressBar* m_bar;
    QString m_text;
    int m_perMille = -1; // -1: no progress to show
    bool m_busy = false;
    QElapsedTimer m_sincePaint;
    QTimer m_pending;
};

} // namespace halvane

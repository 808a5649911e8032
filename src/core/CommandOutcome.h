#pragma once

#include <QString>
#include <QStringList>

namespace halvane {

// What a command leaves for the operator to read once it has ended: one
// sentence of counts, what a person has to look at, and the error it showed.
struct CommandOutcome {
    QString summary;
    QStringList attention; // one reason each, in the order they arose
    QString failure;       // the text of the first error shown; empty when none

    void needsAttention(const QString& why) { attention << why; }
    bool failed() const { return !failure.isEmpty(); }
    bool needsAttention() const { return !failed() && !attention.isEmpty(); }
    // "completed", "needs attention: …" or "failed: …".
    QString ending() const;
};

// "1 line", "3 lines": a count with its noun.
QString counted(qint64 count, const QString& one, const QString& many);

} // namespace halvane

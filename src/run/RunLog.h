#pragma once

#include <QFile>
#include <QList>
#include <QString>
#include <QTextStream>
#include <optional>

namespace halvane {

// The log of an unattended run: one line per message, with the time, the
// title and the text, to standard output and, when given, appended to a file.
// A message already written in the same step is counted instead of written
// again; the step's end gives one line per repeated message with its count.
class RunLog {
public:
    explicit RunLog(QTextStream& out) : m_out(out) {}
    ~RunLog();

    // Appends every later line to path as well; the reason when it cannot.
    std::optional<QString> appendTo(const QString& path);
    // The run's own lines (titled halvane-run: a step begins, the run ends)
    // end a step, so the counts of its repeats are written before them.
    void write(const QString& title, const QString& text);

private:
    struct Message {
        QString title;
        QString text;
        int repeats = 0;
    };

    void writeLine(const QString& title, const QString& text);
    void writeRepeats();

    QTextStream& m_out;
    QFile m_file;
    QList<Message> m_stepMessages;
};

} // namespace halvane

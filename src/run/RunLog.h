#pragma once

#include <QFile>
#include <QString>
#include <QTextStream>
#include <optional>

namespace halvane {

// The log of an unattended run: one line per message, with the time, the
// title and the text, to standard output and, when given, appended to a file.
class RunLog {
public:
    explicit RunLog(QTextStream& out) : m_out(out) {}

    // Appends every later line to path as well; the reason when it cannot.
    std::optional<QString> appendTo(const QString& path);
    void write(const QString& title, const QString& text);

private:
    QTextStream& m_out;
    QFile m_file;
};

} // namespace halvane

#include "run/RunLog.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>

namespace halvane {

std::optional<QString> RunLog::appendTo(const QString& path)
{
    m_file.setFileName(path);
    if (m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return std::nullopt;
    return QStringLiteral("The log file %1 cannot be opened for writing: %2.")
        .arg(QDir::toNativeSeparators(path), m_file.errorString());
}

void RunLog::write(const QString& title, const QString& text)
{
    // A message of several lines stays one line of the log.
    static const QRegularExpression lineBreaks(QStringLiteral("[\r\n]+"));
    QString oneLine = text;
    oneLine.replace(lineBreaks, QStringLiteral(" / "));
    const QString line =
        QStringLiteral("%1 [%2] %3\n")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                 title, oneLine);
    m_out << line;
    m_out.flush();
    if (m_file.isOpen()) {
        m_file.write(line.toUtf8());
        m_file.flush();
    }
}

} // namespace halvane

#include "run/RunLog.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>

namespace halvane {

namespace {

bool isRunLine(const QString& title)
{
    return title == QLatin1String("halvane-run");
}

// A message of several lines stays one line of the log.
QString asOneLine(const QString& text)
{
    static const QRegularExpression lineBreaks(QStringLiteral("[\r\n]+"));
    QString oneLine = text;
    return oneLine.replace(lineBreaks, QStringLiteral(" / "));
}

} // namespace

RunLog::~RunLog()
{
    writeRepeats();
}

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
    const QString oneLine = asOneLine(text);
    if (isRunLine(title)) {
        writeRepeats();
        writeLine(title, oneLine);
        return;
    }
    for (Message& seen : m_stepMessages) {
        if (seen.title == title && seen.text == oneLine) {
            ++seen.repeats;
            return;
        }
    }
    m_stepMessages.append({title, oneLine});
    writeLine(title, oneLine);
}

void RunLog::writeRepeats()
{
    for (const Message& message : std::as_const(m_stepMessages)) {
        if (message.repeats > 0)
            writeLine(message.title,
                      message.text +
                          QStringLiteral(" (the same message %1 more)")
                              .arg(message.repeats == 1
                                       ? QStringLiteral("once")
                                       : QStringLiteral("%1 times").arg(message.repeats)));
    }
    m_stepMessages.clear();
}

void RunLog::writeLine(const QString& title, const QString& text)
{
    const QString line =
        QStringLiteral("%1 [%2] %3\n")
            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                 title, text);
    m_out << line;
    m_out.flush();
    if (m_file.isOpen()) {
        m_file.write(line.toUtf8());
        m_file.flush();
    }
}

} // namespace halvane

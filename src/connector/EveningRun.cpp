#include "connector/EveningRun.h"

#include "connector/RelayProcessor.h"
#include "connector/WebConnectorService.h"
#include "run/RunProgram.h"

#include <QRegularExpression>
#include <QTextStream>

namespace halvane {

EveningRun::EveningRun(const QStringList& runArguments, int sliceDays)
{
    m_thread = std::thread([this, runArguments, sliceDays] {
        QString log;
        QTextStream out(&log);
        QTextStream err(&log);
        RunSeams seams;
        seams.program = connectorProgram;
        seams.sliceDays = sliceDays;
        seams.processors = [this] { return std::make_unique<RelayProcessor>(m_relay); };
        seams.stepBegins = [this](qsizetype step, qsizetype count) {
            m_percent = int(step * 100 / count);
        };
        const int status = runProgram(runArguments, out, err, seams);
        out.flush();
        err.flush();
        // Read only once the thread has ended.
        m_status = status;
        m_log = log;
        m_relay.finish();
    });
}

EveningRun::~EveningRun()
{
    abandon(sessionEnded);
    join();
}

void EveningRun::abandon(const QString& reason)
{
    m_relay.giveUp(reason);
}

void EveningRun::join()
{
    if (m_thread.joinable())
        m_thread.join();
}

int EveningRun::status()
{
    join();
    return m_status;
}

QString EveningRun::lastLine()
{
    join();
    const QStringList lines = m_log.split(u'\n', Qt::SkipEmptyParts);
    return lines.isEmpty() ? QString() : lines.last();
}

QString EveningRun::stoppedText()
{
    join();
    // Lines are "DATE TIME [TITLE] TEXT"; the text is what the Web Connector shows.
    static const QRegularExpression errorLine(QStringLiteral("^\\S+ \\S+ \\[Error\\] (.*)$"));
    const QStringList lines = m_log.split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QRegularExpressionMatch match = errorLine.match(lines[i]);
        if (match.hasMatch())
            return match.captured(1) + u' ' + lastLine();
    }
    return lastLine();
}

} // namespace halvane

#include "connector/EveningRun.h"

#include "connector/RelayProcessor.h"
#include "connector/WebConnectorService.h"
#include "run/RunProgram.h"

#include <QTextStream>

namespace halvane {

EveningRun::EveningRun(const QStringList& runArguments)
{
    m_thread = std::thread([this, runArguments] {
        QString log;
        QTextStream out(&log);
        QTextStream err(&log);
        RunSeams seams;
        seams.program = connectorProgram;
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
    abandon(QStringLiteral("The Web Connector's session ended before QuickBooks answered."));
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

} // namespace halvane

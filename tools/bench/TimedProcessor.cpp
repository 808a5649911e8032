#include "bench/TimedProcessor.h"

#include <QElapsedTimer>
#include <algorithm>

namespace halvane::bench {

namespace {

// Adds the time from its making to its end, also when an operation fails.
class Stopwatch {
public:
    explicit Stopwatch(double& seconds) : m_seconds(seconds) { m_timer.start(); }
    ~Stopwatch() { m_seconds += double(m_timer.nsecsElapsed()) / 1e9; }
    Stopwatch(const Stopwatch&) = delete;
    Stopwatch& operator=(const Stopwatch&) = delete;

private:
    double& m_seconds;
    QElapsedTimer m_timer;
};

class TimedProcessor final : public RequestProcessor {
public:
    TimedProcessor(std::unique_ptr<RequestProcessor> processor,
                   std::shared_ptr<QuickBooksFigures> figures)
        : m_processor(std::move(processor)), m_figures(std::move(figures))
    {
    }
    ~TimedProcessor() override
    {
        // The processor's own cleanup of an open session is QuickBooks' time too.
        const Stopwatch stopwatch(m_figures->seconds);
        m_processor.reset();
    }

    void OpenConnection(const QString& appId, const QString& appName) override
    {
        const Stopwatch stopwatch(m_figures->seconds);
        m_processor->OpenConnection(appId, appName);
    }
    QString BeginSession(const QString& companyFile, int openMode) override
    {
        const Stopwatch stopwatch(m_figures->seconds);
        return m_processor->BeginSession(companyFile, openMode);
    }
    QByteArray ProcessRequest(const QString& ticket, const QString& request) override
    {
        QByteArray response;
        {
            const Stopwatch stopwatch(m_figures->seconds);
            response = m_processor->ProcessRequest(ticket, request);
        }
        m_figures->largestResponseBytes =
            std::max(m_figures->largestResponseBytes, qint64(response.size()));
        return response;
    }
    void EndSession(const QString& ticket) override
    {
        const Stopwatch stopwatch(m_figures->seconds);
        m_processor->EndSession(ticket);
    }
    void CloseConnection() override
    {
        const Stopwatch stopwatch(m_figures->seconds);
        m_processor->CloseConnection();
    }
    void setNoticeReceiver(ProcessorNotice notice) override
    {
        m_processor->setNoticeReceiver(std::move(notice));
    }

private:
    std::unique_ptr<RequestProcessor> m_processor;
    std::shared_ptr<QuickBooksFigures> m_figures;
};

} // namespace

RequestProcessorFactory timedProcessors(RequestProcessorFactory processors,
                                        std::shared_ptr<QuickBooksFigures> figures)
{
    return [processors = std::move(processors),
            figures = std::move(figures)]() -> std::unique_ptr<RequestProcessor> {
        return std::make_unique<TimedProcessor>(processors(), figures);
    };
}

} // namespace halvane::bench

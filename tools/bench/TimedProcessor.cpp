#include "bench/TimedProcessor.h"

#include <QElapsedTimer>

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
    TimedProcessor(std::unique_ptr<RequestProcessor> processor, std::shared_ptr<double> seconds)
        : m_processor(std::move(processor)), m_seconds(std::move(seconds))
    {
    }
    ~TimedProcessor() override
    {
        // The processor's own cleanup of an open session is QuickBooks' time too.
        const Stopwatch stopwatch(*m_seconds);
        m_processor.reset();
    }

    void OpenConnection(const QString& appId, const QString& appName) override
    {
        const Stopwatch stopwatch(*m_seconds);
        m_processor->OpenConnection(appId, appName);
    }
    QString BeginSession(const QString& companyFile, int openMode) override
    {
        const Stopwatch stopwatch(*m_seconds);
        return m_processor->BeginSession(companyFile, openMode);
    }
    QString ProcessRequest(const QString& ticket, const QString& request) override
    {
        const Stopwatch stopwatch(*m_seconds);
        return m_processor->ProcessRequest(ticket, request);
    }
    void EndSession(const QString& ticket) override
    {
        const Stopwatch stopwatch(*m_seconds);
        m_processor->EndSession(ticket);
    }
    void CloseConnection() override
    {
        const Stopwatch stopwatch(*m_seconds);
        m_processor->CloseConnection();
    }
    void setNoticeReceiver(ProcessorNotice notice) override
    {
        m_processor->setNoticeReceiver(std::move(notice));
    }

private:
    std::unique_ptr<RequestProcessor> m_processor;
    std::shared_ptr<double> m_seconds;
};

} // namespace

RequestProcessorFactory timedProcessors(RequestProcessorFactory processors,
                                        std::shared_ptr<double> seconds)
{
    return [processors = std::move(processors),
            seconds = std::move(seconds)]() -> std::unique_ptr<RequestProcessor> {
        return std::make_unique<TimedProcessor>(processors(), seconds);
    };
}

} // namespace halvane::bench

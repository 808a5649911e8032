#pragma once

#include "connector/RequestRelay.h"

#include <QString>
#include <QStringList>
#include <atomic>
#include <thread>

namespace halvane {

// Why a run stops that was still waiting on a session that has ended.
inline const QString sessionEnded =
    QStringLiteral("The Web Connector's session ended before QuickBooks answered.");

// One evening: halvane-run's steps on a thread of their own, asking
// QuickBooks through the relay, logged as halvane-run logs them.
class EveningRun {
public:
    // runArguments as halvane-run takes them, --workspace included; the import
    // in slices of sliceDays days (0: the whole range at once).
    EveningRun(const QStringList& runArguments, int sliceDays);
    // Gives up on QuickBooks' answers and waits for the run to stop.
    ~EveningRun();
    EveningRun(const EveningRun&) = delete;
    EveningRun& operator=(const EveningRun&) = delete;

    RequestRelay& relay() { return m_relay; }
    // How far the steps have come, 0 to 99, while the run goes on.
    int percentDone() const { return m_percent; }

    // Once the relay has said the run ended: halvane-run's exit status, and
    // the last line of its log.
    int status();
    QString lastLine();
    // What the operator needs when the run stopped: the last error it showed
    // and the line it stopped with.
    QString stoppedText();
    // Stops waiting on the Web Connector: the run stops with this reason.
    void abandon(const QString& reason);

private:
    void join();

    RequestRelay m_relay;
    std::atomic<int> m_percent{0};
    int m_status = 1;
    QString m_log;
    std::thread m_thread;
};

} // namespace halvane

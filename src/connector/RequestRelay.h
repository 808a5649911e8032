#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace halvane {

// Where the run stands when the Web Connector calls.
struct RunTurn {
    std::optional<QString> request; // waiting for QuickBooks' answer to it
    bool ended = false;             // no request follows
    // Neither: the run works on a step that needs no QuickBooks.
};

// Carries qbXML between the run, on a thread of its own, and the Web
// Connector's calls: the run asks and waits; the Web Connector is handed the
// request and brings back QuickBooks' answer.
class RequestRelay {
public:
    // The run's side. Waits for QuickBooks' answer as UTF-8; throws Failure
    // with what QuickBooks or the Web Connector said when none comes.
    QByteArray ask(const QString& request);
    // The run has ended: no request follows.
    void finish();

    // The Web Connector's side. Waits until the run asks or ends, at most
    // within.
    RunTurn awaitRequest(std::chrono::milliseconds within);
    // Waits at most within for the run to end; whether it has.
    bool awaitEnd(std::chrono::milliseconds within);
    void answer(const QByteArray& response);
    void answerFailure(const QString& description);
    // No answer will come, to this request or any later one; the first
    // reason given stands.
    void giveUp(const QString& description);

private:
    void deliver(std::optional<QByteArray> response, const QString& failure);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::optional<QString> m_request;
    std::optional<QByteArray> m_response;
    QString m_failure;
    bool m_answered = false;
    bool m_finished = false;
    std::optional<QString> m_givenUp;
};

} // namespace halvane

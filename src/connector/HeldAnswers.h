#pragma once

#include <QByteArray>
#include <QHttpServerResponder>
#include <chrono>
#include <memory>

namespace halvane {

// Answers sent a while after their calls, while the service answers the calls
// that come meanwhile; at most capacity of them at once, so that a flood of
// calls cannot make the service keep an unbounded number.
class HeldAnswers {
public:
    explicit HeldAnswers(qsizetype capacity);

    bool full() const { return *m_held >= m_capacity; }
    // Sends the answer through responder after delay, unless its connection
    // has closed by then. Not when full().
    void hold(QHttpServerResponder&& responder, const QByteArray& mimeType, const QByteArray& body,
              QHttpServerResponder::StatusCode status, std::chrono::milliseconds delay);

private:
    qsizetype m_capacity;
    // Shared with the answers held, which may outlive this.
    std::shared_ptr<qsizetype> m_held = std::make_shared<qsizetype>(0);
};

} // namespace halvane

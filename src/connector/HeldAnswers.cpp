#include "connector/HeldAnswers.h"

#include <QTcpSocket>
#include <QTimer>

namespace halvane {

namespace {

// Counted among the held while it lives.
struct HeldAnswer {
    HeldAnswer(QHttpServerResponder&& responder, std::shared_ptr<qsizetype> held)
        : responder(std::move(responder)), held(std::move(held))
    {
        ++*this->held;
    }
    ~HeldAnswer() { --*held; }
    HeldAnswer(const HeldAnswer&) = delete;
    HeldAnswer& operator=(const HeldAnswer&) = delete;

    QHttpServerResponder responder;
    std::shared_ptr<qsizetype> held;
};

} // namespace

HeldAnswers::HeldAnswers(qsizetype capacity) : m_capacity(capacity) {}

void HeldAnswers::hold(QHttpServerResponder&& responder, const QByteArray& mimeType,
                       const QByteArray& body, QHttpServerResponder::StatusCode status,
                       std::chrono::milliseconds delay)
{
    Q_ASSERT(!full());
    QTcpSocket* connection = responder.socket();
    auto answer = std::make_shared<HeldAnswer>(std::move(responder), m_held);
    // Timed on the connection, so that nothing is written to one the caller
    // has hung up meanwhile: the responder would write to it unchecked.
    QTimer::singleShot(int(delay.count()), connection,
                       [answer, connection, mimeType, body, status] {
                           if (connection->state() == QAbstractSocket::ConnectedState)
                               answer->responder.write(body, mimeType, status);
                       });
}

} // namespace halvane

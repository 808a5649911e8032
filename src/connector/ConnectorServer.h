#pragma once

#include <QHostAddress>
#include <QHttpServer>
#include <QString>
#include <memory>

namespace halvane {

class HeldAnswers;
class WebConnectorService;

// Where and how the service listens.
struct ListenOptions {
    QHostAddress address;
    quint16 port = 0;        // 0: any free port
    QString certificateFile; // both empty: plain HTTP, on the loopback address only
    QString keyFile;
    qsizetype maxBodyBytes = 64 * 1024 * 1024;
    // Refused sign-ins whose delayed answers are held at once; past them a
    // sign-in is answered "busy" unchecked.
    qsizetype maxHeldRefusals = 16;
};

// The service on HTTP: every POST's body is one call of the Web Connector. A
// refused sign-in's answer is held back without holding up other callers.
class ConnectorServer {
public:
    explicit ConnectorServer(WebConnectorService& service);
    ~ConnectorServer();

    // Starts listening; returns the port, or throws Failure saying why it
    // cannot (no certificate off the loopback, an unreadable certificate or
    // key, the port taken).
    quint16 listen(const ListenOptions& options);

private:
    void answer(const QHttpServerRequest& request, QHttpServerResponder&& responder);

    WebConnectorService& m_service;
    qsizetype m_maxBodyBytes = 0;
    std::unique_ptr<HeldAnswers> m_refusals;
    QHttpServer m_server;
};

} // namespace halvane

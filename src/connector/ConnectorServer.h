#pragma once

#include <QHostAddress>
#include <QHttpServer>
#include <QString>
#include <optional>

namespace halvane {

class WebConnectorService;

// Where and how the service listens.
struct ListenOptions {
    QHostAddress address;
    quint16 port = 0;        // 0: any free port
    QString certificateFile; // both empty: plain HTTP, on the loopback address only
    QString keyFile;
    qsizetype maxBodyBytes = 64 * 1024 * 1024;
};

// The service on HTTP: every POST's body is one call of the Web Connector.
class ConnectorServer {
public:
    explicit ConnectorServer(WebConnectorService& service);

    // Starts listening; returns the port, or throws Failure saying why it
    // cannot (no certificate off the loopback, an unreadable certificate or
    // key, the port taken).
    quint16 listen(const ListenOptions& options);

private:
    WebConnectorService& m_service;
    qsizetype m_maxBodyBytes = 0;
    QHttpServer m_server;
};

} // namespace halvane

#pragma once

#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>

namespace halvane {

// Refuses a request once more than limit bytes of it have come in, as they
// come: Qt HTTP Server reads a body whole before anyone sees it, so one sent
// in chunks, or longer than it said, would otherwise be held whole however
// large. The connection is answered 413 where it still listens, and cut.
// The count starts again each time the service has answered on it.
void boundIntake(QTcpSocket& socket, qint64 limit);

// A listening socket whose connections are bound so before Qt HTTP Server
// reads them; Server is QTcpServer, or QSslServer for HTTPS.
template <class Server> class BoundedServer : public Server {
public:
    BoundedServer(qint64 limit, QObject* parent) : Server(parent), m_limit(limit) {}

    QTcpSocket* nextPendingConnection() override
    {
        QTcpSocket* socket = Server::nextPendingConnection();
        if (socket)
            boundIntake(*socket, m_limit);
        return socket;
    }

private:
    qint64 m_limit;
};

} // namespace halvane

#include "connector/BoundedIntake.h"

#include <memory>

namespace halvane {

void boundIntake(QTcpSocket& socket, qint64 limit)
{
    // Connected before Qt HTTP Server's own reader, which takes everything
    // that has come each time: what is waiting now is what came since.
    const auto received = std::make_shared<qint64>(socket.bytesAvailable());
    QObject::connect(&socket, &QIODevice::readyRead, &socket, [&socket, limit, received] {
        *received += socket.bytesAvailable();
        if (*received <= limit)
            return;
        // Qt HTTP Server's reader is not to read what stays unread.
        QObject::disconnect(&socket, &QIODevice::readyRead, nullptr, nullptr);
        socket.write("HTTP/1.1 413 Payload Too Large\r\nContent-Length: 0\r\nConnection: "
                     "close\r\n\r\n");
        socket.flush();
        socket.abort();
    });
    QObject::connect(&socket, &QIODevice::bytesWritten, &socket, [received] { *received = 0; });
}

} // namespace halvane

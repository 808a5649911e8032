#include "ThrowawayCertificate.h"
#include "connector/ConnectorServer.h"
#include "connector/WebConnectorService.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

constexpr qsizetype maxBody = 64 * 1024;
constexpr qint64 sent = 64 * 1024 * 1024; // a thousand times the limit
constexpr qint64 piece = 256 * 1024;

// A service on loopback whose bodies may be 64 KiB: over HTTPS when
// certificateFile and keyFile are given.
struct SmallService {
    explicit SmallService(const QString& certificateFile = {}, const QString& keyFile = {})
        : service(ConnectorSettings{}), server(service)
    {
        ListenOptions listening;
        listening.address = QHostAddress::LocalHost;
        listening.certificateFile = certificateFile;
        listening.keyFile = keyFile;
        listening.maxBodyBytes = maxBody;
        port = server.listen(listening);
    }
    WebConnectorService service;
    ConnectorServer server;
    quint16 port = 0;
};

// A connection to the service, encrypted when certificateFile is the one to trust.
void connectTo(QSslSocket& socket, quint16 port, const QString& certificateFile)
{
    if (certificateFile.isEmpty()) {
        socket.connectToHost(QHostAddress::LocalHost, port);
        return;
    }
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setCaCertificates(QSslCertificate::fromPath(certificateFile));
    socket.setSslConfiguration(tls);
    socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), port);
}

QByteArray postHeaders(const QByteArray& lengthHeader)
{
    return "POST / HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml; charset=utf-8\r\n"
           "SOAPAction: \"http://developer.intuit.com/serverVersion\"\r\n" +
           lengthHeader + "\r\n\r\n";
}

// The body comes as an endless stream of chunks, or of bytes after a length
// far past the limit: how much of it went out before the service cut the
// connection, if it did.
struct Sending {
    qint64 bytesOut = 0;
    bool cut = false;
};

Sending sendPastTheLimit(quint16 port, const QString& certificateFile, const QByteArray& headers,
                         const QByteArray& pieceText)
{
    QSslSocket socket;
    connectTo(socket, port, certificateFile);
    Sending sending;
    QObject::connect(&socket, &QTcpSocket::disconnected, [&] { sending.cut = true; });
    QObject::connect(&socket, &QTcpSocket::errorOccurred, [&] { sending.cut = true; });
    QObject::connect(&socket, &QTcpSocket::bytesWritten,
                     [&](qint64 bytes) { sending.bytesOut += bytes; });
    socket.write(headers);
    qint64 written = 0;
    QElapsedTimer sinceLastWrite;
    sinceLastWrite.start();
    // The service runs on this thread: its events are handled between writes.
    while (!sending.cut && sinceLastWrite.elapsed() < 5000) {
        if (written < sent && socket.bytesToWrite() < piece) {
            socket.write(pieceText);
            written += pieceText.size();
            sinceLastWrite.restart();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return sending;
}

// One whole exchange on a connection kept open: the answer's status line.
QByteArray exchange(QSslSocket& socket, const QByteArray& body)
{
    socket.write(postHeaders("Content-Length: " + QByteArray::number(body.size())) + body);
    QByteArray answer;
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000 && socket.state() == QAbstractSocket::ConnectedState) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        answer += socket.readAll();
        const qsizetype headersEnd = answer.indexOf("\r\n\r\n");
        const qsizetype lengthAt = answer.toLower().indexOf("content-length:");
        if (headersEnd < 0 || lengthAt < 0)
            continue;
        const qint64 length =
            answer.mid(lengthAt + 15, answer.indexOf("\r\n", lengthAt) - lengthAt - 15)
                .trimmed()
                .toLongLong();
        if (answer.size() >= headersEnd + 4 + length)
            break;
    }
    return answer.left(answer.indexOf("\r\n"));
}

} // namespace

TEST(BoundedIntake, ABodyPastTheLimitIsCutOffAsItComesNotReadWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(makeCertificate(dir));
    const QByteArray filler(piece, 'a');
    const struct {
        const char* name;
        QByteArray headers;
        QByteArray piece;
    } cases[] = {
        {"chunked, no length said", postHeaders("Transfer-Encoding: chunked"),
         QByteArray::number(piece, 16) + "\r\n" + filler + "\r\n"},
        {"a length said past the limit", postHeaders("Content-Length: 1073741824"), filler},
    };
    for (const bool https : {false, true})
        for (const auto& sending : cases) {
            SCOPED_TRACE(std::string(https ? "HTTPS, " : "HTTP, ") + sending.name);
            const QString certificate = https ? dir.filePath(certificateName) : QString();
            SmallService service(certificate, https ? dir.filePath(keyName) : QString());
            const Sending result =
                sendPastTheLimit(service.port, certificate, sending.headers, sending.piece);
            EXPECT_TRUE(result.cut);
            EXPECT_GT(result.bytesOut, maxBody) << "the connection carried the body";
            // What went out is what the kernel's buffers took on the way, not the stream.
            EXPECT_LT(result.bytesOut, sent / 2);
        }
}

TEST(BoundedIntake, CallsWithinTheLimitOnOneConnectionAreEachAnswered)
{
    SmallService service;
    QSslSocket socket;
    connectTo(socket, service.port, QString());
    ASSERT_TRUE(socket.waitForConnected(10000));
    // Together four times the limit; each within it, and refused as no envelope.
    const QByteArray body(maxBody, 'a');
    for (int call = 0; call < 4; ++call) {
        SCOPED_TRACE(call);
        EXPECT_EQ(exchange(socket, body), "HTTP/1.1 500 Internal Server Error");
    }
}

#include "connector/ConnectorServer.h"

#include "connector/BoundedIntake.h"
#include "connector/HeldAnswers.h"
#include "connector/SoapAnswer.h"
#include "connector/WebConnectorService.h"
#include "core/Errors.h"

#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <memory>

namespace halvane {

namespace {

// Room for a request's line and headers beside its body.
constexpr qsizetype headerBytes = 64 * 1024;

QByteArray fileBytes(const QString& path, const QString& what)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("The %1 file %2 cannot be read: %3.")
                          .arg(what, QDir::toNativeSeparators(path), file.errorString()));
    return file.readAll();
}

QSslConfiguration tlsFrom(const ListenOptions& options)
{
    const QSslCertificate certificate(fileBytes(options.certificateFile, "certificate"), QSsl::Pem);
    if (certificate.isNull())
        throw Failure(QStringLiteral("%1 holds no PEM certificate.")
                          .arg(QDir::toNativeSeparators(options.certificateFile)));
    const QByteArray keyText = fileBytes(options.keyFile, "key");
    QSslKey key(keyText, QSsl::Rsa, QSsl::Pem);
    if (key.isNull())
        key = QSslKey(keyText, QSsl::Ec, QSsl::Pem);
    if (key.isNull())
        throw Failure(QStringLiteral("%1 holds no unencrypted PEM private key (RSA or EC).")
                          .arg(QDir::toNativeSeparators(options.keyFile)));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificate);
    tls.setPrivateKey(key);
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone); // the Web Connector shows no certificate
    return tls;
}

} // namespace

ConnectorServer::ConnectorServer(WebConnectorService& service) : m_service(service)
{
    // The .qwc file's support address: whoever opens it learns what it is.
    m_server.route(QStringLiteral("/"), QHttpServerRequest::Method::Get, [] {
        return QHttpServerResponse(
            "text/plain; charset=utf-8",
            "halvane-connector: the QuickBooks Web Connector's service for Halvane. The office's "
            "administrator looks after it; see docs/web-connector-service.md.\n");
    });
    m_server.route(QStringLiteral("/"), QHttpServerRequest::Method::Post,
                   [this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
                       answer(request, std::move(responder));
                   });
}

ConnectorServer::~ConnectorServer() = default;

void ConnectorServer::answer(const QHttpServerRequest& request, QHttpServerResponder&& responder)
{
    // A body larger still is cut off as it comes (BoundedIntake); one within
    // the room left for headers arrives, and is refused here on its declared
    // length, or by the SOAP layer.
    if (request.value("Content-Length").toLongLong() > m_maxBodyBytes) {
        responder.write(QHttpServerResponder::StatusCode::PayloadTooLarge);
        return;
    }
    const ServiceAnswer answer = m_service.answer(
        request.body(), m_refusals->full() ? RefusalRoom::Full : RefusalRoom::Left);
    const QByteArray mimeType = "text/xml; charset=utf-8";
    const auto status = answer.isFault ? QHttpServerResponder::StatusCode::InternalServerError
                                       : QHttpServerResponder::StatusCode::Ok;
    if (answer.holdBack > std::chrono::milliseconds::zero())
        m_refusals->hold(std::move(responder), mimeType, answer.envelope, status, answer.holdBack);
    else
        responder.write(answer.envelope, mimeType, status);
}

quint16 ConnectorServer::listen(const ListenOptions& options)
{
    const bool plain = options.certificateFile.isEmpty() && options.keyFile.isEmpty();
    if (plain && !options.address.isLoopback())
        throw Failure(QStringLiteral("Without --certificate and --key the service listens only on "
                                     "the loopback address (127.0.0.1 or ::1), as the Web "
                                     "Connector itself allows plain HTTP only to localhost. Give "
                                     "the certificate and key to listen on %1.")
                          .arg(options.address.toString()));
    if (options.certificateFile.isEmpty() != options.keyFile.isEmpty())
        throw Failure(QStringLiteral("--certificate and --key go together: give both."));
    m_maxBodyBytes = options.maxBodyBytes;
    m_refusals = std::make_unique<HeldAnswers>(options.maxHeldRefusals);
    const qint64 limit = options.maxBodyBytes + headerBytes;
    std::unique_ptr<QTcpServer> listener;
    if (plain) {
        listener = std::make_unique<BoundedServer<QTcpServer>>(limit, nullptr);
    } else {
        const QSslConfiguration tls = tlsFrom(options);
        auto tlsListener = std::make_unique<BoundedServer<QSslServer>>(limit, nullptr);
        tlsListener->setSslConfiguration(tls);
        listener = std::move(tlsListener);
    }
    if (!listener->listen(options.address, options.port))
        throw Failure(
            QStringLiteral("The service cannot listen on %1 port %2 (it may be in use, or "
                           "need more rights); choose another with --listen.")
                .arg(options.address.toString())
                .arg(options.port));
    const quint16 port = listener->serverPort();
    m_server.bind(listener.release()); // which makes it the HTTP server's child
    return port;
}

} // namespace halvane

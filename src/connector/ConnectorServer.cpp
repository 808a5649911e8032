#include "connector/ConnectorServer.h"

#include "connector/SoapAnswer.h"
#include "connector/WebConnectorService.h"
#include "core/Errors.h"

#include <QDir>
#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>

namespace halvane {

namespace {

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
    m_server.route(
        QStringLiteral("/"), QHttpServerRequest::Method::Post,
        [this](const QHttpServerRequest& request) {
            // A body past the limit is refused unread by the SOAP layer too;
            // one that says so beforehand is refused on its word.
            if (request.value("Content-Length").toLongLong() > m_maxBodyBytes)
                return QHttpServerResponse(QHttpServerResponse::StatusCode::PayloadTooLarge);
            const ServiceAnswer answer = m_service.answer(request.body());
            return QHttpServerResponse("text/xml; charset=utf-8", answer.envelope,
                                       answer.isFault
                                           ? QHttpServerResponse::StatusCode::InternalServerError
                                           : QHttpServerResponse::StatusCode::Ok);
        });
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
    if (!plain)
        m_server.sslSetup(tlsFrom(options));
    m_maxBodyBytes = options.maxBodyBytes;
    const quint16 port = m_server.listen(options.address, options.port);
    if (port == 0)
        throw Failure(
            QStringLiteral("The service cannot listen on %1 port %2 (it may be in use, or "
                           "need more rights); choose another with --listen.")
                .arg(options.address.toString())
                .arg(options.port));
    return port;
}

} // namespace halvane

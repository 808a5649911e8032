#pragma once

#include "connector/WebConnectorService.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace halvane {

// The QuickBooks Web Connector as the service meets it, for the tests and the
// bench: each call an envelope as the Web Connector writes it, each answer
// read from the WSDL's result element. The transport is a function, so that
// the same calls go straight to a service or over HTTPS. An answer that is no
// SOAP answer, or a call that fails on the way, throws Failure saying so.
class WebConnectorStandIn {
public:
    using Transport = std::function<QByteArray(const QString& operation, const QByteArray& body)>;
    explicit WebConnectorStandIn(Transport transport) : m_transport(std::move(transport)) {}

    QString serverVersion();
    QString clientVersion(const QString& version);
    QStringList authenticate(const QString& user, const QString& password);
    QString sendRequestXml(const QString& ticket);
    int receiveResponseXml(const QString& ticket, const QString& response,
                           const QString& hresult = {}, const QString& message = {});
    QString connectionError(const QString& ticket, const QString& hresult, const QString& message);
    QString getLastError(const QString& ticket);
    QString closeConnection(const QString& ticket);

    // A whole update as the Web Connector runs it, QuickBooks answering each
    // request through answerOf: the answers of the calls after authenticate
    // (the percentages, then getLastError's text on a negative one, then
    // closeConnection's).
    struct Update {
        QStringList authenticated;
        QList<int> percentages;
        QString lastError;
        QString closed;
    };
    Update runUpdate(const QString& user, const QString& password,
                     const std::function<QString(const QString& request)>& answerOf);

private:
    QStringList call(const QString& operation, const QList<QPair<QString, QString>>& arguments,
                     const QString& resultElement);

    Transport m_transport;
};

// A transport straight to the service, in this process.
WebConnectorStandIn::Transport directTo(WebConnectorService& service);

// The Web Connector's side of HTTP: each call a POST with its SOAPAction; over
// HTTPS when certificateFile names the only certificate to trust. Waits for
// each answer in an event loop of its own.
WebConnectorStandIn::Transport overNetwork(QNetworkAccessManager& network, const QUrl& url,
                                           const QString& certificateFile = {});

// The port a halvane-connector process says it serves plain HTTP on, once it
// has said so; throws Failure with what it said when it stops saying anything.
quint16 listeningPort(QProcess& service);

} // namespace halvane

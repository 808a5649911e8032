#include "connector/WebConnectorStandIn.h"

#include "core/Errors.h"
#include "qbxml/XmlDocument.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace halvane {

namespace {

QString escaped(QString text)
{
    return text.replace(u'&', QLatin1StringView("&amp;")).replace(u'<', QLatin1StringView("&lt;"));
}

// The first sendRequestXML carries what QuickBooks said of itself.
const QString hostResponse = QStringLiteral("<QBXML><QBXMLMsgsRs><HostQueryRs statusCode=\"0\"/>"
                                            "</QBXMLMsgsRs></QBXML>");

} // namespace

QStringList WebConnectorStandIn::call(const QString& operation,
                                      const QList<QPair<QString, QString>>& arguments,
                                      const QString& resultElement)
{
    QString body;
    for (const auto& [name, value] : arguments)
        body += QStringLiteral("<%1>%2</%1>").arg(name, escaped(value));
    const QByteArray envelope =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
                       "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                       "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"><soap:Body><%1 "
                       "xmlns=\"http://developer.intuit.com/\">%2</%1></soap:Body></soap:Envelope>")
            .arg(operation, body)
            .toUtf8();
    XmlDocument answer;
    const QByteArray text = m_transport(operation, envelope);
    const QList<XmlNode> results =
        answer.loadUtf8(text) ? answer.elementsByTagName(resultElement) : QList<XmlNode>();
    if (results.isEmpty())
        throw Failure(QStringLiteral("The service answered %1 without %2: %3")
                          .arg(operation, resultElement, QString::fromUtf8(text.left(2000))));
    QStringList texts;
    for (const XmlNode& result : results)
        texts << result.text();
    return texts;
}

QString WebConnectorStandIn::serverVersion()
{
    return call("serverVersion", {}, "serverVersionResult").value(0);
}

QString WebConnectorStandIn::clientVersion(const QString& version)
{
    return call("clientVersion", {{"strVersion", version}}, "clientVersionResult").value(0);
}

QStringList WebConnectorStandIn::authenticate(const QString& user, const QString& password)
{
    return call("authenticate", {{"strUserName", user}, {"strPassword", password}}, "string");
}

QString WebConnectorStandIn::sendRequestXml(const QString& ticket)
{
    return call("sendRequestXML",
                {{"ticket", ticket},
                 {"strHCPResponse", hostResponse},
                 {"strCompanyFileName", "C:\\Company\\Brimwell.QBW"},
                 {"qbXMLCountry", "US"},
                 {"qbXMLMajorVers", "13"},
                 {"qbXMLMinorVers", "0"}},
                "sendRequestXMLResult")
        .value(0);
}

int WebConnectorStandIn::receiveResponseXml(const QString& ticket, const QString& response,
                                            const QString& hresult, const QString& message)
{
    const QString percent = call("receiveResponseXML",
                                 {{"ticket", ticket},
                                  {"response", response},
                                  {"hresult", hresult},
                                  {"message", message}},
                                 "receiveResponseXMLResult")
                                .value(0);
    bool isNumber = false;
    const int value = percent.toInt(&isNumber);
    if (!isNumber)
        throw Failure(
            QStringLiteral("receiveResponseXML answered \"%1\", not a percentage.").arg(percent));
    return value;
}

QString WebConnectorStandIn::connectionError(const QString& ticket, const QString& hresult,
                                             const QString& message)
{
    return call("connectionError", {{"ticket", ticket}, {"hresult", hresult}, {"message", message}},
                "connectionErrorResult")
        .value(0);
}

QString WebConnectorStandIn::getLastError(const QString& ticket)
{
    return call("getLastError", {{"ticket", ticket}}, "getLastErrorResult").value(0);
}

QString WebConnectorStandIn::closeConnection(const QString& ticket)
{
    return call("closeConnection", {{"ticket", ticket}}, "closeConnectionResult").value(0);
}

WebConnectorStandIn::Update
WebConnectorStandIn::runUpdate(const QString& user, const QString& password,
                               const std::function<QString(const QString& request)>& answerOf)
{
    Update update;
    serverVersion();
    clientVersion(QStringLiteral("2.3.0.215"));
    update.authenticated = authenticate(user, password);
    const QString ticket = update.authenticated.value(0);
    const QString company = update.authenticated.value(1);
    if (company == QLatin1StringView("nvu") || company == QLatin1StringView("busy") ||
        company == QLatin1StringView("none"))
        return update;
    // The Web Connector stops where the service gives no request or a
    // negative percentage, asking why.
    for (int turns = 0; turns < 1000; ++turns) {
        const QString request = sendRequestXml(ticket);
        if (request.isEmpty()) {
            update.lastError = getLastError(ticket);
            break;
        }
        const int percent = receiveResponseXml(ticket, answerOf(request));
        update.percentages << percent;
        if (percent < 0)
            update.lastError = getLastError(ticket);
        if (percent < 0 || percent >= 100)
            break;
    }
    update.closed = closeConnection(ticket);
    return update;
}

WebConnectorStandIn::Transport directTo(WebConnectorService& service)
{
    return [&service](const QString&, const QByteArray& body) {
        return service.answer(body).envelope;
    };
}

WebConnectorStandIn::Transport overNetwork(QNetworkAccessManager& network, const QUrl& url,
                                           const QString& certificateFile)
{
    std::optional<QSslConfiguration> tls;
    if (!certificateFile.isEmpty()) {
        tls = QSslConfiguration::defaultConfiguration();
        tls->setCaCertificates(QSslCertificate::fromPath(certificateFile));
        tls->setProtocol(QSsl::TlsV1_2OrLater);
    }
    return [&network, url, tls](const QString& operation, const QByteArray& body) {
        QNetworkRequest request(url);
        if (tls)
            request.setSslConfiguration(*tls);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "text/xml; charset=utf-8");
        request.setRawHeader("SOAPAction",
                             "\"http://developer.intuit.com/" + operation.toUtf8() + "\"");
        QNetworkReply* reply = network.post(request, body);
        QEventLoop wait;
        QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
        wait.exec();
        const QByteArray answer = reply->readAll();
        reply->deleteLater();
        if (reply->error() != QNetworkReply::NoError)
            throw Failure(QStringLiteral("%1 over HTTP failed: %2 %3")
                              .arg(operation, reply->errorString(), QString::fromUtf8(answer)));
        return answer;
    };
}

quint16 listeningPort(QProcess& service)
{
    static const QRegularExpression serving(QStringLiteral("on http://127\\.0\\.0\\.1:(\\d+)/"));
    QString said;
    while (service.waitForReadyRead(60000)) {
        said += QString::fromUtf8(service.readAllStandardOutput());
        const QRegularExpressionMatch match = serving.match(said);
        if (match.hasMatch())
            return quint16(match.captured(1).toUInt());
    }
    throw Failure(QStringLiteral("halvane-connector did not start: %1 %2")
                      .arg(said, QString::fromUtf8(service.readAllStandardError())));
}

} // namespace halvane

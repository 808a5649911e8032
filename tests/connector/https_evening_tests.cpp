#include "RunSupport.h"
#include "StagingFixture.h"
#include "ThrowawayCertificate.h"
#include "connector/ConnectorServer.h"
#include "connector/PasswordHash.h"
#include "connector/WebConnectorStandIn.h"
#include "core/Errors.h"
#include "data/Database.h"
#include "qbxml/DefaultProcessor.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;
using namespace std::chrono_literals;

namespace {

const QString user = QStringLiteral("office");
const QString password = QStringLiteral("over-the-wire 9");

} // namespace

TEST(HttpsEvening, AWholeEveningOverHttpsStagesWhatHalvaneRunStages)
{
    QTemporaryDir dir;
    ASSERT_TRUE(makeCertificate(dir));
    const QString workspace = makeWorkspace(dir, QStringLiteral("ws"));
    // The served session and the direct run share these steps and the same sale day arguments; a
    // difference between them would make the comparison at the end meaningless.
    const QStringList steps{QStringLiteral("import"), QStringLiteral("validate")};
    ConnectorSettings settings;
    settings.workspace = workspace;
    settings.userName = user;
    settings.passwordHash = hashPassword(password);
    settings.runArguments = saleDayArguments() + steps;
    WebConnectorService service(settings);
    ConnectorServer server(service);
    ListenOptions listening;
    listening.address = QHostAddress::LocalHost;
    listening.certificateFile = dir.filePath(certificateName);
    listening.keyFile = dir.filePath(keyName);
    const quint16 port = server.listen(listening);

    QNetworkAccessManager network;
    // The server's own certificate is handed over as the one to trust, since no system authority
    // has signed it.
    WebConnectorStandIn webConnector(
        overNetwork(network, QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(port)),
                    listening.certificateFile));
    std::unique_ptr<RequestProcessor> quickBooks = defaultRequestProcessorFactory(workspace)();
    // The connection and then the session have to be opened first, because ProcessRequest needs
    // the session's identifier.
    quickBooks->OpenConnection(QString(), QStringLiteral("Halvane"));
    const QString session = quickBooks->BeginSession(QString(), 2);
    const WebConnectorStandIn::Update update =
        webConnector.runUpdate(user, password, [&](const QString& request) {
            return QString::fromUtf8(quickBooks->ProcessRequest(session, request));
        });
    ASSERT_FALSE(update.percentages.isEmpty());
    EXPECT_EQ(update.percentages.last(), 100);

    const QString twin = makeWorkspace(dir, QStringLiteral("twin"));
    const ProgramRun run =
        runInProcess(QStringList{QStringLiteral("--workspace"), twin} + saleDayArguments() + steps);
    // The closing text must match the last line the direct run printed, apart from the first 20
    // characters of each, which are left out of the comparison.
    EXPECT_EQ(update.closed.mid(20), run.out.trimmed().split(u'\n').last().mid(20));
    // The staged lines are those halvane-run staged from the same company.
    const QString everyLine = QStringLiteral("select * from Brimwell order by 1, 2, 3, 4");
    Database served(workspace + QStringLiteral("/brimwell.mdb"));
    Database ran(twin + QStringLiteral("/brimwell.mdb"));
    const QList<QStringList> staged = rowsOf(served, everyLine);
    // Two empty tables would also be equal, so the rows are first shown to exist.
    EXPECT_FALSE(staged.isEmpty());
    EXPECT_EQ(staged, rowsOf(ran, everyLine));
}

TEST(HttpsEvening, PlainHttpOffTheLoopbackRefusesToStart)
{
    ConnectorSettings settings;
    WebConnectorService service(settings);
    // The wildcard address is tried as well as a specific one: it takes in the loopback but
    // reaches past it, so it must be refused too.
    for (const QHostAddress& address :
         {QHostAddress(QHostAddress::Any), QHostAddress(QStringLiteral("192.0.2.7"))}) {
        ConnectorServer server(service);
        ListenOptions listening;
        listening.address = address;
        try {
            server.listen(listening);
            ADD_FAILURE() << "listening on " << address.toString().toStdString();
        } catch (const Failure& failure) {
            // Checking the text matters here, because failing to bind an address this machine does
            // not have would raise an error of another kind and must not pass for the refusal.
            EXPECT_TRUE(failure.description().startsWith(
                QStringLiteral("Without --certificate and --key the service listens only on the "
                               "loopback address")))
                << failure.description().toStdString();
        }
    }
    ConnectorServer loopback(service);
    ListenOptions listening;
    listening.address = QHostAddress::LocalHost;
    // The same service can listen on the loopback without a certificate, which shows that the
    // address decided the refusals above. No port is asked for, so the one returned has to be
    // nonzero.
    EXPECT_NE(loopback.listen(listening), 0);
}

TEST(HttpsEvening, ABodyDeclaredPastTheLimitIsRefusedWithoutAnAnswer)
{
    ConnectorSettings settings;
    WebConnectorService service(settings);
    ConnectorServer server(service);
    ListenOptions listening;
    listening.address = QHostAddress::LocalHost;
    listening.maxBodyBytes = 1000;
    const QUrl url(QStringLiteral("http://127.0.0.1:%1/").arg(server.listen(listening)));
    QNetworkAccessManager network;
    // Posts a body and waits in a local event loop, which also lets the server on this thread do
    // its work; blocking here would stop both sides. The result is 0 when the connection ended
    // without an HTTP status.
    const auto statusOf = [&](const QByteArray& body) {
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "text/xml; charset=utf-8");
        QNetworkReply* reply = network.post(request, body);
        QEventLoop wait;
        QObject::connect(reply, &QNetworkReply::finished, &wait, &QEventLoop::quit);
        wait.exec();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        reply->deleteLater();
        return status;
    };
    // The two bodies sit on either side of the limit of 1000: 1001 bytes is one too many, while
    // exactly 1000 is still allowed.
    EXPECT_EQ(statusOf(QByteArray(1001, 'a')), 413);
    // Within the limit the body is read, and a refused envelope is a fault.
    EXPECT_EQ(statusOf(QByteArray(1000, 'a')), 500);
}

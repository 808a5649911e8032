/*
 * Checks how the connector delays the answers to refused sign-ins without holding up other
 * callers. The fixture starts a service on the loopback, posts calls to it and records replies in
 * the order they finish, so a test can tell which are still held back. Everything runs on one
 * thread, and calls move only while an event loop runs. A test must call serve before post,
 * because serve sets the address that post uses. The test of growing delays asks the service
 * directly and reads each delay instead of waiting it out.
 */
#include "RunSupport.h"
#include "connector/ConnectorServer.h"
#include "connector/PasswordHash.h"
#include "connector/WebConnectorService.h"
#include "data/Database.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

using namespace halvane;
using namespace halvane::testing;
using namespace std::chrono_literals;

namespace {

const QString user = QStringLiteral("office");
const QString password = QStringLiteral("right-one 4");

QByteArray envelope(const QByteArray& call)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" +
           call + "</soap:Body></soap:Envelope>";
}

// The typed text goes into the XML unescaped, so the passwords used here hold no markup
// characters.
QByteArray authenticate(const QString& typed)
{
    return envelope("<authenticate xmlns=\"http://developer.intuit.com/\"><strUserName>" +
                    user.toUtf8() + "</strUserName><strPassword>" + typed.toUtf8() +
                    "</strPassword></authenticate>");
}

// A call that carries no password, used to show that other work is still answered while refusals
// wait.
const QByteArray serverVersion =
    envelope("<serverVersion xmlns=\"http://developer.intuit.com/\"/>");

// A service on loopback over plain HTTP, and callers that each come on a
// connection of their own, as several Web Connectors (or a script) would.
class SignInFixture : public ::testing::Test {
protected:
    SignInFixture() : workspace(makeWorkspace(dir, QStringLiteral("ws"))) {}

    // The refusalDelay is how long the first refusal in a row is held back, and maxHeldRefusals
    // how many may wait at once before further sign-ins are answered busy.
    void serve(std::chrono::milliseconds refusalDelay, qsizetype maxHeldRefusals = 16)
    {
        ConnectorSettings settings;
        settings.workspace = workspace;
        settings.userName = user;
        settings.passwordHash = hashPassword(password);
        settings.runArguments = QStringList{QStringLiteral("import")};
        settings.refusalDelay = refusalDelay;
        service = std::make_unique<WebConnectorService>(settings);
        server = std::make_unique<ConnectorServer>(*service);
        ListenOptions listening;
        listening.address = QHostAddress::LocalHost;
        listening.maxHeldRefusals = maxHeldRefusals;
        url = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server->listen(listening)));
    }

    // Posts the call and returns at once; the reply says when it is answered.
    QNetworkReply* post(const QByteArray& body)
    {
        // A QNetworkAccessManager reuses its connections, so each call gets its own manager to be
        // sure of a separate one. The managers are kept until the fixture ends because they own
        // their replies.
        callers.push_back(std::make_unique<QNetworkAccessManager>());
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "text/xml; charset=utf-8");
        QNetworkReply* reply = callers.back()->post(request, body);
        // A failed call also emits finished, so it too is recorded as answered.
        QObject::connect(reply, &QNetworkReply::finished, reply,
                         [this, reply] { answeredInTurn << reply; });
        return reply;
    }

    // Runs the event loop until the call's whole body has gone out.
    static void awaitSent(QNetworkReply* reply)
    {
        // Call this straight after post, before any other event loop has run: if the body has
        // already gone out, the signal is past and the wait does not end.
        QEventLoop wait;
        QObject::connect(reply, &QNetworkReply::uploadProgress, &wait,
                         [&wait](qint64 sent, qint64 total) {
                             // A report of 0 bytes out of 0 would also have equal numbers, so the
                             // total must be above zero.
                             if (total > 0 && sent == total)
                                 wait.quit();
                         });
        wait.exec();
    }

    // Runs the event loop until every one of replies is answered.
    void awaitAnswers(const QList<QNetworkReply*>& replies)
    {
        QEventLoop wait;
        const auto allAnswered = [&] {
            return std::all_of(replies.begin(), replies.end(), [this](QNetworkReply* reply) {
                return answeredInTurn.contains(reply);
            });
        };
        // Slots run in the order they were connected, so the one from post has already recorded
        // the reply when this one looks for it.
        for (QNetworkReply* reply : replies)
            QObject::connect(reply, &QNetworkReply::finished, &wait, [&] {
                if (allAnswered())
                    wait.quit();
            });
        // If every reply came in earlier, no further finished signal would arrive to end the loop.
        if (!allAnswered())
            wait.exec();
    }

    // Members are built in this order, and the workspace is created inside dir, so dir has to come
    // first. They are destroyed in reverse, which takes the server down before the service it was
    // given.
    QTemporaryDir dir;
    QString workspace;
    std::unique_ptr<WebConnectorService> service;
    std::unique_ptr<ConnectorServer> server;
    QUrl url;
    std::vector<std::unique_ptr<QNetworkAccessManager>> callers;
    QList<QNetworkReply*> answeredInTurn;
};

} // namespace

TEST_F(SignInFixture, ARefusedSignInHoldsBackOnlyItsOwnAnswer)
{
    // Far longer than the other calls take, so that their answers come first
    // only if the refusal holds nothing else up.
    serve(60s);
    QNetworkReply* refused = post(authenticate(QStringLiteral("wrong guess")));
    // The wrong guess must be fully sent first; otherwise the later calls might be answered early
    // simply because they arrived before it.
    awaitSent(refused);
    QNetworkReply* version = post(serverVersion);
    QNetworkReply* signedIn = post(authenticate(password));
    awaitAnswers({version, signedIn});

    EXPECT_FALSE(answeredInTurn.contains(refused)) << "the refusal's answer is still held back";
    EXPECT_TRUE(version->readAll().contains("<serverVersionResult>Halvane "));
    const QByteArray session = signedIn->readAll();
    // In the answer to authenticate, an empty second string marks an accepted sign-in.
    EXPECT_TRUE(session.contains("<string></string>")) << session.toStdString();
}

TEST_F(SignInFixture, EachRefusalInARowIsHeldBackTwiceAsLongUpToSixtyFourTimes)
{
    serve(2s);
    // The delay starts at 2s and doubles with each refusal to 64s, 32 times the first, where the
    // seventh stays. The right password is not delayed and clears the count, so the guess after it
    // is back at 2s.
    const struct {
        QString typed;
        std::chrono::milliseconds holdBack;
    } signIns[] = {
        {QStringLiteral("guess"), 2s},  {QStringLiteral("guess"), 4s},
        {QStringLiteral("guess"), 8s},  {QStringLiteral("guess"), 16s},
        {QStringLiteral("guess"), 32s}, {QStringLiteral("guess"), 64s},
        {QStringLiteral("guess"), 64s}, {password, 0s}, // the right one ends the row
        {QStringLiteral("guess"), 2s},
    };
    for (const auto& [typed, holdBack] : signIns) {
        // The answer states its delay without waiting for it, so the whole table runs without
        // sitting through minutes of delays.
        const ServiceAnswer answer = service->answer(authenticate(typed));
        EXPECT_EQ(answer.holdBack, holdBack) << typed.toStdString();
        EXPECT_EQ(answer.envelope.contains("<string>nvu</string>"), holdBack > 0s);
    }
    // Past the room for held answers no password is checked, nor counted.
    const ServiceAnswer unchecked = service->answer(authenticate(password), RefusalRoom::Full);
    EXPECT_EQ(unchecked.holdBack, 0s);
    EXPECT_TRUE(unchecked.envelope.contains("<string>busy</string>"));
    // The table ended on one refusal at 2s, so the next is due at 4s. Had the unchecked sign-in
    // been taken as right, this would be 2s again; had it counted as a refusal, 8s.
    EXPECT_EQ(service->answer(authenticate(QStringLiteral("guess"))).holdBack, 4s);
}

TEST_F(SignInFixture, AHeldBackRefusalIsAnsweredNotAValidUser)
{
    serve(1ms);
    QNetworkReply* refused = post(authenticate(QStringLiteral("wrong guess")));
    awaitAnswers({refused});
    // The refusal is an ordinary successful HTTP response; only the text inside the envelope says
    // that the user is not valid.
    EXPECT_EQ(refused->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    const QByteArray answer = refused->readAll();
    EXPECT_TRUE(answer.contains("<string>nvu</string>")) << answer.toStdString();
}

TEST_F(SignInFixture, PastTheHeldRefusalsSignInsAreAnsweredBusyUnchecked)
{
    // There is room for two held refusals, and the delay is long enough to keep both waiting
    // throughout the test.
    serve(60s, 2);
    QList<QNetworkReply*> held;
    for (int i = 0; i < 2; ++i) {
        held << post(authenticate(QStringLiteral("guess %1").arg(i)));
        // Each guess is sent in full before the next call is posted, so that these two take up the
        // room and not the later ones.
        awaitSent(held.last());
    }
    QNetworkReply* guess = post(authenticate(QStringLiteral("guess 2")));
    QNetworkReply* right = post(authenticate(password));
    QNetworkReply* version = post(serverVersion);
    awaitAnswers({guess, right, version});

    for (QNetworkReply* reply : held)
        EXPECT_FALSE(answeredInTurn.contains(reply));
    // Neither answer says whether its password was right: neither was checked.
    for (QNetworkReply* reply : {guess, right}) {
        const QByteArray answer = reply->readAll();
        EXPECT_TRUE(answer.contains("<string>busy</string>")) << answer.toStdString();
    }
    EXPECT_TRUE(version->readAll().contains("<serverVersionResult>"));
    // The refusals checked are in the activity log; the flood does not fill it.
    EXPECT_EQ(Database(workspace + QStringLiteral("/brimwell.mdb"))
                  .count(QStringLiteral("select count(*) from Activity_Log")),
              2);
}

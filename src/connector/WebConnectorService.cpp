#include "connector/WebConnectorService.h"

#include "connector/EveningRun.h"
#include "connector/PasswordHash.h"
#include "connector/SoapAnswer.h"
#include "core/Session.h"
#include "core/WorkspaceLock.h"
#include "data/ActivityLog.h"
#include "data/Database.h"
#include "qbxml/RequestComposer.h"

#include <QDir>

#include <algorithm>

namespace halvane {

namespace {

const QString runGoesOn = QStringLiteral(
    "The Web Connector's session has closed; Halvane's run goes on without QuickBooks in the "
    "workspace, and how it ends shows in Halvane's activity log. The next update waits for it.");

const QString notThisSession =
    QStringLiteral("This ticket is not the service's current session (it was never given, has "
                   "ended or went unused too long). Run the update again in the Web Connector.");

} // namespace

WebConnectorService::WebConnectorService(ConnectorSettings settings, Clock clock)
    : m_settings(std::move(settings)), m_clock(std::move(clock)), m_tickets(m_settings.idleLimit)
{
}

WebConnectorService::~WebConnectorService() = default;

ServiceAnswer WebConnectorService::answer(const QByteArray& envelope, RefusalRoom room)
{
    try {
        return answer(readSoapCall(envelope, m_settings.maxEnvelopeBytes), room);
    } catch (const SoapFault& fault) {
        return {soapClientFault(fault.description()), true};
    }
}

ServiceAnswer WebConnectorService::answer(const SoapCall& call, RefusalRoom room)
{
    switch (call.operation) {
    case WebConnectorOperation::ServerVersion:
        return {soapAnswer(call.operation, QStringLiteral("Halvane " HALVANE_VERSION))};
    case WebConnectorOperation::ClientVersion:
        return {soapAnswer(call.operation, QString())};
    case WebConnectorOperation::Authenticate:
        return authenticate(call, room);
    case WebConnectorOperation::SendRequestXml:
        return {soapAnswer(call.operation, sendRequestXml(call))};
    case WebConnectorOperation::ReceiveResponseXml:
        return {soapAnswer(call.operation, receiveResponseXml(call))};
    case WebConnectorOperation::ConnectionError:
        return {soapAnswer(call.operation, connectionError(call))};
    case WebConnectorOperation::GetLastError:
        return {soapAnswer(call.operation, admitted(call) ? m_lastError : notThisSession)};
    case WebConnectorOperation::CloseConnection:
        return {soapAnswer(call.operation, closeConnection(call))};
    }
    return {soapClientFault(QStringLiteral("The call is not known.")), true};
}

ServiceAnswer WebConnectorService::authenticate(const SoapCall& call, RefusalRoom room)
{
    if (room == RefusalRoom::Full)
        return {soapAnswer(call.operation, QStringList{randomTicket(), QStringLiteral("busy")})};
    // The hash is checked whatever the name, so that timing does not tell a
    // known name from an unknown one.
    const bool passwordRight =
        passwordMatches(m_settings.passwordHash, call.argument("strPassword"));
    if (!passwordRight || call.argument("strUserName") != m_settings.userName) {
        ++m_refusalsInARow;
        recordRefusal();
        const int doublings = std::min(m_refusalsInARow - 1, 5);
        return {soapAnswer(call.operation, QStringList{randomTicket(), QStringLiteral("nvu")}),
                false, m_settings.refusalDelay * (1 << doublings)};
    }
    m_refusalsInARow = 0;
    return {soapAnswer(call.operation, beginSession())};
}

QStringList WebConnectorService::beginSession()
{
    const std::optional<QString> ticket = m_tickets.issue(m_clock());
    if (!ticket)
        return {randomTicket(), QStringLiteral("busy")};
    if (!settleEarlierRun() || workspaceBusy()) {
        m_tickets.close();
        return {randomTicket(), QStringLiteral("busy")};
    }
    m_lastError.clear();
    m_run = std::make_unique<EveningRun>(
        QStringList{QStringLiteral("--workspace"), m_settings.workspace} + m_settings.runArguments,
        m_settings.sliceDays);
    return {*ticket, QString()};
}

// A session that idled out leaves its run stopped as a crashed one is; a
// session closed while its run went on leaves it to end on its own, and until
// it has, the workspace is busy: the Web Connector tries again on its next
// update rather than wait here, holding up every other call.
bool WebConnectorService::settleEarlierRun()
{
    if (!m_run)
        return true;
    m_run->abandon(sessionEnded);
    if (!m_run->relay().awaitEnd(m_settings.earlierRunGrace))
        return false;
    m_run.reset();
    return true;
}

// Who tries passwords shows in the activity log beside the evenings.
void WebConnectorService::recordRefusal() const
{
    try {
        Database staging(QDir(m_settings.workspace).filePath(Session().DBFILE));
        addActivityLog(staging);
        recordActivity(staging,
                       ActivityEntry{QDateTime::currentDateTime(), activityPlace(connectorProgram),
                                     QStringLiteral("Web Connector sign-in"), QString(),
                                     QStringLiteral("failed: wrong user or password, %1 in a row")
                                         .arg(m_refusalsInARow)});
    } catch (const Failure&) {
        // The refusal stands where the log cannot be written.
    }
}

bool WebConnectorService::workspaceBusy() const
{
    WorkspaceLock probe(m_settings.workspace);
    return probe.acquire().has_value();
}

bool WebConnectorService::admitted(const SoapCall& call)
{
    return m_run && m_tickets.admit(call.argument("ticket"), m_clock());
}

QString WebConnectorService::sendRequestXml(const SoapCall& call)
{
    // A caller without the session's ticket changes nothing of it, not
    // even the session's last error; its own getLastError says why.
    if (!admitted(call))
        return QString();
    const RunTurn turn = m_run->relay().awaitRequest(m_settings.answerWithin);
    m_keepingAlive = !turn.request;
    if (turn.request)
        return *turn.request;
    if (turn.ended && !finishedWell()) {
        m_lastError = m_run->stoppedText();
        return QString();
    }
    // The run works on without QuickBooks, or has just finished. An empty
    // request would end the session as failed; a question QuickBooks answers
    // at once keeps it until receiveResponseXML can say how the run ended.
    return buildRequest(RequestKind::Company);
}

int WebConnectorService::receiveResponseXml(const SoapCall& call)
{
    if (!admitted(call))
        return -1;
    const QString response = call.argument("response");
    // The answer to the run's wait is nobody's; the run does not need QuickBooks then.
    if (m_keepingAlive)
        m_keepingAlive = false;
    else if (response.isEmpty() && !call.argument("hresult").isEmpty())
        m_run->relay().answerFailure(QStringLiteral("QuickBooks could not run the request: %1 (%2)")
                                         .arg(call.argument("message"), call.argument("hresult")));
    else
        m_run->relay().answer(response.toUtf8());
    if (m_run->relay().awaitRequest(m_settings.answerWithin).ended)
        return ending();
    return std::clamp(m_run->percentDone(), 0, 99);
}

// halvane-run's statuses: 0 and 3 finished, any other stopped.
bool WebConnectorService::finishedWell()
{
    const int status = m_run->status();
    return status == 0 || status == 3;
}

int WebConnectorService::ending()
{
    if (finishedWell())
        return 100;
    m_lastError = m_run->stoppedText();
    return -1;
}

QString WebConnectorService::connectionError(const SoapCall& call)
{
    if (admitted(call))
        m_run->abandon(QStringLiteral("The Web Connector could not reach QuickBooks: %1 (%2)")
                           .arg(call.argument("message"), call.argument("hresult")));
    return QStringLiteral("done");
}

QString WebConnectorService::closeConnection(const SoapCall& call)
{
    if (!admitted(call))
        return notThisSession;
    m_run->abandon(QStringLiteral("The Web Connector closed the session before the run ended."));
    m_tickets.close();
    if (!m_run->relay().awaitEnd(m_settings.answerWithin))
        return runGoesOn;
    const QString lastLine = m_run->lastLine();
    m_run.reset();
    return lastLine;
}

} // namespace halvane

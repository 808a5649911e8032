#pragma once

#include "connector/SoapCall.h"
#include "connector/TicketBook.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>

namespace halvane {

class EveningRun;

// How the activity log names the service: "Web Connector on HOST".
inline const QString connectorProgram = QStringLiteral("Web Connector");

// An envelope to send back, and whether it is a SOAP fault (sent as HTTP 500).
struct ServiceAnswer {
    QByteArray envelope;
    bool isFault = false;
};

struct ConnectorSettings {
    QString workspace; // absolute
    QString userName;
    QByteArray passwordHash;  // from hashPassword
    QStringList runArguments; // halvane-run's, after --workspace: dates and steps
    int sliceDays = 0;        // the import's range in slices of so many days; 0: at once
    std::chrono::seconds idleLimit{600};
    std::chrono::milliseconds refusalDelay{2000}; // doubled for each refusal in a row
    qsizetype maxEnvelopeBytes = 64 * 1024 * 1024;
    // The longest a call waits on the run: the Web Connector gives up on a
    // call that takes too long, so a step that needs no QuickBooks (validate,
    // export) is waited out over several calls.
    std::chrono::milliseconds answerWithin{30000};
};

// The Web Connector's service: its calls answered one at a time, one session
// running one evening of halvane-run's steps.
class WebConnectorService {
public:
    using Clock = std::function<QDateTime()>;
    explicit WebConnectorService(ConnectorSettings settings,
                                 Clock clock = &QDateTime::currentDateTimeUtc);
    ~WebConnectorService();

    // The answer to one request body: the call's answer, or a SOAP fault
    // saying why the envelope was refused.
    ServiceAnswer answer(const QByteArray& envelope);

private:
    QByteArray answer(const SoapCall& call);
    QStringList authenticate(const QString& userName, const QString& password);
    QString sendRequestXml(const SoapCall& call);
    int receiveResponseXml(const SoapCall& call);
    QString connectionError(const SoapCall& call);
    QString closeConnection(const SoapCall& call);
    bool admitted(const SoapCall& call);
    bool settleEarlierRun();
    bool workspaceBusy() const;
    void recordRefusal() const;
    int ending();
    bool finishedWell();

    ConnectorSettings m_settings;
    Clock m_clock;
    TicketBook m_tickets;
    std::unique_ptr<EveningRun> m_run;
    QString m_lastError;
    bool m_keepingAlive = false; // the request handed out only keeps the session open
    int m_refusalsInARow = 0;
};

} // namespace halvane

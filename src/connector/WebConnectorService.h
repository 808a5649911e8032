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

// An envelope to send back, whether it is a SOAP fault (sent as HTTP 500),
// and how long to hold it back first: a refused sign-in's delay, which only
// that caller waits out.
struct ServiceAnswer {
    QByteArray envelope;
    bool isFault = false;
    std::chrono::milliseconds holdBack{0};
};

// Whether whoever sends the answers can hold back another refusal. When it
// cannot, a sign-in is answered "busy" with its password unchecked, so that a
// flood of guesses learns nothing faster than the delays allow.
enum class RefusalRoom { Left, Full };

struct ConnectorSettings {
    QString workspace; // absolute
    QString userName;
    QByteArray passwordHash;  // from hashPassword
    QStringList runArguments; // halvane-run's, after --workspace: dates and steps
    int sliceDays = 0;        // the import's range in slices of so many days; 0: at once
    std::chrono::seconds idleLimit{600};
    std::chrono::milliseconds refusalDelay{2000}; // doubled for each refusal in a row, to 64 times
    qsizetype maxEnvelopeBytes = 64 * 1024 * 1024;
    // The longest a call waits on the run: the Web Connector gives up on a
    // call that takes too long, so a step that needs no QuickBooks (validate,
    // export) is waited out over several calls.
    std::chrono::milliseconds answerWithin{30000};
    // The longest a sign-in waits for the run it has just stopped (an
    // idled-out session's) to end before answering "busy": every other call
    // waits meanwhile.
    std::chrono::milliseconds earlierRunGrace{1000};
};

// The Web Connector's service: its calls answered one at a time, none of them
// waiting long, one session running one evening of halvane-run's steps.
class WebConnectorService {
public:
    using Clock = std::function<QDateTime()>;
    explicit WebConnectorService(ConnectorSettings settings,
                                 Clock clock = &QDateTime::currentDateTimeUtc);
    ~WebConnectorService();

    // The answer to one request body: the call's answer, or a SOAP fault
    // saying why the envelope was refused.
    ServiceAnswer answer(const QByteArray& envelope, RefusalRoom room = RefusalRoom::Left);

private:
    ServiceAnswer answer(const SoapCall& call, RefusalRoom room);
    ServiceAnswer authenticate(const SoapCall& call, RefusalRoom room);
    QStringList beginSession();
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

#pragma once

#include <QDateTime>
#include <QString>
#include <chrono>
#include <optional>

namespace halvane {

// 128 random bits as 32 hexadecimal digits.
QString randomTicket();

// The ticket of the one session the service holds at a time: 128 random bits,
// valid for that session only and until it has been idle for too long.
class TicketBook {
public:
    explicit TicketBook(std::chrono::seconds idleLimit) : m_idleLimit(idleLimit) {}

    // A new ticket for a session beginning at now; none while another
    // session's ticket is still valid.
    std::optional<QString> issue(const QDateTime& now);
    // Whether ticket is the session's and has not idled out; a call that
    // holds it counts as activity.
    bool admit(const QString& ticket, const QDateTime& now);
    // The session is over: its ticket admits nothing more.
    void close();

private:
    bool expired(const QDateTime& now) const;

    std::chrono::seconds m_idleLimit;
    QString m_ticket;
    QDateTime m_lastUse;
};

} // namespace halvane

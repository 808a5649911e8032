/*
 * Keeps one ticket with the time of its last use, an empty ticket meaning no session. Idling out
 * is judged only when issue() or admit() is called, by the time passed in.
 */
#include "connector/TicketBook.h"

#include "connector/Sodium.h"

#include <QByteArray>
#include <sodium.h>

namespace halvane {

QString randomTicket()
{
    initializeSodium();
    QByteArray bits(16, Qt::Uninitialized);
    randombytes_buf(bits.data(), std::size_t(bits.size()));
    return QString::fromLatin1(bits.toHex());
}

std::optional<QString> TicketBook::issue(const QDateTime& now)
{
    if (!m_ticket.isEmpty() && !expired(now))
        return std::nullopt;
    // Overwriting an expired ticket also shuts out whoever still holds it.
    m_ticket = randomTicket();
    m_lastUse = now;
    return m_ticket;
}

bool TicketBook::admit(const QString& ticket, const QDateTime& now)
{
    if (m_ticket.isEmpty() || expired(now))
        return false;
    const QByteArray held = m_ticket.toLatin1();
    // Characters outside Latin-1 do not become hexadecimal digits here, so they cannot produce a
    // match.
    const QByteArray given = ticket.toLatin1();
    // Compared in constant time, so that timing tells nothing of the ticket.
    if (given.size() != held.size() ||
        sodium_memcmp(given.constData(), held.constData(), std::size_t(held.size())) != 0)
        return false;
    m_lastUse = now;
    return true;
}

void TicketBook::close()
{
    m_ticket.clear();
}

bool TicketBook::expired(const QDateTime& now) const
{
    // Idling for exactly the limit is still allowed: with 600 seconds, 600 passes and 601 does
    // not.
    return m_lastUse.secsTo(now) > m_idleLimit.count();
}

} // namespace halvane

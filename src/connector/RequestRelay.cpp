/*
 * One mutex guards all the state and one condition variable signals every change, so each waiter
 * rechecks its own condition on waking. A request passes from ask() to awaitRequest(), and its
 * answer comes back through deliver(), which wakes ask().
 */
#include "connector/RequestRelay.h"

#include "core/Errors.h"

namespace halvane {

QByteArray RequestRelay::ask(const QString& request)
{
    std::unique_lock lock(m_mutex);
    if (m_givenUp)
        throw Failure(*m_givenUp);
    m_request = request;
    m_answered = false;
    m_changed.notify_all();
    m_changed.wait(lock, [this] { return m_answered || m_givenUp; });
    // Cleared under the same lock, so that an answer arriving late finds no request. An answer
    // delivered before giveUp() still counts, as m_answered is tested first.
    m_request.reset();
    if (!m_answered)
        throw Failure(*m_givenUp);
    m_answered = false;
    if (!m_response)
        throw Failure(m_failure);
    return *std::exchange(m_response, std::nullopt);
}

void RequestRelay::finish()
{
    std::lock_guard lock(m_mutex);
    m_finished = true;
    m_changed.notify_all();
}

RunTurn RequestRelay::awaitRequest(std::chrono::milliseconds within)
{
    std::unique_lock lock(m_mutex);
    // The request stays set until ask() wakes, so one already answered must not be handed out
    // again.
    const auto asking = [this] { return m_request && !m_answered; };
    m_changed.wait_for(lock, within, [&] { return asking() || m_finished; });
    if (asking())
        return {m_request};
    return {std::nullopt, m_finished};
}

bool RequestRelay::awaitEnd(std::chrono::milliseconds within)
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, within, [this] { return m_finished; });
}

void RequestRelay::answer(const QByteArray& response)
{
    deliver(response, QString());
}

void RequestRelay::answerFailure(const QString& description)
{
    deliver(std::nullopt, description);
}

void RequestRelay::deliver(std::optional<QByteArray> response, const QString& failure)
{
    std::lock_guard lock(m_mutex);
    // A second answer, or one nobody waits for, is dropped; kept, it could be taken for the next
    // request's.
    if (!m_request || m_answered)
        return;
    m_response = std::move(response);
    m_failure = failure;
    m_answered = true;
    m_changed.notify_all();
}

void RequestRelay::giveUp(const QString& description)
{
    std::lock_guard lock(m_mutex);
    if (!m_givenUp)
        m_givenUp = description;
    m_changed.notify_all();
}

} // namespace halvane

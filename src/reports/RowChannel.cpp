/*
 * Passes rows from a reading thread to a taking thread through a bounded queue of batches. Each
 * side works on a batch of its own without the lock and touches the shared state only to hand over
 * or fetch a whole one. One condition variable serves both directions, so every change of the
 * shared state wakes all waiters.
 */
#include "reports/RowChannel.h"

namespace halvane {

namespace {

constexpr qsizetype rowsPerBatch = 256;
constexpr std::size_t batchesWaiting = 16;

} // namespace

bool RowChannel::take(QVariantList row)
{
    m_filling << std::move(row);
    // The first 255 rows of a batch return true without a look at the taker; the 256th sends the
    // batch and may wait.
    return m_filling.size() < rowsPerBatch || send(true);
}

bool RowChannel::wanted() const
{
    const std::lock_guard lock(m_mutex);
    return !m_left;
}

void RowChannel::end(std::exception_ptr failure)
{
    // The last batch, often a short one, does not wait for room, so the queue may briefly hold 17.
    send(false);
    const std::lock_guard lock(m_mutex);
    m_ended = true;
    m_failure = std::move(failure);
    m_changed.notify_all();
}

bool RowChannel::send(bool waitForRoom)
{
    std::unique_lock lock(m_mutex);
    if (waitForRoom)
        m_changed.wait(lock, [this] { return m_left || m_batches.size() < batchesWaiting; });
    if (m_left)
        return false;
    if (!m_filling.isEmpty())
        m_batches.push_back(std::exchange(m_filling, {}));
    m_changed.notify_all();
    return true;
}

bool RowChannel::next(QVariantList& row)
{
    if (m_nextTaken == m_taking.size()) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return !m_batches.empty() || m_ended; });
        if (m_batches.empty()) {
            // A failure is thrown only once the queue is empty, so the rows read before it still
            // arrive. It stays stored for later calls.
            if (m_failure)
                std::rethrow_exception(m_failure);
            return false;
        }
        m_taking = std::move(m_batches.front());
        m_batches.pop_front();
        m_nextTaken = 0;
        m_changed.notify_all();
    }
    row = std::move(m_taking[m_nextTaken++]);
    return true;
}

bool RowChannel::ready() const
{
    if (m_nextTaken < m_taking.size())
        return true;
    const std::lock_guard lock(m_mutex);
    return !m_batches.empty() || m_ended;
}

void RowChannel::leave()
{
    const std::lock_guard lock(m_mutex);
    m_left = true;
    m_changed.notify_all();
}

} // namespace halvane

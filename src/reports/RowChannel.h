#pragma once

#include "reports/ReportQuery.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>

namespace halvane {

// Rows handed, in order, from the thread that reads them to the thread that
// lays them out, a batch at a time. The reading waits while enough rows wait
// to be taken, so that they never pile up in memory; the taking waits while
// none have come. Once the taker leaves, the reading is told to stop.
class RowChannel final : public RowSink {
public:
    // The reading thread's side.
    bool take(QVariantList row) override;
    bool wanted() const override;
    // After the last row, or the last before what failed the reading.
    void end(std::exception_ptr failure = nullptr);

    // The taking thread's side. The next row in order: waits for it, false
    // after the last, and throws what failed the reading, at every call.
    bool next(QVariantList& row);
    // Whether next() would give a row, the end or the failure at once.
    bool ready() const;
    // No more rows are wanted: the reading stops at its next look.
    void leave();

private:
    bool send(bool waitForRoom);

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<QList<QVariantList>> m_batches; // sent, not yet taken
    bool m_ended = false;
    bool m_left = false;
    std::exception_ptr m_failure;

    QList<QVariantList> m_filling; // the reading thread's alone
    QList<QVariantList> m_taking;  // the taking thread's alone
    qsizetype m_nextTaken = 0;
};

} // namespace halvane

#pragma once

#include <QList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

namespace halvane {

// Rows taken in any order and given back in order, rows the order holds equal
// in the order they were taken. Rows wait in memory up to a budget; past it
// each full batch is sorted and written to a scratch file, and the files are
// merged as the rows are read back, so that a long list needs no more memory
// than a short one. Fails with ReportError ScratchFailed.
class SortedRows {
public:
    using Less = std::function<bool(const QVariantList&, const QVariantList&)>;

    // The budget is a rough count of the bytes the waiting rows take.
    explicit SortedRows(Less less, qint64 budget = defaultBudget);
    ~SortedRows();
    SortedRows(SortedRows&&) noexcept;
    SortedRows& operator=(SortedRows&&) noexcept;

    void add(QVariantList row);
    // The next row in order; false after the last. The first call ends the adding.
    bool next(QVariantList& row);

    static constexpr qint64 defaultBudget = 32 * 1024 * 1024;
    // For tests: the budget of every SortedRows made from now on, so that a
    // short list goes through scratch files; 0 goes back to the default.
    static void setBudgetForTests(qint64 budget);

private:
    struct Run;

    void writeBatch();
    void startReading();
    bool runBefore(int a, int b) const;

    Less m_less;
    qint64 m_budget;
    QList<QVariantList> m_batch;
    qint64 m_batchBytes = 0;
    bool m_reading = false;
    qsizetype m_nextInBatch = 0;
    std::vector<std::unique_ptr<Run>> m_runs;
    std::vector<int> m_merge; // a heap of the runs not yet read to the end
};

} // namespace halvane

#pragma once

#include "core/ListOrder.h"

#include <QList>
#include <QVariantList>
#include <memory>
#include <vector>

namespace halvane {

// A column a list is sorted by, as ListOrder orders it.
struct SortColumn {
    qsizetype position; // in a row
    bool descending = false;
};

// Rows taken in any order and given back in the list order of their sort
// columns, rows the order holds equal in the order they were taken. Each row's
// sort values are made into ListOrder keys once, as it is taken or read back. Rows wait in memory
// up to a budget; past it each full batch is sorted and written to a scratch file, and the files
// are merged as the rows are read back, so that a long list needs no more memory than a short one.
// A merge keeps a few dozen files open whatever the number of batches: more are merged in passes
// first. Fails with ReportError ScratchFailed.
class SortedRows {
public:
    // The budget is a rough count of the bytes the waiting rows take.
    explicit SortedRows(QList<SortColumn> columns, qint64 budget = defaultBudget);
    ~SortedRows();
    SortedRows(SortedRows&&) noexcept;
    SortedRows& operator=(SortedRows&&) noexcept;

    void add(QVariantList row);
    // Ends the adding and sorts what waits, so that the first row comes back at once.
    void finish();
    // The next row in order; false after the last. The first call ends the adding.
    bool next(QVariantList& row);

    static constexpr qint64 defaultBudget = 32 * 1024 * 1024;
    // For tests: the budget of every SortedRows made from now on, so that a
    // short list goes through scratch files; 0 goes back to the default.
    static void setBudgetForTests(qint64 budget);

private:
    struct Keyed {
        QList<ListOrderKey> key;
        QVariantList row;
    };
    struct Run;
    struct Merge;

    Keyed keyed(QVariantList row) const;
    bool less(const Keyed& a, const Keyed& b) const;
    void sortBatch();
    void writeBatch();
    std::unique_ptr<Run> merged(std::vector<std::unique_ptr<Run>> runs) const;

    QList<SortColumn> m_columns;
    ListOrder m_order;
    qint64 m_budget;
    std::vector<Keyed> m_batch;
    qint64 m_batchBytes = 0;
    bool m_reading = false;
    qsizetype m_nextInBatch = 0;
    std::vector<std::unique_ptr<Run>> m_runs; // in the order their batches were taken
    std::unique_ptr<Merge> m_merge;           // of every run, once the reading began
};

} // namespace halvane

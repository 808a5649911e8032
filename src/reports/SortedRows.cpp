/*
 * Sorts rows by merging: rows gather in a batch, and a batch that outgrows the budget is sorted
 * and written out as a run. finish() then either sorts the only batch in memory or makes a heap of
 * the runs, from which next() takes the earliest head each time. Both ways use the same comparison
 * and keep equal rows in the order they were added.
 */
#include "reports/SortedRows.h"

#include "reports/ScratchFile.h"

#include <algorithm>

namespace halvane {

namespace {

qint64 budgetForTests = 0;

// What a row costs in memory, roughly: its values and the characters of its texts.
qint64 footprint(const QVariantList& row)
{
    // Where a QVariant takes 32 bytes, a row of three values with one text of 10 characters counts
    // 64 + 96 + 32 + 20 = 212, and add() books 424 for it.
    qint64 bytes = 64 + row.size() * qint64(sizeof(QVariant));
    for (const QVariant& value : row) {
        if (value.typeId() == QMetaType::QString)
            bytes += 32 + 2 * static_cast<const QString*>(value.constData())->size();
    }
    return bytes;
}

} // namespace

// A sorted batch in its scratch file, read one row at a time.
struct SortedRows::Run {
    ScratchFile file;
    qsizetype left = 0;
    // The run's next row, already read from the file; left counts only the rows still behind it
    // there.
    Keyed head;

    bool advance(const SortedRows& rows)
    {
        if (left == 0)
            return false;
        QVariantList row;
        file.in() >> row;
        file.checkRead();
        // Only the row was written, so its keys are made again here.
        head = rows.keyed(std::move(row));
        --left;
        return true;
    }
};

SortedRows::SortedRows(QList<SortColumn> columns, qint64 budget)
    : m_columns(std::move(columns)), m_budget(budgetForTests > 0 ? budgetForTests : budget)
{
}

// These are defined here because destroying or moving the runs needs the complete Run type, which
// the header only declares.
SortedRows::~SortedRows() = default;
SortedRows::SortedRows(SortedRows&&) noexcept = default;
SortedRows& SortedRows::operator=(SortedRows&&) noexcept = default;

void SortedRows::setBudgetForTests(qint64 budget)
{
    budgetForTests = budget;
}

SortedRows::Keyed SortedRows::keyed(QVariantList row) const
{
    Keyed result{{}, std::move(row)};
    result.key.reserve(m_columns.size());
    for (const SortColumn& column : m_columns)
        result.key << m_order.key(result.row.at(column.position));
    return result;
}

bool SortedRows::less(const Keyed& a, const Keyed& b) const
{
    // The first column that differs decides. With a descending second column, (A, 2) comes before
    // (A, 1), as the comparison gives c > 0. Equal rows give false both ways, which the sort and
    // the heap rely on.
    for (qsizetype k = 0; k < m_columns.size(); ++k) {
        const int c = m_order.compare(a.key[k], b.key[k]);
        if (c != 0)
            return m_columns[k].descending ? c > 0 : c < 0;
    }
    return false;
}

void SortedRows::add(QVariantList row)
{
    // A text's collation key takes about as much again as the text.
    m_batchBytes += 2 * footprint(row);
    m_batch.push_back(keyed(std::move(row)));
    if (m_batchBytes > m_budget)
        writeBatch();
}

void SortedRows::sortBatch()
{
    std::stable_sort(m_batch.begin(), m_batch.end(),
                     [this](const Keyed& a, const Keyed& b) { return less(a, b); });
}

void SortedRows::writeBatch()
{
    sortBatch();
    auto run = std::make_unique<Run>();
    for (const Keyed& entry : m_batch)
        run->file.out() << entry.row;
    run->file.flush();
    run->left = qsizetype(m_batch.size());
    m_runs.push_back(std::move(run));
    // A new vector gives the storage back, where clear() would keep it for the next batch.
    m_batch = std::vector<Keyed>();
    m_batchBytes = 0;
}

bool SortedRows::runBefore(int a, int b) const
{
    // Batches were taken in turn, so among equal rows the earlier batch's go first.
    const Keyed& rowA = m_runs[a]->head;
    const Keyed& rowB = m_runs[b]->head;
    if (less(rowA, rowB))
        return true;
    return !less(rowB, rowA) && a < b;
}

void SortedRows::finish()
{
    if (m_reading)
        return;
    m_reading = true;
    if (m_runs.empty()) {
        sortBatch();
        return;
    }
    // Once one run exists, the merge looks at runs only, so the remaining rows must become a run
    // too.
    if (!m_batch.empty())
        writeBatch();
    for (int r = 0; r < int(m_runs.size()); ++r) {
        if (m_runs[r]->advance(*this))
            m_merge.push_back(r);
    }
    // The heap's top is the run whose head comes first.
    const auto after = [this](int a, int b) { return runBefore(b, a); };
    std::make_heap(m_merge.begin(), m_merge.end(), after);
}

bool SortedRows::next(QVariantList& row)
{
    finish();
    if (m_runs.empty()) {
        if (m_nextInBatch >= qsizetype(m_batch.size())) {
            m_batch = std::vector<Keyed>();
            return false;
        }
        Keyed& entry = m_batch[m_nextInBatch++];
        row = std::move(entry.row);
        // Dropping the key as well lets memory shrink while the rows are given back.
        entry.key = {};
        return true;
    }
    if (m_merge.empty())
        return false;
    // The standard heap keeps its greatest element on top, so the swapped arguments bring the
    // earliest head there. This must match the order used in finish().
    const auto after = [this](int a, int b) { return runBefore(b, a); };
    // The run is moved out of the heap before its head changes, because the heap's order depends
    // on the heads. It goes back in only if it has another row.
    std::pop_heap(m_merge.begin(), m_merge.end(), after);
    Run& run = *m_runs[m_merge.back()];
    row = std::move(run.head.row);
    if (run.advance(*this))
        std::push_heap(m_merge.begin(), m_merge.end(), after);
    else
        m_merge.pop_back();
    return true;
}

} // namespace halvane

#include "reports/SortedRows.h"

#include "reports/ScratchFile.h"

#include <algorithm>

namespace halvane {

namespace {

qint64 budgetForTests = 0;

// The most runs a merge reads at once, each through a file of its own.
constexpr std::size_t mergeWidth = 32;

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

// Runs merged into one order: among equal rows the earlier run's go first,
// since batches were taken in turn.
struct SortedRows::Merge {
    std::vector<std::unique_ptr<Run>> runs;
    std::vector<std::size_t> heap; // the runs not yet read to the end; the top's head comes first

    Merge(const SortedRows& rows, std::vector<std::unique_ptr<Run>> taken) : runs(std::move(taken))
    {
        for (std::size_t r = 0; r < runs.size(); ++r) {
            if (runs[r]->advance(rows))
                heap.push_back(r);
        }
        std::make_heap(heap.begin(), heap.end(), after(rows));
    }

    bool before(const SortedRows& rows, std::size_t a, std::size_t b) const
    {
        const Keyed& rowA = runs[a]->head;
        const Keyed& rowB = runs[b]->head;
        if (rows.less(rowA, rowB))
            return true;
        return !rows.less(rowB, rowA) && a < b;
    }

    // The heap's order: its top is the run whose head comes first.
    struct After {
        const Merge& merge;
        const SortedRows& rows;
        bool operator()(std::size_t a, std::size_t b) const { return merge.before(rows, b, a); }
    };
    After after(const SortedRows& rows) const { return After{*this, rows}; }

    bool next(const SortedRows& rows, QVariantList& row)
    {
        if (heap.empty())
            return false;
        std::pop_heap(heap.begin(), heap.end(), after(rows));
        std::unique_ptr<Run>& run = runs[heap.back()];
        row = std::move(run->head.row);
        if (run->advance(rows)) {
            std::push_heap(heap.begin(), heap.end(), after(rows));
        } else {
            run.reset(); // its file goes as soon as it is read
            heap.pop_back();
        }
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
    run->file.close();
    run->left = qsizetype(m_batch.size());
    m_runs.push_back(std::move(run));
    m_batch = std::vector<Keyed>();
    m_batchBytes = 0;
}

std::unique_ptr<SortedRows::Run> SortedRows::merged(std::vector<std::unique_ptr<Run>> runs) const
{
    Merge merge(*this, std::move(runs));
    auto run = std::make_unique<Run>();
    for (QVariantList row; merge.next(*this, row); ++run->left)
        run->file.out() << row;
    run->file.close();
    return run;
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
    if (!m_batch.empty())
        writeBatch();
    // Each pass merges neighbouring runs, so that equal rows stay in the order they were taken.
    while (m_runs.size() > mergeWidth) {
        std::vector<std::unique_ptr<Run>> fewer;
        for (auto first = m_runs.begin(); first != m_runs.end();) {
            const auto last = first + std::min(m_runs.end() - first, std::ptrdiff_t(mergeWidth));
            std::vector<std::unique_ptr<Run>> group(std::make_move_iterator(first),
                                                    std::make_move_iterator(last));
            fewer.push_back(group.size() == 1 ? std::move(group.front())
                                              : merged(std::move(group)));
            first = last;
        }
        m_runs = std::move(fewer);
    }
    m_merge = std::make_unique<Merge>(*this, std::exchange(m_runs, {}));
}

bool SortedRows::next(QVariantList& row)
{
    finish();
    if (m_merge)
        return m_merge->next(*this, row);
    if (m_nextInBatch >= qsizetype(m_batch.size())) {
        m_batch = std::vector<Keyed>();
        return false;
    }
    Keyed& entry = m_batch[m_nextInBatch++];
    row = std::move(entry.row);
    entry.key = {};
    return true;
}

} // namespace halvane

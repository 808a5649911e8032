#include "reports/SortedRows.h"

#include "reports/ScratchFile.h"

#include <algorithm>

namespace halvane {

namespace {

qint64 budgetForTests = 0;

// What a row costs in memory, roughly: its values and the characters of its texts.
qint64 footprint(const QVariantList& row)
{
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
    QVariantList head;

    bool advance()
    {
        if (left == 0)
            return false;
        file.in() >> head;
        file.checkRead();
        --left;
        return true;
    }
};

SortedRows::SortedRows(Less less, qint64 budget)
    : m_less(std::move(less)), m_budget(budgetForTests > 0 ? budgetForTests : budget)
{
}

SortedRows::~SortedRows() = default;
SortedRows::SortedRows(SortedRows&&) noexcept = default;
SortedRows& SortedRows::operator=(SortedRows&&) noexcept = default;

void SortedRows::setBudgetForTests(qint64 budget)
{
    budgetForTests = budget;
}

void SortedRows::add(QVariantList row)
{
    m_batchBytes += footprint(row);
    m_batch << std::move(row);
    if (m_batchBytes > m_budget)
        writeBatch();
}

void SortedRows::writeBatch()
{
    std::stable_sort(m_batch.begin(), m_batch.end(), m_less);
    auto run = std::make_unique<Run>();
    for (const QVariantList& row : std::as_const(m_batch))
        run->file.out() << row;
    run->file.flush();
    run->left = m_batch.size();
    m_runs.push_back(std::move(run));
    m_batch = QList<QVariantList>();
    m_batchBytes = 0;
}

bool SortedRows::runBefore(int a, int b) const
{
    // Batches were taken in turn, so among equal rows the earlier batch's go first.
    const QVariantList& rowA = m_runs[a]->head;
    const QVariantList& rowB = m_runs[b]->head;
    if (m_less(rowA, rowB))
        return true;
    return !m_less(rowB, rowA) && a < b;
}

void SortedRows::startReading()
{
    m_reading = true;
    if (m_runs.empty()) {
        std::stable_sort(m_batch.begin(), m_batch.end(), m_less);
        return;
    }
    if (!m_batch.isEmpty())
        writeBatch();
    for (int r = 0; r < int(m_runs.size()); ++r) {
        if (m_runs[r]->advance())
            m_merge.push_back(r);
    }
    // The heap's top is the run whose head comes first.
    const auto after = [this](int a, int b) { return runBefore(b, a); };
    std::make_heap(m_merge.begin(), m_merge.end(), after);
}

bool SortedRows::next(QVariantList& row)
{
    if (!m_reading)
        startReading();
    if (m_runs.empty()) {
        if (m_nextInBatch >= m_batch.size()) {
            m_batch = QList<QVariantList>();
            return false;
        }
        row = std::exchange(m_batch[m_nextInBatch++], QVariantList());
        return true;
    }
    if (m_merge.empty())
        return false;
    const auto after = [this](int a, int b) { return runBefore(b, a); };
    std::pop_heap(m_merge.begin(), m_merge.end(), after);
    Run& run = *m_runs[m_merge.back()];
    row = std::move(run.head);
    if (run.advance())
        std::push_heap(m_merge.begin(), m_merge.end(), after);
    else
        m_merge.pop_back();
    return true;
}

} // namespace halvane

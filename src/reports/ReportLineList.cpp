#include "reports/ReportLineList.h"

#include "reports/ScratchFile.h"

#include <chrono>
#include <exception>
#include <optional>

namespace halvane {

namespace {

// Lines arranged at a time, between two writes to the scratch file.
constexpr qsizetype linesPerBatch = 256;

QDataStream& operator<<(QDataStream& out, const ReportLine& line)
{
    return out << qint8(line.kind) << line.label << line.cells;
}

QDataStream& operator>>(QDataStream& in, ReportLine& line)
{
    qint8 kind = 0;
    in >> kind >> line.label >> line.cells;
    line.kind = ReportLine::Kind(kind);
    return in;
}

} // namespace

struct ReportLineList::State {
    State(const ReportDefinition& definition, std::future<ReportRows> rows)
        : definition(definition), pending(std::move(rows))
    {
    }

    void takeRows()
    {
        if (arranger)
            return;
        if (failure)
            std::rethrow_exception(failure);
        try {
            rows.emplace(pending.get());
        } catch (...) {
            failure = std::current_exception();
            throw;
        }
        arranger.emplace(definition, rows->columns);
    }

    void arrangeMore()
    {
        takeRows();
        QList<ReportLine> lines;
        for (QVariantList row; lines.size() < linesPerBatch && !complete;) {
            if (rows->rows.next(row)) {
                arranger->add(row, lines);
            } else {
                arranger->finish(lines);
                complete = true;
            }
        }
        for (const ReportLine& line : std::as_const(lines)) {
            starts << file.end();
            file.out() << line;
        }
        file.flush();
    }

    ReportDefinition definition;
    std::future<ReportRows> pending;
    std::exception_ptr failure; // of the reading, given again at every look
    std::optional<ReportRows> rows;
    std::optional<ReportLineArranger> arranger;
    ScratchFile file;
    QList<qint64> starts; // of every line arranged
    bool complete = false;
    // The line read last, which paging asks for again.
    qsizetype lastRead = -1;
    ReportLine last;
};

ReportLineList::ReportLineList(const ReportDefinition& definition, std::future<ReportRows> rows)
    : m_state(std::make_unique<State>(definition, std::move(rows)))
{
}

ReportLineList::~ReportLineList() = default;
ReportLineList::ReportLineList(ReportLineList&&) noexcept = default;
ReportLineList& ReportLineList::operator=(ReportLineList&&) noexcept = default;

bool ReportLineList::rowsRead() const
{
    using namespace std::chrono_literals;
    return m_state->arranger || m_state->failure ||
           m_state->pending.wait_for(0s) == std::future_status::ready;
}

bool ReportLineList::has(qsizetype index) const
{
    while (m_state->starts.size() <= index && !m_state->complete)
        m_state->arrangeMore();
    return index < m_state->starts.size();
}

ReportLine ReportLineList::at(qsizetype index) const
{
    State& state = *m_state;
    if (state.lastRead != index) {
        state.file.in(state.starts.at(index)) >> state.last;
        state.file.checkRead();
        state.lastRead = index;
    }
    return state.last;
}

} // namespace halvane

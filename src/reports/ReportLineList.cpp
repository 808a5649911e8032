#include "reports/ReportLineList.h"

#include "reports/RowChannel.h"
#include "reports/ScratchFile.h"

#include <future>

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
    State(const ReportDefinition& definition, RowRead read)
        : arranger(definition, reportColumns(definition)),
          reading(std::async(std::launch::async, [rows = this->rows, read = std::move(read)] {
              try {
                  read(*rows);
                  rows->end();
              } catch (...) {
                  rows->end(std::current_exception());
              }
          }))
    {
    }

    ~State()
    {
        rows->leave();
        reading.wait();
    }

    void arrangeMore()
    {
        QList<ReportLine> lines;
        for (QVariantList row; lines.size() < linesPerBatch && !complete;) {
            if (rows->next(row)) {
                arranger.add(row, lines);
            } else {
                arranger.finish(lines);
                complete = true;
            }
        }
        for (const ReportLine& line : std::as_const(lines)) {
            starts << file.end();
            file.out() << line;
        }
        file.flush();
    }

    ReportLineArranger arranger;
    std::shared_ptr<RowChannel> rows = std::make_shared<RowChannel>();
    std::future<void> reading;
    ScratchFile file;
    QList<qint64> starts; // of every line arranged
    bool complete = false;
    // The line read last, which paging asks for again.
    qsizetype lastRead = -1;
    ReportLine last;
};

ReportLineList::ReportLineList(const ReportDefinition& definition, RowRead read)
    : m_state(std::make_unique<State>(definition, std::move(read)))
{
}

ReportLineList::~ReportLineList() = default;
ReportLineList::ReportLineList(ReportLineList&&) noexcept = default;
ReportLineList& ReportLineList::operator=(ReportLineList&&) noexcept = default;

bool ReportLineList::firstRowsRead() const
{
    return m_state->rows->ready();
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

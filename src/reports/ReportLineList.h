#pragma once

#include "reports/ReportLines.h"
#include "reports/ReportQuery.h"

#include <functional>
#include <iterator>
#include <memory>

namespace halvane {

// The lines of a report, arranged from its rows only as far as they are asked
// for and kept in a scratch file, so that a long report is paged and drawn
// without holding its lines: what stays in memory is where each line starts
// in the file. Reading a line may arrange more, which leaves the sequence as
// it was; so reading counts as looking. The rows are read on a thread of their
// own while lines are arranged: a look waits for the rows it needs, and fails
// as their reading failed. Fails with ReportError ScratchFailed.
class ReportLineList {
public:
    // Reads the rows, in order, into the sink it is given.
    using RowRead = std::function<void(RowSink&)>;

    // Starts read on its thread; the list stops it when it is destroyed.
    ReportLineList(const ReportDefinition& definition, RowRead read);
    ~ReportLineList();
    ReportLineList(ReportLineList&&) noexcept;
    ReportLineList& operator=(ReportLineList&&) noexcept;

    // Whether looking at the first lines no longer waits for the rows.
    bool firstRowsRead() const;
    // Whether the report has a line at that index, arranging lines up to it.
    bool has(qsizetype index) const;
    // A line the report has.
    ReportLine at(qsizetype index) const;

    class Iterator {
    public:
        using value_type = ReportLine;
        using difference_type = std::ptrdiff_t;

        Iterator(const ReportLineList* list, qsizetype index) : m_list(list), m_index(index) {}
        ReportLine operator*() const { return m_list->at(m_index); }
        Iterator& operator++()
        {
            ++m_index;
            return *this;
        }
        bool operator==(std::default_sentinel_t) const { return !m_list->has(m_index); }

    private:
        const ReportLineList* m_list;
        qsizetype m_index;
    };

    Iterator begin() const { return {this, 0}; }
    std::default_sentinel_t end() const { return {}; }

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace halvane

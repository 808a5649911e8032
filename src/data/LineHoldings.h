#pragma once

#include "data/ExportJournal.h"

#include <QList>

namespace halvane {

// What Kelvora holds of one QuickBooks line after the exports that sent it and
// the corrections sent since. An export's row stands for the whole line, as a
// line sent again was always counted once; a correction's rows add to the
// version (numbers, date and QuickBooks names) they name, so that a version
// taken back nets to nothing.
class LineHoldings {
public:
    // Rows in the order the journal wrote them.
    void add(JournalTrackingRow row, ExportKind kind);

    // The version the newest row names, with what Kelvora holds of it.
    const JournalTrackingRow& newest() const { return m_versions[m_newest]; }
    // Where corrections took back every version the line had: Kelvora holds
    // nothing of it. A line exported with a quantity of 0 is not.
    bool correctedAway() const;

private:
    QList<JournalTrackingRow> m_versions;
    qsizetype m_newest = -1;
    bool m_corrected = false; // a correction came after the newest export's row
};

} // namespace halvane

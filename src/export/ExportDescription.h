#pragma once

#include "data/ExportJournal.h"

namespace halvane {

// When an export went, as the operator reads it: "12/16/2026 at 09:12".
QString exportMoment(const QDateTime& when);

// "the export of items of 12/16/2026 at 09:12" (or of customers, or of
// corrections: those sent after Check QuickBooks Changes).
QString exportName(const JournalEntry& entry);

// "12/15/2026 at 10:02 and 12/16/2026 at 09:12": each moment once, in order.
QString exportMoments(QList<QDateTime> moments);

// "1001 to 1003, 1007, 1010 to 1800": runs of consecutive numbers, the first
// dozen of them and a count of the rest, so that a box fits the screen
// however many customers an export created.
QString numberRanges(QList<qint64> numbers);

// "1 line", "3 lines".
QString lineCount(qsizetype lines);

} // namespace halvane

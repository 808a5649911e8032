#pragma once

#include "bench/BenchFigures.h"

namespace halvane::bench {

class BenchWorkspace;
class QuietOperator;

// Validate items timed again on the same lines, first with no remembered
// matches, then with `matches` of them present: one for each key the first
// run left unmatched, to a number Kelvora holds, the rest for names no line
// bears. The matches are removed again afterwards.
MatchMemoryFigures compareMatchMemory(BenchWorkspace& bench, QuietOperator& op, qint64 matches);

} // namespace halvane::bench

#pragma once

#include "bench/BenchFigures.h"

namespace halvane::bench {

// Makes a workspace of a tenth of the invoices in options' in dir, or with
// keep reuses the one there.
void prepareTenthWorkspace(const QString& dir, bool keep, workspace::WorkspaceOptions options);

// How much longer a line takes at the full size than at the smaller one.
double perLineRatio(const CommandFigures& small, const CommandFigures& full);

} // namespace halvane::bench

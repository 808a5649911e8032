#pragma once

#include "bench/BenchFigures.h"

namespace halvane::bench {

class QuietOperator;

// The four commands of the bench, timed in order on the workspace in dir.
QList<CommandFigures> runCommands(const QString& dir, const QString& fromDate,
                                  const QString& toDate, QuietOperator& op);

// Makes a workspace of a tenth of the invoices in options' in dir (kept with
// keep when there is one) and runs the commands on it.
ScaleComparison runAtTenthSize(const QString& dir, bool keep, workspace::WorkspaceOptions options,
                               const QString& fromDate, const QString& toDate, QuietOperator& op);

// How much longer a line takes at the full size than at the smaller one.
double perLineRatio(const CommandFigures& small, const CommandFigures& full);

} // namespace halvane::bench

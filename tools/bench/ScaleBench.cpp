#include "bench/ScaleBench.h"

#include "bench/BenchWorkspace.h"

#include <algorithm>

namespace halvane::bench {

void prepareTenthWorkspace(const QString& dir, bool keep, workspace::WorkspaceOptions options)
{
    options.sales.invoices = std::max(1, options.sales.invoices / 10);
    prepareWorkspace(dir, keep, options);
}

double perLineRatio(const CommandFigures& small, const CommandFigures& full)
{
    if (small.lines <= 0 || full.lines <= 0 || small.seconds <= 0)
        return 0;
    return (full.seconds / full.lines) / (small.seconds / small.lines);
}

} // namespace halvane::bench

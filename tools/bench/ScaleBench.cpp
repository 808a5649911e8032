#include "bench/ScaleBench.h"

#include "bench/BenchWorkspace.h"

namespace halvane::bench {

QList<CommandFigures> runCommands(const QString& dir, const QString& fromDate,
                                  const QString& toDate, QuietOperator& op)
{
    BenchWorkspace bench(dir, fromDate, toDate);
    const CommandFigures import = bench.importData(op);
    const CommandFigures inventory = bench.getInventoryOnHand(op);
    const CommandFigures validate = bench.validateItems(op);
    return {import, inventory, validate, bench.exportItems(op)};
}

ScaleComparison runAtTenthSize(const QString& dir, bool keep, workspace::WorkspaceOptions options,
                               const QString& fromDate, const QString& toDate, QuietOperator& op)
{
    options.sales.invoices = std::max(1, options.sales.invoices / 10);
    prepareWorkspace(dir, keep, options);
    return {runCommands(dir, fromDate, toDate, op)};
}

double perLineRatio(const CommandFigures& small, const CommandFigures& full)
{
    if (small.lines <= 0 || full.lines <= 0 || small.seconds <= 0)
        return 0;
    return (full.seconds / full.lines) / (small.seconds / small.lines);
}

} // namespace halvane::bench

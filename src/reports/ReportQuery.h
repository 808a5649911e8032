#pragma once

#include "reports/ReportDefinition.h"
#include "reports/SelectionFormula.h"
#include "reports/SortedRows.h"

#include <QList>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace halvane {

// Position of a column among columns, found without regard to case; -1 when absent.
qsizetype columnIndex(const QStringList& columns, const QString& column);

// The rows a report shows, each holding the values of columns in that order.
struct ReportTable {
    QStringList columns;
    QList<QVariantList> rows;

    // Position of a column, found without regard to case; -1 when absent.
    qsizetype indexOf(const QString& column) const;
};

// The rows a report shows, given back one at a time in the report's order.
struct ReportRows {
    QStringList columns;
    SortedRows rows;
};

// Reads from the definition's database the rows of its table that the formula
// selects (every row without one): the listed columns, then the group and sort
// columns not listed, ordered by the group column, then by the sort keys, as
// ListOrder orders a list. The formula is applied as a bound condition. The
// database is read to the end and closed before the first row is given back;
// the rows wait in scratch files where they are many. The database is opened
// on a connection of the calling thread's own, so any thread may read. Fails
// with ReportError FormulaTable, DataUnreachable, TableMissing, ColumnMissing, FormulaColumn,
// DataUnreadable or ScratchFailed.
ReportRows readReportRows(const ReportDefinition& definition,
                          const std::optional<SelectionFormula>& formula);

// The same rows, all of them in memory.
ReportTable selectReportRows(const ReportDefinition& definition,
                             const std::optional<SelectionFormula>& formula);

} // namespace halvane

#pragma once

#include "reports/ReportDefinition.h"
#include "reports/SelectionFormula.h"

#include <QList>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace halvane {

// The rows a report shows, each holding the values of columns in that order.
struct ReportTable {
    QStringList columns;
    QList<QVariantList> rows;

    // Position of a column, found without regard to case; -1 when absent.
    qsizetype indexOf(const QString& column) const;
};

// Reads from the definition's database the rows of its table that the formula
// selects (every row without one): the listed columns, then the group and sort
// columns not listed, ordered by the group column, then by the sort keys, as
// ListOrder orders a list. The formula is applied as a bound condition. Fails
// with ReportError FormulaTable, DataUnreachable, TableMissing, ColumnMissing,
// FormulaColumn or DataUnreadable.
ReportTable selectReportRows(const ReportDefinition& definition,
                             const std::optional<SelectionFormula>& formula);

} // namespace halvane

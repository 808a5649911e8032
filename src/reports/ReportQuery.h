#pragma once

#include "reports/ReportDefinition.h"
#include "reports/SelectionFormula.h"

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

// Where the rows read for a report go, one at a time in the report's order.
class RowSink {
public:
    virtual ~RowSink() = default;
    // Takes the next row; false when no more are wanted, which ends the reading.
    virtual bool take(QVariantList row) = 0;
    // Asked now and then while rows are read before the first is taken.
    virtual bool wanted() const { return true; }
};

// The columns of the rows a report reads: the listed ones, then the group and
// sort columns that are not listed.
QStringList reportColumns(const ReportDefinition& definition);

// Reads from the definition's database the rows of its table that the formula
// selects (every row without one), each holding the values of
// reportColumns(definition), and gives them to sink ordered by the group
// column, then by the sort keys, as ListOrder orders a list. The formula is
// applied as a bound condition. Where the table is SQLite's and indexed on the
// column it is first ordered by, the rows are read one value of that column at
// a time, so that the first come at once however long the table; otherwise the
// whole table is read before the first row is given, the rows waiting in
// scratch files where they are many. No statement is left open while the sink
// takes a row; a change another program commits meanwhile fails the reading
// with DataUnreadable. The database is opened on a connection of the calling
// thread's own, so any thread may read. Fails with ReportError FormulaTable,
// DataUnreachable, TableMissing, ColumnMissing, FormulaColumn, DataUnreadable or
// ScratchFailed.
void readReportRows(const ReportDefinition& definition,
                    const std::optional<SelectionFormula>& formula, RowSink& sink);

// The same rows, all of them in memory.
ReportTable selectReportRows(const ReportDefinition& definition,
                             const std::optional<SelectionFormula>& formula);

} // namespace halvane

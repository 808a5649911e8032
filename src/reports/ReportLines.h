#pragma once

#include "reports/ReportDefinition.h"
#include "reports/ReportQuery.h"

#include <QList>
#include <QStringList>
#include <QVariant>

namespace halvane {

// One line of a report's body as it is printed, every value already written out.
struct ReportLine {
    enum class Kind { GroupHeading, Detail, Subtotal, Total };

    Kind kind;
    QString label;     // headings and totals: "Customer: Acme", "Total for Acme: 3 lines"
    QStringList cells; // details and totals: one text per column, blank where nothing is summed

    bool operator==(const ReportLine&) const = default;
};

// A stored value as the column shows it; null shows blank.
QString formatValue(const QVariant& value, const ReportColumn& column);

// The body of a report: a heading before each group, one detail line per row,
// subtotals after each group where the definition asks for them, and a closing
// total that counts the rows. Rows arrive in group order. Each row is let go
// once its line is written, so that a long report never holds all its rows
// and all its lines at once.
QList<ReportLine> arrangeReport(const ReportDefinition& definition, ReportTable table);

} // namespace halvane

#pragma once

#include "reports/ReportDefinition.h"
#include "reports/ReportLineList.h"

#include <QDateTime>

namespace halvane {

// Everything a report run prints: its rows are read and sorted while a window
// may open, its lines are arranged as the pages ask for them.
struct PreparedReport {
    QString fileName;
    ReportDefinition definition;
    QString selection; // what the formula chose, in words; empty for every record
    ReportLineList lines;
    QDateTime printed;
};

// Reads the definition file fileName from the working directory, applies the
// selection formula (empty: every record) and starts reading the rows. Fails
// with ReportError; a failure of the reading shows at the first look at the
// lines.
PreparedReport prepareReport(const QString& fileName, const QString& formula);

} // namespace halvane

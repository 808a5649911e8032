#pragma once

#include "reports/ReportDefinition.h"
#include "reports/ReportLineList.h"

#include <QDateTime>

namespace halvane {

// Everything a report run prints: its rows are read and sorted before any
// page is drawn, its lines are arranged as the pages ask for them.
struct PreparedReport {
    QString fileName;
    ReportDefinition definition;
    QString selection; // what the formula chose, in words; empty for every record
    ReportLineList lines;
    QDateTime printed;
};

// Reads the definition file fileName from the working directory, applies the
// selection formula (empty: every record) and reads the rows. Fails with
// ReportError.
PreparedReport prepareReport(const QString& fileName, const QString& formula);

} // namespace halvane

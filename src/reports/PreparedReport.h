#pragma once

#include "reports/ReportDefinition.h"
#include "reports/ReportLines.h"

#include <QDateTime>
#include <QList>

namespace halvane {

// Everything a report run prints, read and arranged before any page is drawn.
struct PreparedReport {
    QString fileName;
    ReportDefinition definition;
    QString selection; // what the formula chose, in words; empty for every record
    QList<ReportLine> lines;
    QDateTime printed;
};

// Reads the definition file fileName from the working directory, applies the
// selection formula (empty: every record) and arranges the rows. Fails with
// ReportError.
PreparedReport prepareReport(const QString& fileName, const QString& formula);

} // namespace halvane

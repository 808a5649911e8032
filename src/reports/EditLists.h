#pragma once

#include <QList>
#include <QString>

namespace halvane {

class Operator;
class ReportPrinter;

// One edit list of the main window's Print Import Edit List menu.
struct EditList {
    QString menuEntry;
    QString reportFile;
    QString formula; // empty: every record
};

// The seven edit lists in menu order.
const QList<EditList>& editLists();

// The customer list of the review window.
extern const QString customerListReport;

// The export journal's list, every export with its lines, newest first.
extern const QString exportHistoryReport;

// What the last Check QuickBooks Changes found, by sale, then its range day by day.
extern const QString quickBooksChangesReport;

// Runs a report the way every print command does: sets the file name and the
// formula, then runs it. A failed run is shown as "An error occurred during
// printing." titled "Print Error: " and its number, followed by what to do
// where the fault lies outside the report; nothing else changes.
void printList(ReportPrinter& printer, Operator& op, const QString& reportFile,
               const QString& formula);

void printEditList(ReportPrinter& printer, Operator& op, const EditList& list);

} // namespace halvane

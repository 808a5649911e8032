/*
 * Pairs each menu entry with a report file and a selection formula, and runs reports through a
 * ReportPrinter. An edit list is only unpacked into its file and formula before it goes down the
 * same path as any other report, so a failed run is shown in one way. A ReportError ends here as a
 * message to the operator; other exceptions pass on to the caller.
 */
#include "reports/EditLists.h"

#include "core/Operator.h"
#include "reports/ReportError.h"
#include "reports/ReportPrinter.h"

namespace halvane {

const QString customerListReport = QStringLiteral("qb_CustEditList.rpt");
const QString exportHistoryReport = QStringLiteral("qb_ExportHistory.rpt");
const QString quickBooksChangesReport = QStringLiteral("qb_QuickBooksChanges.rpt");

const QList<EditList>& editLists()
{
    // Built on the first call and kept from then on, so the returned reference stays valid. The
    // last two entries share a report file and differ only in formula: a file name alone does not
    // identify a list.
    static const QList<EditList> lists{
        {QStringLiteral("mnuAll"), QStringLiteral("qb_editlist_idetail.rpt"), QString()},
        {QStringLiteral("mnuItemsFound"), QStringLiteral("qb_editlist.rpt"),
         QStringLiteral("{Brimwell.Item_Number} <> 0")},
        {QStringLiteral("mnuItems"), QStringLiteral("qb_editList_nf.rpt"),
         QStringLiteral("{Brimwell.Item_Number} = 0")},
        {QStringLiteral("mnuAllC"), QStringLiteral("qb_editlist_cdetail.rpt"), QString()},
        {QStringLiteral("mnuCust"), QStringLiteral("qb_editList_CNF.rpt"),
         QStringLiteral("{Brimwell.C_Number} = 0")},
        {QStringLiteral("mnuIFound"), QStringLiteral("qb_inveditList.rpt"),
         QStringLiteral("{Qb_Inventory.Item_Number} <> 0")},
        {QStringLiteral("mnuINot"), QStringLiteral("qb_inveditList.rpt"),
         QStringLiteral("{Qb_Inventory.Item_Number} = 0")},
    };
    return lists;
}

void printList(ReportPrinter& printer, Operator& op, const QString& reportFile,
               const QString& formula)
{
    printer.setReportFileName(reportFile);
    // Set even when empty, so that the run never depends on a formula set earlier.
    printer.setSelectionFormula(formula);
    try {
        printer.printReport();
    } catch (const ReportError& error) {
        QString text = QStringLiteral("An error occurred during printing.");
        if (!error.advice().isEmpty())
            text += QStringLiteral("\n\n") + error.advice();
        op.informFailure(text, QStringLiteral("Print Error: ") + QString::number(error.code()),
                         error.description());
    }
}

void printEditList(ReportPrinter& printer, Operator& op, const EditList& list)
{
    printList(printer, op, list.reportFile, list.formula);
}

} // namespace halvane

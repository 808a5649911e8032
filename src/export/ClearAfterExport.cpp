/*
 * Asks the closing question of an export and picks the default answer by whether lines stayed
 * behind.
 */
#include "export/ClearAfterExport.h"

#include "core/Operator.h"

namespace halvane {

bool askToClearAfterExport(Operator& op, const QString& quantityShipped, qsizetype sent,
                           const LinesLeftBehind& left)
{
    const QString title = QStringLiteral("Export to Kelvora");
    const QString question = QStringLiteral("End of Export.  Total Qty Shipped: ") +
                             quantityShipped + QStringLiteral("\r\n\r\nOK to clear entries ?");
    // With nothing left behind there is no warning to add, so the question is asked plainly.
    if (left.total() == 0)
        return op.ask(question, title);
    return op.askNoByDefault(question + clearingWarning(sent, left), title);
}

} // namespace halvane

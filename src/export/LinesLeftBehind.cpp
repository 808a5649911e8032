#include "export/LinesLeftBehind.h"

#include "core/Operator.h"
#include "export/ExportDescription.h"

#include <QStringList>

namespace halvane {

QString LinesLeftBehind::reasons() const
{
    const LinesLeftBehind& left = *this;
    const std::pair<qsizetype, QString> reasons[] = {
        {left.noCustomer, QStringLiteral("%1 without a Kelvora customer number")},
        {left.noItem, QStringLiteral("%1 without a Kelvora item number")},
        {left.noNumbers, QStringLiteral("%1 without either number")},
        {left.alreadyExported, QStringLiteral("%1 left out as already exported")},
        {left.stagedTwice, QStringLiteral("%1 left out as staged twice")},
    };
    QStringList parts;
    for (const auto& [count, text] : reasons) {
        if (count != 0)
            parts << text.arg(count);
    }
    return parts.join(QStringLiteral(", "));
}

void LinesLeftBehind::countUnmatched(bool hasItem, bool hasCustomer)
{
    ++(hasItem ? noCustomer : hasCustomer ? noItem : noNumbers);
}

qsizetype LinesLeftBehind::total() const
{
    return noCustomer + noItem + noNumbers + alreadyExported + stagedTwice;
}

LinesLeftBehind LinesLeftBehind::needingAPerson() const
{
    LinesLeftBehind left = *this;
    left.alreadyExported = 0;
    left.stagedTwice = 0;
    return left;
}

bool askToClearAfterExport(Operator& op, const QString& quantityShipped, qsizetype sent,
                           const LinesLeftBehind& left)
{
    const QString title = QStringLiteral("Export to Kelvora");
    const QString question = QStringLiteral("End of Export.  Total Qty Shipped: ") +
                             quantityShipped + QStringLiteral("\r\n\r\nOK to clear entries ?");
    if (left.total() == 0)
        return op.ask(question, title);
    const qsizetype staged = sent + left.total();
    return op.askNoByDefault(
        question + QStringLiteral("\r\n\r\n%1 of the %2 went to Kelvora; %3 did not (%4). "
                                  "Clearing discards them too; No keeps every staged line.")
                       .arg(sent)
                       .arg(lineCount(staged) + QStringLiteral(" staged"))
                       .arg(left.total())
                       .arg(left.reasons()),
        title);
}

} // namespace halvane

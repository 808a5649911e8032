#include "data/LinesLeftBehind.h"

#include "core/CommandOutcome.h"
#include "data/Database.h"
#include "data/ExportJournal.h"
#include "data/Statement.h"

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
        {left.notExported, QStringLiteral("%1 with both numbers but not exported")},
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
    return noCustomer + noItem + noNumbers + alreadyExported + stagedTwice + notExported;
}

LinesLeftBehind LinesLeftBehind::needingAPerson() const
{
    LinesLeftBehind left = *this;
    left.alreadyExported = 0;
    left.stagedTwice = 0;
    return left;
}

StagedLinesSent stagedLinesSent(Database& staging)
{
    const QHash<QString, QList<QDateTime>> sent = ExportJournal(staging).exportedLines();
    StagedLinesSent lines;
    LinesLeftBehind& left = lines.neverSent;
    Statement staged = staging
                           .prepare(QStringLiteral(
                               "select Item_Number, C_Number, TxnLineID from Brimwell order by id"))
                           .run();
    while (staged.next()) {
        // A missing number reads as 0, which leaves the line unmatched.
        const bool hasItem = staged.value(0).toLongLong() != 0;
        const bool hasCustomer = staged.value(1).toLongLong() != 0;
        const QString txnLineId = staged.value(2).toString();
        const bool listed = !txnLineId.isEmpty() && sent.contains(txnLineId);
        if (listed || (txnLineId.isEmpty() && hasItem && hasCustomer))
            ++lines.sent;
        else if (hasItem && hasCustomer)
            ++left.notExported;
        else
            left.countUnmatched(hasItem, hasCustomer);
    }
    return lines;
}

QString clearingWarning(qsizetype sent, const LinesLeftBehind& left)
{
    const QString line = QStringLiteral("line"), lines = QStringLiteral("lines");
    return QStringLiteral("\r\n\r\n%1 of the %2 went to Kelvora; %3 did not (%4). "
                          "Clearing discards them too; No keeps every staged line.")
        .arg(sent)
        .arg(counted(sent + left.total(), line, lines) + QStringLiteral(" staged"))
        .arg(left.total())
        .arg(left.reasons());
}

} // namespace halvane

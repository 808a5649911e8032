/*
 * Removes lines staged by earlier imports that QuickBooks now gives as not to stage, and words the
 * result for the operator and the log. takeOutLinesNoLongerStaged gathers the candidates, passes
 * over those the export journal knows as sent and deletes the rest in one transaction. The
 * resulting count drives the three wordings, which say nothing at zero.
 */
#include "import/LinesTakenOut.h"

#include "core/CommandOutcome.h"
#include "data/Database.h"
#include "data/ExportJournal.h"

#include <QList>

namespace halvane {

namespace {

// Carries the TxnLineID beside the row's key because the journal is asked by the one and the
// delete goes by the other.
struct StagedKey {
    qint64 id;
    QString txnLineId;
};

// The staged lines up to lastBefore that QuickBooks gave on a line not staged.
QList<StagedKey> stagedAmong(Database& staging, const QVariant& lastBefore,
                             const QSet<QString>& notStaged)
{
    // Collected in full so that the select is finished before the deletes begin. Rows sharing a
    // TxnLineID each get an entry.
    QList<StagedKey> keys;
    Statement staged =
        staging
            .prepare(QStringLiteral(
                "select id, TxnLineID from Brimwell where id <= ? and TxnLineID <> ''"))
            .run({lastBefore});
    while (staged.next()) {
        const QString txnLineId = staged.value(1).toString();
        if (notStaged.contains(txnLineId))
            keys.append({staged.value(0).toLongLong(), txnLineId});
    }
    return keys;
}

// Has no full stop, as sentence() goes on with the causes in brackets while noteAttention ends
// here.
QString noLongerToStage(qint64 lines)
{
    return lines == 1 ? QStringLiteral("QuickBooks no longer has it as a line to stage")
                      : QStringLiteral("QuickBooks no longer has them as lines to stage");
}

QString stagedLines(qint64 lines)
{
    return counted(lines, QStringLiteral("staged line"), QStringLiteral("staged lines"));
}

} // namespace

QString LinesTakenOut::sentence() const
{
    if (lines == 0)
        return {};
    return (lines == 1 ? QStringLiteral(" 1 line already staged was taken out: ")
                       : QStringLiteral(" %1 lines already staged were taken out: ").arg(lines)) +
           noLongerToStage(lines) +
           QStringLiteral(" (voided or quantity 0, no longer selected, or inside an item group "
                          "whose lines are not staged).");
}

QString LinesTakenOut::summaryClause() const
{
    if (lines == 0)
        return {};
    return QStringLiteral("; ") + stagedLines(lines) +
           QStringLiteral(" taken out as no longer to stage in QuickBooks");
}

void LinesTakenOut::noteAttention(CommandOutcome& outcome) const
{
    if (lines != 0)
        outcome.needsAttention(stagedLines(lines) + QStringLiteral(" taken out: ") +
                               noLongerToStage(lines));
}

LinesTakenOut takeOutLinesNoLongerStaged(Database& staging, const QVariant& lastBefore,
                                         const QSet<QString>& notStaged)
{
    // A null key means no earlier line exists to take out.
    if (lastBefore.isNull() || notStaged.isEmpty())
        return {};
    const QList<StagedKey> keys = stagedAmong(staging, lastBefore, notStaged);
    // Spares reading the journal and opening a write transaction when nothing matches.
    if (keys.isEmpty())
        return {};
    const auto sent = ExportJournal(staging).exportedLines();
    LinesTakenOut taken;
    ImmediateWriteTransaction transaction(staging);
    Statement remove = staging.prepare(QStringLiteral("delete from Brimwell where id = ?"));
    for (const StagedKey& key : keys) {
        // With candidates 5, 8 and 9, of which 8 was sent, rows 5 and 9 go and the count is 2.
        if (sent.contains(key.txnLineId))
            continue;
        remove.run({key.id});
        ++taken.lines;
    }
    // The count is returned only once the deletes are committed; an exception before that leaves
    // no result to report.
    transaction.commit();
    return taken;
}

} // namespace halvane

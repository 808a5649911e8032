/*
 * Runs the check from the operator's two dates to the message at the end. findQuickBooksChanges
 * reads the range, loads the exported lines, has askQuickBooks fetch the sales in up to three
 * rounds (by date, by TxnID for those not found, then the list of deleted ones), compares, records
 * the result and words it for the operator. Each round depends on what the one before left
 * unanswered. A missing list of deleted sales does not stop the check; it only makes the result
 * less exact.
 */
#include "reconcile/CheckQuickBooksChanges.h"

#include "core/CommandContext.h"
#include "core/CommandOutcome.h"
#include "core/Dates.h"
#include "core/Operator.h"
#include "core/Session.h"
#include "data/Database.h"
#include "data/ServerLocation.h"
#include "data/StagingStore.h"
#include "import/CompanyIdentity.h"
#include "qbxml/RequestComposer.h"
#include "qbxml/RequestExchange.h"
#include "reconcile/ChangeRecord.h"

#include <QSet>

namespace halvane {

namespace {

struct KindCount {
    LineChangeKind kind;
    QString one;
    QString many;
};

// kindsClause names the kinds in this order, and a kind without an entry here would be left out of
// the sentence. The wording is separate from that of changeText, so a new kind needs an entry in
// both tables.
const QList<KindCount> kindCounts{
    {LineChangeKind::Quantity, QStringLiteral("quantity changed"),
     QStringLiteral("quantities changed")},
    {LineChangeKind::Item, QStringLiteral("item changed"), QStringLiteral("items changed")},
    {LineChangeKind::Customer, QStringLiteral("customer changed"),
     QStringLiteral("customers changed")},
    {LineChangeKind::Date, QStringLiteral("date changed"), QStringLiteral("dates changed")},
    {LineChangeKind::Reference, QStringLiteral("reference changed"),
     QStringLiteral("references changed")},
    {LineChangeKind::Voided, QStringLiteral("line voided"), QStringLiteral("lines voided")},
    {LineChangeKind::MovedOutOfRange, QStringLiteral("line moved outside the range"),
     QStringLiteral("lines moved outside the range")},
    {LineChangeKind::LineRemoved, QStringLiteral("line removed"), QStringLiteral("lines removed")},
    {LineChangeKind::SaleDeleted, QStringLiteral("line of a deleted sale"),
     QStringLiteral("lines of deleted sales")},
    {LineChangeKind::SaleNotFound, QStringLiteral("line of a sale not in QuickBooks"),
     QStringLiteral("lines of sales not in QuickBooks")},
    {LineChangeKind::LineAdded, QStringLiteral("line added, not yet sent"),
     QStringLiteral("lines added, not yet sent")},
};

// Each call is an exchange of its own, with its own connection and session. A Failure is not
// caught here and ends the check.
QList<QuickBooksSale> askSales(CommandContext& ctx, const QString& request, bool creditMemos)
{
    return readSales(sendRequest(ctx.op, ctx.newRequestProcessor, request), creditMemos);
}

// QuickBooks' list of deleted sales; nullopt, with the reason in why, where
// it gives none (its qbXML is older than 2.0, or it refused the request).
std::optional<QSet<QString>> askDeleted(CommandContext& ctx, QString& why)
{
    // Failure is caught because the check can do without this list. That includes
    // UnclosedExchange, so an answer that arrived before the session failed to close is given up
    // as well.
    try {
        const std::optional<QSet<QString>> deleted = readDeletedTxnIds(
            sendRequest(ctx.op, ctx.newRequestProcessor, buildDeletedTransactionsRequest()));
        if (!deleted)
            why = QStringLiteral("QuickBooks refused TxnDeletedQueryRq");
        return deleted;
    } catch (const Failure& failure) {
        why = failure.description();
        return std::nullopt;
    }
}

QuickBooksNow askQuickBooks(CommandContext& ctx, const QHash<QString, SentLine>& sent,
                            const QDate& from, const QDate& to, QString& noDeletedList)
{
    QuickBooksNow now;
    ctx.op.status(QStringLiteral("Asking QuickBooks for the invoices and credit memos as they "
                                 "are now ... "));
    now.inRange = askSales(ctx, buildRequest(RequestKind::Invoices, from, to), false) +
                  askSales(ctx, buildRequest(RequestKind::CreditMemos, from, to), true);
    // These TxnIDs do not tell invoices from credit memos, so both queries below get the whole
    // list.
    const QStringList missing = txnIdsNotInRange(sent, now.inRange, from, to);
    if (missing.isEmpty())
        return now;
    // Dated elsewhere now, or deleted: asked for by TxnID to tell which.
    now.byTxnId =
        askSales(ctx, buildTransactionsByIdRequest(RequestKind::Invoices, missing), false) +
        askSales(ctx, buildTransactionsByIdRequest(RequestKind::CreditMemos, missing), true);
    QSet<QString> answered;
    for (const QuickBooksSale& sale : std::as_const(now.byTxnId))
        answered.insert(sale.txnId);
    // The list is worth asking for only if some TxnID stayed unanswered, as with 4 asked for and 3
    // found. Otherwise deleted stays nullopt with noDeletedList empty, which is how the caller
    // tells "not needed" from "not given".
    if (answered.size() < missing.size())
        now.deleted = askDeleted(ctx, noDeletedList);
    return now;
}

QString kindsClause(const ChangeFindings& findings)
{
    QStringList parts;
    for (const KindCount& count : kindCounts) {
        // Counts lines per kind, so a line whose quantity and date both changed adds to two
        // counts, and the counts can sum to more than the number of differing lines.
        qint64 lines = 0;
        for (const LineChange& change : findings.changes)
            lines += change.kinds.contains(count.kind) ? 1 : 0;
        if (lines != 0)
            parts << counted(lines, count.one, count.many);
    }
    return parts.join(QStringLiteral(", "));
}

QString findingsSentence(const ChangeFindings& findings, const QDate& from, const QDate& to)
{
    const QString checked = QStringLiteral("Checked %1 from %2 to %3 with QuickBooks: ")
                                .arg(counted(findings.linesChecked, QStringLiteral("exported line"),
                                             QStringLiteral("exported lines")),
                                     operatorDate(from), operatorDate(to));
    if (findings.changes.isEmpty())
        return checked + QStringLiteral("no difference.");
    // Several lines can share a sale, so the sales are counted by distinct TxnID. Added lines are
    // among the changes but not in linesChecked: 10 checked lines, 2 of them changed, and 1 added
    // line make 3 that differ.
    QSet<QString> sales;
    for (const LineChange& change : findings.changes)
        sales.insert(change.txnId);
    return checked +
           QStringLiteral("%1 in %2 (%3).")
               .arg(counted(findings.changes.size(), QStringLiteral("line differs"),
                            QStringLiteral("lines differ")),
                    counted(sales.size(), QStringLiteral("sale"), QStringLiteral("sales")),
                    kindsClause(findings));
}

// These lines wait in staging, so the comparison does not report them as added. The condition
// leaves out rows with an empty TxnLineID and, as SQL compares, those with a null one.
QSet<QString> stagedLineIds(Database& staging)
{
    QSet<QString> ids;
    Statement lines =
        staging.prepare(QStringLiteral("select TxnLineID from Brimwell where TxnLineID <> ''"))
            .run();
    while (lines.next())
        ids.insert(lines.value(0).toString());
    return ids;
}

} // namespace

ImportDataOutcome checkQuickBooksChanges(CommandContext& ctx, const QString& fromText,
                                         const QString& toText)
{
    return findQuickBooksChanges(ctx, fromText, toText).outcome;
}

QuickBooksChanges findQuickBooksChanges(CommandContext& ctx, const QString& fromText,
                                        const QString& toText)
{
    QuickBooksChanges changes;
    const OperatorDateRange range = readOperatorDateRange(ctx.op, fromText, toText);
    // Completed means that the range was accepted. Any other value goes back to the caller before
    // QuickBooks is asked, and the changes recorded by the last check stay in place.
    if (range.refused != ImportDataOutcome::Completed) {
        changes.outcome = range.refused;
        return changes;
    }
    // The journal names the company of each line where Kelvora is on a server.
    changes.company = namesServer(ctx.session.settings.PM_PATH) ? askCompanyName(ctx) : QString();
    Database& staging = ctx.staging.database();
    const QHash<QString, SentLine> sent = sentLines(staging, changes.company);
    QString noDeletedList;
    const QuickBooksNow now = askQuickBooks(ctx, sent, range.from, range.to, noDeletedList);
    changes.findings =
        compareWithQuickBooks(sent, now, range.from, range.to,
                              ctx.session.settings.STAGE_GROUP_LINES, stagedLineIds(staging));
    const ChangeFindings& findings = changes.findings;
    // Recorded before anything is reported, so a failure to write comes before the summary and the
    // message. This also runs without differences, which clears the lines of the last check.
    recordChanges(staging, findings);
    ctx.op.status(QString());

    QString sentence = findingsSentence(findings, range.from, range.to);
    // Filled only when the list was asked for and not given, so the remark is left out when no
    // sale was missing.
    if (!noDeletedList.isEmpty())
        sentence += QStringLiteral(" QuickBooks gave no list of deleted transactions (%1; it "
                                   "came with qbXML 2.0): a sale it has no more is counted as "
                                   "not in QuickBooks, deleted or not.")
                        .arg(noDeletedList);
    ctx.outcome.summary = sentence;
    // Differences do not change the returned outcome; they are flagged on ctx.outcome, next to the
    // summary.
    if (!findings.changes.isEmpty())
        ctx.outcome.needsAttention(counted(findings.changes.size(),
                                           QStringLiteral("exported line differs"),
                                           QStringLiteral("exported lines differ")) +
                                   QStringLiteral(" in QuickBooks now from what went to Kelvora"));
    ctx.op.inform(sentence, quickBooksChangesTitle);
    return changes;
}

} // namespace halvane

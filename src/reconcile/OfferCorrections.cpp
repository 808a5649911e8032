/*
 * Plans corrections from a completed check, tells the operator what they amount to, and exports
 * them only after a yes. offerCorrections has planCorrections look up numbers through a
 * LineMatcher and then works from that one plan, so the question counts the very rows that are
 * sent. What is left for a person is reported before anything can end the command early, so it is
 * told even when nothing is sent. The result, or the refusal, is added to the outcome's summary.
 */
#include "reconcile/OfferCorrections.h"

#include "core/CommandContext.h"
#include "core/CommandOutcome.h"
#include "core/Operator.h"
#include "core/Session.h"
#include "data/StagingStore.h"
#include "import/ItemNames.h"
#include "reconcile/Corrections.h"
#include "validate/LineMatcher.h"

namespace halvane {

namespace {

QString differences(qsizetype lines)
{
    return counted(lines, QStringLiteral("difference"), QStringLiteral("differences"));
}

QString leftForAPerson(qsizetype lines)
{
    return QStringLiteral("%1 left for a person: a new item or customer without a Kelvora "
                          "number (Validate items finds it once the line is imported again), "
                          "or a sale QuickBooks has no more and does not list as deleted")
        .arg(differences(lines));
}

QString question(const CorrectionPlan& plan)
{
    // The two counts can differ: three differences, one of them a changed item, are corrected by
    // four sales lines, as that one is taken back and sent anew.
    QString text = sendCorrectionsQuestion +
                   QStringLiteral("\r\n\r\n%1 can be corrected, writing %2 to Kelvora.")
                       .arg(differences(plan.lines),
                            counted(plan.send.rows.size(), QStringLiteral("sales line"),
                                    QStringLiteral("sales lines")));
    if (plan.needAPerson != 0)
        text += QStringLiteral(" %1.").arg(leftForAPerson(plan.needAPerson));
    return text;
}

// Kelvora's numbers as Validate finds them: by the settings' matching mode,
// then by a remembered match.
KelvoraNumbers numbersOf(LineMatcher& matcher, CommandContext& ctx)
{
    const qint32 levels = ctx.session.settings.GROUP_LEVELS;
    // Both functions hold references to the matcher, and the first also to ctx, so the result must
    // not be used after either is gone. levels is copied.
    return {[&matcher, &ctx, levels](const QuickBooksLine& line) {
                return matcher.item({line.description, getItemName(line.item, levels), line.item},
                                    ctx.op);
            },
            [&matcher](const QString& customer) { return matcher.customer(customer); }};
}

} // namespace

void offerCorrections(CommandContext& ctx, const QuickBooksChanges& changes)
{
    if (changes.outcome != ImportDataOutcome::Completed || changes.findings.changes.isEmpty())
        return;
    LineMatcher matcher(ctx.session.settings, ctx.staging.database());
    const CorrectionPlan plan =
        planCorrections(changes.findings, changes.company, numbersOf(matcher, ctx));
    if (plan.needAPerson != 0)
        ctx.outcome.needsAttention(leftForAPerson(plan.needAPerson));
    // Differences may remain that give no rows, such as added lines or ones left for a person;
    // then there is nothing to ask.
    if (plan.lines == 0)
        return;
    if (!ctx.op.askNoByDefault(question(plan), quickBooksChangesTitle)) {
        ctx.outcome.summary += QStringLiteral(" No correction was sent.");
        return;
    }
    // The written and changed counts in the text come from what the export reports, while the
    // number of differences comes from the plan.
    const CorrectionsSent sent = exportCorrections(ctx, plan.send);
    const QString text =
        QStringLiteral("Corrections sent to Kelvora: %1 corrected (%2 written; %3 changed).")
            .arg(differences(plan.lines),
                 counted(sent.rows, QStringLiteral("sales line"), QStringLiteral("sales lines")),
                 counted(sent.onHandChanged, QStringLiteral("on-hand value"),
                         QStringLiteral("on-hand values")));
    ctx.outcome.summary += QLatin1Char(' ') + text;
    ctx.op.inform(text, quickBooksChangesTitle);
}

} // namespace halvane

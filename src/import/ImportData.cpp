#include "import/ImportData.h"

#include "core/CommandContext.h"
#include "core/Dates.h"
#include "core/Operator.h"
#include "core/Session.h"
#include "core/Text.h"
#include "data/StagingSchema.h"
#include "data/StagingStore.h"
#include "import/QueryCommands.h"

namespace halvane {

namespace {
const QString clearQuestion =
    QStringLiteral("Existing entries were found. OK to clear previous entries before proceeding ?");
}

ImportDataOutcome importData(CommandContext& ctx, const QString& fromText, const QString& toText)
{
    const auto from = parseOperatorDate(fromText);
    if (!from) {
        ctx.op.inform(QStringLiteral("Invalid starting date."), QStringLiteral("Invalid Date"));
        return ImportDataOutcome::InvalidFromDate;
    }
    const auto to = parseOperatorDate(toText);
    if (!to) {
        ctx.op.inform(QStringLiteral("Invalid ending date."), QStringLiteral("Invalid Date"));
        return ImportDataOutcome::InvalidToDate;
    }
    Session& session = ctx.session;
    session.fromDate = *from;
    session.toDate = *to;

    if (ctx.staging.hasSalesLines() && ctx.op.ask(clearQuestion, QStringLiteral("Clear")))
        ctx.staging.clearEntries(ctx.op);

    session.lineCount = 0;
    {
        const StagedLinesUnindexed loading(ctx.staging.database());
        ctx.op.status(QStringLiteral("Begin processing ... "));
        runQuery(ctx);
        ctx.op.status(QStringLiteral("Processing Credit Memos ... "));
        runCreditQuery(ctx);
    }
    ctx.op.inform(QStringLiteral("Processing complete. ") + plainNumber(session.lineCount) +
                      QStringLiteral(" lines processed."),
                  QStringLiteral("Get Items"));
    ctx.op.status(QString());
    return ImportDataOutcome::Completed;
}

void clearPreviousEntries(CommandContext& ctx)
{
    if (ctx.op.ask(QStringLiteral("OK to clear previous entries ?"), QStringLiteral("Clear")))
        ctx.staging.clearEntries(ctx.op);
}

} // namespace halvane

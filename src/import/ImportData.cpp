#include "import/ImportData.h"

#include "core/CommandContext.h"
#include "core/CommandOutcome.h"
#include "core/Dates.h"
#include "core/Operator.h"
#include "core/Session.h"
#include "core/Text.h"
#include "data/LinesLeftBehind.h"
#include "data/ServerLocation.h"
#include "data/StagingSchema.h"
#include "data/StagingStore.h"
#include "import/CompanyIdentity.h"
#include "import/QueryCommands.h"

namespace halvane {

namespace {
const QString clearQuestion =
    QStringLiteral("Existing entries were found. OK to clear previous entries before proceeding ?");

// The key of the last staged line, null when none is staged.
QVariant lastStagedLine(Database& staging)
{
    Statement last = staging.query(QStringLiteral("select max(id) from Brimwell"));
    last.next();
    return last.value(0);
}

// Takes out the lines staged after lastBefore whose QuickBooks line was staged
// already, as when the same dates are imported again, and returns how many.
// A line without a TxnLineID (staged by an older version) is never one of them.
qint64 leaveOutLinesStagedBefore(Database& staging, const QVariant& lastBefore)
{
    if (lastBefore.isNull())
        return 0;
    Statement removed = staging.query(
        QStringLiteral("delete from Brimwell where id > ? and TxnLineID <> '' and TxnLineID in "
                       "(select TxnLineID from Brimwell where id <= ? and TxnLineID <> '')"),
        {lastBefore, lastBefore});
    return removed.numRowsAffected();
}

// Notes the QuickBooks company on the lines staged after lastBefore.
void nameCompany(Database& staging, const QString& company, const QVariant& lastBefore)
{
    staging.execute(QStringLiteral("update Brimwell set QB_Company = ? where id > ?"),
                    {company, lastBefore.isNull() ? QVariant(0) : lastBefore});
}

QString importSummary(qint64 staged, qint64 alreadyStaged)
{
    const QString line = QStringLiteral("line"), lines = QStringLiteral("lines");
    QString summary = counted(staged, line, lines) + QStringLiteral(" staged");
    if (alreadyStaged != 0)
        summary += QStringLiteral("; ") + counted(alreadyStaged, line, lines) +
                   QStringLiteral(" left out as already staged");
    return summary + QLatin1Char('.');
}

// Yes clears the staged lines and inventory. When some staged lines never
// went to Kelvora the question says so, and No is its default.
void offerToClear(CommandContext& ctx, const QString& question)
{
    const QString title = QStringLiteral("Clear");
    const StagedLinesSent lines = stagedLinesSent(ctx.staging.database());
    const bool clear =
        lines.neverSent.total() == 0
            ? ctx.op.ask(question, title)
            : ctx.op.askNoByDefault(question + clearingWarning(lines.sent, lines.neverSent), title);
    if (clear)
        ctx.staging.clearEntries(ctx.op);
}

QString alreadyStagedSentence(qint64 lines)
{
    return lines == 1 ? QStringLiteral(" 1 line already staged was left out.")
                      : QStringLiteral(" %1 lines already staged were left out.").arg(lines);
}
} // namespace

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
    // Where Kelvora is on a server, its record of exported lines tells each
    // QuickBooks company's lines apart; asked first, so a failure stages nothing.
    const QString company = namesServer(session.settings.PM_PATH) ? askCompanyName(ctx) : QString();

    if (ctx.staging.hasSalesLines())
        offerToClear(ctx, clearQuestion);

    session.lineCount = 0;
    qint64 alreadyStaged = 0;
    {
        Database& staging = ctx.staging.database();
        const QVariant lastBefore = lastStagedLine(staging);
        const StagedLinesUnindexed loading(staging);
        ctx.op.status(QStringLiteral("Begin processing ... "));
        runQuery(ctx);
        ctx.op.status(QStringLiteral("Processing Credit Memos ... "));
        runCreditQuery(ctx);
        if (!company.isEmpty())
            nameCompany(staging, company, lastBefore);
        alreadyStaged = leaveOutLinesStagedBefore(staging, lastBefore);
        session.lineCount -= double(alreadyStaged);
    }
    ctx.op.inform(QStringLiteral("Processing complete. ") + plainNumber(session.lineCount) +
                      QStringLiteral(" lines processed.") +
                      (alreadyStaged == 0 ? QString() : alreadyStagedSentence(alreadyStaged)),
                  QStringLiteral("Get Items"));
    ctx.op.status(QString());
    ctx.outcome.summary = importSummary(qint64(session.lineCount), alreadyStaged);
    return ImportDataOutcome::Completed;
}

void clearPreviousEntries(CommandContext& ctx)
{
    offerToClear(ctx, QStringLiteral("OK to clear previous entries ?"));
}

} // namespace halvane

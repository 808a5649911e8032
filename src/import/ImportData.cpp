/*
 * Stages the QuickBooks lines between two typed dates and reconciles them with what was staged
 * before. importData checks the dates, asks for the company where one is needed, offers to clear,
 * then runs the two queries, whose counts and rejected lines come back through the session. The
 * key of the last line staged beforehand divides old rows from new for each later step: naming the
 * company, removing lines read twice and removing lines no longer to stage. The results feed the
 * completion box, the log summary and the attention list.
 */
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
#include "import/LinesReadAgain.h"
#include "import/LinesTakenOut.h"
#include "import/QueryCommands.h"

#include <utility>

namespace halvane {

namespace {
const QString clearQuestion =
    QStringLiteral("Existing entries were found. OK to clear previous entries before proceeding ?");

// The key of the last staged line, null when none is staged.
QVariant lastStagedLine(Database& staging)
{
    // max over an empty table still gives one row, holding null, so next() has a row to stand on
    // and null comes to mean that nothing was staged before.
    Statement last = staging.prepare(QStringLiteral("select max(id) from Brimwell")).run();
    last.next();
    return last.value(0);
}

// Notes the QuickBooks company on the lines staged after lastBefore.
void nameCompany(Database& staging, const QString& company, const QVariant& lastBefore)
{
    staging.execute(QStringLiteral("update Brimwell set QB_Company = ? where id > ?"),
                    {company, lastBefore.isNull() ? QVariant(0) : lastBefore});
}

// With 7 staged and 3 unchanged this reads "7 lines staged; 3 lines left out as already staged."
QString importSummary(qint64 staged, const LinesReadAgain& readAgain, const LinesTakenOut& takenOut)
{
    return counted(staged, QStringLiteral("line"), QStringLiteral("lines")) +
           QStringLiteral(" staged") + readAgain.summaryClauses() + takenOut.summaryClause() +
           QLatin1Char('.');
}

// Yes clears the staged lines and inventory. When some staged lines never
// went to Kelvora the question says so, and No is its default.
void offerToClear(CommandContext& ctx, const QString& question)
{
    const QString title = QStringLiteral("Clear");
    const StagedLinesSent lines = stagedLinesSent(ctx.staging.database());
    // Only neverSent decides: 12 lines sent and none unsent get the plain question, while a single
    // unsent line brings the warning.
    const bool clear =
        lines.neverSent.total() == 0
            ? ctx.op.ask(question, title)
            : ctx.op.askNoByDefault(question + clearingWarning(lines.sent, lines.neverSent), title);
    if (clear)
        ctx.staging.clearEntries(ctx.op);
}

// The lines of sold item groups left out, for the completion message and for
// what needs attention; the sentence is empty when there were none.
QString groupLinesSentence(qint64 lines)
{
    if (lines == 0)
        return {};
    return (lines == 1
                ? QStringLiteral(" 1 line inside an item group was not staged; to stage it,")
                : QStringLiteral(" %1 lines inside item groups were not staged; to stage them,")
                      .arg(lines)) +
           QStringLiteral(" turn on \"Stage Item Group Lines\" in Settings.");
}

QString groupLinesReason(qint64 lines)
{
    return counted(lines, QStringLiteral("line inside an item group"),
                   QStringLiteral("lines inside item groups")) +
           QStringLiteral(" not staged");
}
} // namespace

// Stops at the first bad date, so one box at most is shown. A refused range holds null dates; look
// at refused before using them.
OperatorDateRange readOperatorDateRange(Operator& op, const QString& fromText,
                                        const QString& toText)
{
    const auto from = parseOperatorDate(fromText);
    if (!from) {
        op.inform(QStringLiteral("Invalid starting date."), QStringLiteral("Invalid Date"));
        return {.refused = ImportDataOutcome::InvalidFromDate};
    }
    const auto to = parseOperatorDate(toText);
    if (!to) {
        op.inform(QStringLiteral("Invalid ending date."), QStringLiteral("Invalid Date"));
        return {.refused = ImportDataOutcome::InvalidToDate};
    }
    return {*from, *to};
}

ImportDataOutcome importData(CommandContext& ctx, const QString& fromText, const QString& toText)
{
    const OperatorDateRange range = readOperatorDateRange(ctx.op, fromText, toText);
    if (range.refused != ImportDataOutcome::Completed)
        return range.refused;
    Session& session = ctx.session;
    session.fromDate = range.from;
    session.toDate = range.to;
    // Where Kelvora is on a server, its record of exported lines tells each
    // QuickBooks company's lines apart; asked first, so a failure stages nothing.
    const QString company = namesServer(session.settings.PM_PATH) ? askCompanyName(ctx) : QString();

    if (ctx.staging.hasSalesLines())
        offerToClear(ctx, clearQuestion);

    // The session outlasts a command, so these start afresh to keep an earlier import out of this
    // one's totals.
    session.lineCount = 0;
    session.groupLinesLeftOut = 0;
    session.linesNotStaged.clear();
    LinesReadAgain readAgain;
    LinesTakenOut takenOut;
    {
        Database& staging = ctx.staging.database();
        // Read after the offer to clear and before the queries. If the staged lines were cleared
        // it is null, and both reconciling steps below return at once.
        const QVariant lastBefore = lastStagedLine(staging);
        // Lives to the closing brace, covering the queries and the reconciling, and is gone before
        // the completion box waits for the operator.
        const StagedLinesUnindexed loading(staging);
        ctx.op.status(QStringLiteral("Begin processing ... "));
        runQuery(ctx);
        ctx.op.status(QStringLiteral("Processing Credit Memos ... "));
        runCreditQuery(ctx);
        // Must precede takeLinesReadAgain, which copies the company from the line read onto the
        // staged line it replaces and then deletes the line read.
        if (!company.isEmpty())
            nameCompany(staging, company, lastBefore);
        readAgain = takeLinesReadAgain(staging, lastBefore);
        // Of 10 lines read, 3 read again leave 7. Lines taken out below are not subtracted, as an
        // earlier import staged them.
        session.lineCount -= double(readAgain.total());
        takenOut = takeOutLinesNoLongerStaged(staging, lastBefore,
                                              std::exchange(session.linesNotStaged, {}));
    }
    ctx.op.inform(QStringLiteral("Processing complete. ") + plainNumber(session.lineCount) +
                      QStringLiteral(" lines processed.") + readAgain.sentences() +
                      groupLinesSentence(session.groupLinesLeftOut) + takenOut.sentence(),
                  QStringLiteral("Get Items"));
    ctx.op.status(QString());
    ctx.outcome.summary = importSummary(qint64(session.lineCount), readAgain, takenOut);
    readAgain.noteAttention(ctx.outcome);
    if (session.groupLinesLeftOut != 0)
        ctx.outcome.needsAttention(groupLinesReason(session.groupLinesLeftOut));
    takenOut.noteAttention(ctx.outcome);
    return ImportDataOutcome::Completed;
}

// Asks without first looking for staged lines, so it also serves when only inventory is staged.
void clearPreviousEntries(CommandContext& ctx)
{
    offerToClear(ctx, QStringLiteral("OK to clear previous entries ?"));
}

} // namespace halvane

#include "validate/ValidateItems.h"

#include "core/CommandContext.h"
#include "core/CommandOutcome.h"
#include "core/Operator.h"
#include "core/Session.h"
#include "data/RowColumns.h"
#include "data/StagingStore.h"
#include "validate/FoundNumberWriter.h"
#include "validate/LineMatcher.h"
#include "validate/SalesLineRows.h"

namespace halvane {

namespace {

const QString validateTitle = QStringLiteral("Validate");

qint64 stagedLineCount(Database& staging)
{
    return staging.count(QStringLiteral("select count(*) from Brimwell"));
}

qint64 stagedLinesWhere(Database& staging, const QString& condition)
{
    return staging.count(QStringLiteral("select count(*) from Brimwell where ") + condition);
}

// The staged lines by what they hold after validation, with the lines this
// validation matched through a remembered match.
QString validationSummary(Database& staging, qint64 remembered, CommandOutcome& outcome)
{
    const qint64 staged = stagedLineCount(staging);
    const qint64 matched =
        stagedLinesWhere(staging, QStringLiteral("C_Number <> 0 and Item_Number <> 0"));
    const QString line = QStringLiteral("line"), lines = QStringLiteral("lines");
    if (staged != matched)
        outcome.needsAttention(QStringLiteral("%1 of %2 staged not matched")
                                   .arg(counted(staged - matched, line, lines))
                                   .arg(staged));
    return QStringLiteral("%1 matched of %2 staged, %3 without a Kelvora customer, %4 without a "
                          "Kelvora item; %5.")
        .arg(counted(matched, line, lines))
        .arg(staged)
        .arg(stagedLinesWhere(staging, QStringLiteral("C_Number is null or C_Number = 0")))
        .arg(stagedLinesWhere(staging, QStringLiteral("Item_Number is null or Item_Number = 0")))
        .arg(counted(remembered, QStringLiteral("through a remembered match"),
                     QStringLiteral("through remembered matches")));
}

} // namespace

void validateItems(CommandContext& ctx)
{
    Operator& op = ctx.op;
    const Settings& settings = ctx.session.settings;
    op.status(QString());
    if (!op.ask(QStringLiteral("OK to validate items/customers ?"), validateTitle))
        return;

    Database& staging = ctx.staging.database();
    LineMatcher matcher(settings, staging);
    qint64 remembered = 0;
    if (const qint64 total = stagedLineCount(staging)) {
        BatchCommittedOnUnwind transaction(staging);
        FoundNumberWriter found(staging, itemMatch(settings.ITEM_VALIDATE));
        qint64 done = 0;
        const auto validateLine = [&](const SalesLine& line) {
            const auto customer = matcher.customer(line.customerName);
            const auto item = matcher.item(line.item, op);
            if (matcher.fromMemory(line.customerName, line.item))
                ++remembered;
            found.line(line, customer, item);
            op.status(line.customerName + QStringLiteral(" : ") + line.item.description);
            op.progress(++done, total);
        };
        const QString lines = QStringLiteral("from Brimwell order by id");
        if (found.writesPerLine()) {
            // Read whole before any update, so the walk never sees its own writes.
            for (const SalesLine& line : readRows(staging, salesLineColumns, lines))
                validateLine(line);
        } else {
            // The numbers are written by customer and item at the end, so
            // the walk needs only what a line is matched by.
            forEachRow(staging, salesLineKeyColumns, lines, validateLine);
        }
        found.finish(matcher);
        transaction.finish();
        op.progress(0, 0);
    }

    if (settings.PROCESS_INVENTORY) {
        op.inform(QStringLiteral("Sales Validation Complete - Begin Inventory Validation"),
                  validateTitle);
        validateInventory(ctx, matcher);
    }
    matcher.reportStaleMatches(op);
    ctx.outcome.summary = validationSummary(staging, remembered, ctx.outcome);
    op.inform(QStringLiteral("End of Validation"), validateTitle);
}

void validateInventory(CommandContext& ctx, LineMatcher& matcher)
{
    Operator& op = ctx.op;
    op.status(QString());
    Database& staging = ctx.staging.database();
    const QList<StagedInventoryItem> stagedItems =
        readRows(staging, inventoryItemColumns, QStringLiteral("from QB_Inventory order by id"));
    if (stagedItems.isEmpty())
        return;

    BatchCommittedOnUnwind transaction(staging);
    Statement save =
        staging.prepare(QStringLiteral("update QB_Inventory set Item_Number = ? where id = ?"));
    qint64 done = 0;
    for (const auto& [id, item] : stagedItems) {
        const auto number = matcher.item(item, op);
        if (number)
            save.run({*number, id});
        op.status(item.description);
        op.progress(++done, stagedItems.size());
    }
    transaction.finish();
    op.progress(0, 0);
}

} // namespace halvane

#include "validate/ValidateItems.h"

#include "core/CommandContext.h"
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
    QSqlQuery count = staging.query(QStringLiteral("select count(*) from Brimwell"));
    return count.next() ? count.value(0).toLongLong() : 0;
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
    if (const qint64 total = stagedLineCount(staging)) {
        KeepingTransaction transaction(staging);
        FoundNumberWriter found(staging, itemMatch(settings.ITEM_VALIDATE));
        qint64 done = 0;
        const auto validateLine = [&](const SalesLine& line) {
            const auto customer = matcher.customer(line.customerName);
            const auto item = matcher.item(line.item, op);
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

    KeepingTransaction transaction(staging);
    QSqlQuery save =
        staging.prepare(QStringLiteral("update QB_Inventory set Item_Number = ? where id = ?"));
    qint64 done = 0;
    for (const auto& [id, item] : stagedItems) {
        const auto number = matcher.item(item, op);
        if (number)
            Database::run(save, {*number, id});
        op.status(item.description);
        op.progress(++done, stagedItems.size());
    }
    transaction.finish();
    op.progress(0, 0);
}

} // namespace halvane

#include "validate/ValidateItems.h"

#include "core/CommandContext.h"
#include "core/Operator.h"
#include "core/Session.h"
#include "data/StagingStore.h"
#include "validate/ItemLookup.h"
#include "validate/KelvoraIndex.h"

namespace halvane {

namespace {

const QString validateTitle = QStringLiteral("Validate");

struct SalesLine {
    qint64 id;
    qint64 customerNumber;
    qint64 itemNumber;
    QString customerName;
    StagedItem item;
};

// Read whole before any update, so the walk never sees its own writes.
QList<SalesLine> stagedSalesLines(Database& staging)
{
    QSqlQuery query = staging.query(QStringLiteral(
        "select id, C_Number, Item_Number, C_Name, Item_Description, Item_Name, Full_Name "
        "from Brimwell order by id"));
    QList<SalesLine> lines;
    while (query.next())
        lines.append({query.value(0).toLongLong(), query.value(1).toLongLong(),
                      query.value(2).toLongLong(), query.value(3).toString(),
                      {query.value(4).toString(), query.value(5).toString(),
                       query.value(6).toString()}});
    return lines;
}

// A Kelvora number 0 would read as "not found" and erase an earlier match.
bool isMatch(const std::optional<qint64>& number)
{
    return number.has_value() && *number != 0;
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
    const QList<SalesLine> lines = stagedSalesLines(staging);
    KelvoraLookups kelvora(settings);
    if (!lines.isEmpty()) {
        const CustomerIndex& customers = kelvora.customers();
        const ItemIndex& items = kelvora.items();
        KeepingTransaction transaction(staging);
        QSqlQuery save = staging.prepare(QStringLiteral(
            "update Brimwell set C_Number = ?, Item_Number = ? where id = ?"));
        qint64 done = 0;
        for (const SalesLine& line : lines) {
            const auto customer = customers.find(line.customerName);
            const auto item = lookUpItem(items, line.item, settings, op);
            if (isMatch(customer) || isMatch(item))
                Database::run(save, {isMatch(customer) ? *customer : line.customerNumber,
                                     isMatch(item) ? *item : line.itemNumber, line.id});
            op.status(line.customerName + QStringLiteral(" : ") + line.item.description);
            op.progress(++done, lines.size());
        }
        transaction.finish();
        op.progress(0, 0);
    }

    if (settings.PROCESS_INVENTORY) {
        op.inform(QStringLiteral("Sales Validation Complete - Begin Inventory Validation"),
                  validateTitle);
        validateInventory(ctx, kelvora);
    }
    op.inform(QStringLiteral("End of Validation"), validateTitle);
}

void validateInventory(CommandContext& ctx, KelvoraLookups& kelvora)
{
    Operator& op = ctx.op;
    op.status(QString());
    Database& staging = ctx.staging.database();
    QSqlQuery query = staging.query(QStringLiteral(
        "select id, Item_Description, Item_Name, Full_Name from QB_Inventory order by id"));
    QList<std::pair<qint64, StagedItem>> stagedItems;
    while (query.next())
        stagedItems.append({query.value(0).toLongLong(),
                            {query.value(1).toString(), query.value(2).toString(),
                             query.value(3).toString()}});
    query.finish();
    if (stagedItems.isEmpty())
        return;

    const ItemIndex& items = kelvora.items();
    KeepingTransaction transaction(staging);
    QSqlQuery save =
        staging.prepare(QStringLiteral("update QB_Inventory set Item_Number = ? where id = ?"));
    qint64 done = 0;
    for (const auto& [id, item] : stagedItems) {
        const auto number = lookUpItem(items, item, ctx.session.settings, op);
        if (isMatch(number))
            Database::run(save, {*number, id});
        op.status(item.description);
        op.progress(++done, stagedItems.size());
    }
    transaction.finish();
    op.progress(0, 0);
}

} // namespace halvane

#include "import/RetrieveCommands.h"

#include "core/CommandContext.h"
#include "core/Operator.h"
#include "core/Session.h"
#include "core/Text.h"
#include "data/StagingStore.h"
#include "qbxml/QueryCommands.h"

namespace halvane {

namespace {
const QString clearQuestion =
    QStringLiteral("Existing entries were found. OK to clear previous entries before proceeding ?");
}

void retrieveCustomers(CommandContext& ctx)
{
    if (ctx.staging.hasCustomers() && ctx.op.ask(clearQuestion, QStringLiteral("Clear")))
        ctx.staging.clearEntriesCust(ctx.op);
    ctx.session.retrievedCount = 0;
    ctx.op.status(QStringLiteral("Begin processing ... "));
    runCustomerQuery(ctx);
    ctx.op.inform(QStringLiteral("Processing complete. ") +
                      plainNumber(ctx.session.retrievedCount) +
                      QStringLiteral(" customers processed."),
                  QStringLiteral("Get Customers"));
    ctx.op.status(QString());
}

void getInventoryOnHand(CommandContext& ctx)
{
    if (ctx.staging.hasInventory() && ctx.op.ask(clearQuestion, QStringLiteral("Clear Inventory")))
        ctx.staging.clearEntriesInv(ctx.op);
    ctx.session.retrievedCount = 0;
    ctx.op.status(QStringLiteral("Begin inventory processing ... "));
    runInventoryQuery(ctx);
    ctx.op.inform(QStringLiteral("Processing complete. ") +
                      plainNumber(ctx.session.retrievedCount) +
                      QStringLiteral(" items processed."),
                  QStringLiteral("Get Inventory"));
    ctx.op.status(QString());
}

} // namespace halvane

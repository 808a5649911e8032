#include "import/RetrieveCommands.h"

#include "core/CommandContext.h"
#include "core/Operator.h"
#include "core/Session.h"
#include "core/Text.h"
#include "data/StagingStore.h"
#include "import/QueryCommands.h"

namespace halvane {

namespace {

// What sets the two retrievals apart.
struct Retrieval {
    bool (StagingStore::*hasRows)();
    void (StagingStore::*clear)(Operator&);
    void (*runQuery)(CommandContext&);
    QString clearTitle;
    QString status;
    QString what;
    QString completionTitle;
};

// Offers to clear the earlier rows, runs the query and reports the rows stored.
void retrieve(CommandContext& ctx, const Retrieval& retrieval)
{
    StagingStore& staging = ctx.staging;
    if ((staging.*retrieval.hasRows)() &&
        ctx.op.ask(QStringLiteral("Existing entries were found. OK to clear previous entries "
                                  "before proceeding ?"),
                   retrieval.clearTitle))
        (staging.*retrieval.clear)(ctx.op);
    ctx.session.retrievedCount = 0;
    ctx.op.status(retrieval.status);
    retrieval.runQuery(ctx);
    ctx.op.inform(QStringLiteral("Processing complete. ") +
                      plainNumber(ctx.session.retrievedCount) + QLatin1Char(' ') + retrieval.what +
                      QStringLiteral(" processed."),
                  retrieval.completionTitle);
    ctx.op.status(QString());
}

} // namespace

void retrieveCustomers(CommandContext& ctx)
{
    retrieve(ctx, {&StagingStore::hasCustomers, &StagingStore::clearEntriesCust, runCustomerQuery,
                   QStringLiteral("Clear"), QStringLiteral("Begin processing ... "),
                   QStringLiteral("customers"), QStringLiteral("Get Customers")});
}

void getInventoryOnHand(CommandContext& ctx)
{
    retrieve(ctx, {&StagingStore::hasInventory, &StagingStore::clearEntriesInv, runInventoryQuery,
                   QStringLiteral("Clear Inventory"),
                   QStringLiteral("Begin inventory processing ... "), QStringLiteral("items"),
                   QStringLiteral("Get Inventory")});
}

} // namespace halvane

#include "import/RetrieveCommands.h"

#include "core/CommandContext.h"
#include "core/CommandOutcome.h"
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
    qint64 (StagingStore::*count)();
    void (StagingStore::*clear)(Operator&);
    void (*runQuery)(CommandContext&);
    QString clearTitle;
    QString status;
    QString what;
    QString completionTitle;
    QString one; // a row's name in the counts, and many rows'
    QString many;
};

// "3 customers staged; 1 customer staged earlier was kept."
QString retrievalSummary(const Retrieval& retrieval, qint64 staged, qint64 kept)
{
    QString summary = counted(staged, retrieval.one, retrieval.many) + QStringLiteral(" staged");
    if (kept != 0)
        summary += QStringLiteral("; ") + counted(kept, retrieval.one, retrieval.many) +
                   (kept == 1 ? QStringLiteral(" staged earlier was kept")
                              : QStringLiteral(" staged earlier were kept"));
    return summary + QLatin1Char('.');
}

// Offers to clear the earlier rows, runs the query and reports the rows stored.
void retrieve(CommandContext& ctx, const Retrieval& retrieval)
{
    StagingStore& staging = ctx.staging;
    qint64 kept = 0;
    if ((staging.*retrieval.hasRows)()) {
        if (ctx.op.ask(QStringLiteral("Existing entries were found. OK to clear previous entries "
                                      "before proceeding ?"),
                       retrieval.clearTitle))
            (staging.*retrieval.clear)(ctx.op);
        else
            kept = (staging.*retrieval.count)();
    }
    ctx.session.retrievedCount = 0;
    ctx.op.status(retrieval.status);
    retrieval.runQuery(ctx);
    ctx.op.inform(QStringLiteral("Processing complete. ") +
                      plainNumber(ctx.session.retrievedCount) + QLatin1Char(' ') + retrieval.what +
                      QStringLiteral(" processed."),
                  retrieval.completionTitle);
    ctx.op.status(QString());
    ctx.outcome.summary = retrievalSummary(retrieval, qint64(ctx.session.retrievedCount), kept);
}

} // namespace

void retrieveCustomers(CommandContext& ctx)
{
    retrieve(ctx, {&StagingStore::hasCustomers, &StagingStore::customerCount,
                   &StagingStore::clearEntriesCust, runCustomerQuery, QStringLiteral("Clear"),
                   QStringLiteral("Begin processing ... "), QStringLiteral("customers"),
                   QStringLiteral("Get Customers"), QStringLiteral("customer"),
                   QStringLiteral("customers")});
}

void getInventoryOnHand(CommandContext& ctx)
{
    retrieve(ctx,
             {&StagingStore::hasInventory, &StagingStore::inventoryCount,
              &StagingStore::clearEntriesInv, runInventoryQuery, QStringLiteral("Clear Inventory"),
              QStringLiteral("Begin inventory processing ... "), QStringLiteral("items"),
              QStringLiteral("Get Inventory"), QStringLiteral("inventory item"),
              QStringLiteral("inventory items")});
}

} // namespace halvane

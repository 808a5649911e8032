#include "import/QueryCommands.h"

#include "core/CommandContext.h"
#include "core/Operator.h"
#include "core/Session.h"
#include "import/ResponseReaders.h"
#include "qbxml/RequestComposer.h"
#include "qbxml/RequestExchange.h"

#include <functional>

namespace halvane {

namespace {

using ReadResponse = std::function<void(const QByteArray& response)>;

void runQueryCommand(CommandContext& ctx, RequestKind kind, const ReadResponse& read)
{
    Session& session = ctx.session;
    try {
        // Should composing or sending fail, no earlier query's texts are left
        // in the session to pass for this one's.
        session.strRequest.clear();
        session.strResponse.clear();
        session.strRequest = buildRequest(kind, session.fromDate, session.toDate);
        try {
            session.strResponse = sendRequest(ctx.op, ctx.newRequestProcessor, session.strRequest);
        } catch (const UnclosedExchange& unclosed) {
            session.strResponse = unclosed.response();
            throw;
        }
        read(session.strResponse);
    } catch (const Failure& failure) {
        ctx.op.inform(failure.description(), QStringLiteral("Error"), MessageIcon::Exclamation);
    } catch (const std::exception& error) {
        ctx.op.inform(QString::fromLocal8Bit(error.what()), QStringLiteral("Error"),
                      MessageIcon::Exclamation);
    }
}

// Sales records without a date take the one read last, even by the query before.
void runSalesQuery(CommandContext& ctx, RequestKind kind, SalesResponseReader readSales)
{
    runQueryCommand(ctx, kind, [&](const QByteArray& response) {
        LineValues line;
        line.txnDate = ctx.session.lastTxnDate;
        readSales(ctx, response, line);
        ctx.session.lastTxnDate = line.txnDate;
    });
}

} // namespace

void runQuery(CommandContext& ctx)
{
    runSalesQuery(ctx, RequestKind::Invoices, readInvoiceResponse);
}

void runCreditQuery(CommandContext& ctx)
{
    runSalesQuery(ctx, RequestKind::CreditMemos, readCreditMemoResponse);
}

void runCustomerQuery(CommandContext& ctx)
{
    runQueryCommand(ctx, RequestKind::Customers,
                    [&](const QByteArray& response) { readCustomerResponse(ctx, response); });
}

void runInventoryQuery(CommandContext& ctx)
{
    runQueryCommand(ctx, RequestKind::Inventory,
                    [&](const QByteArray& response) { readInventoryResponse(ctx, response); });
}

} // namespace halvane

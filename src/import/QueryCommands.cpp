#include "import/QueryCommands.h"

#include "core/CommandContext.h"
#include "core/Errors.h"
#include "core/Operator.h"
#include "core/Session.h"
#include "import/ResponseReaders.h"
#include "qbxml/RequestComposer.h"

#include <QScopeGuard>
#include <QStringList>

namespace halvane {

namespace {

const QString applicationId = QStringLiteral("123");
const QString applicationName = QStringLiteral("qbQuery");
const QString openCompanyFile; // empty: the company file open in QuickBooks
const int openModeDoNotCare = 2;

void runQueryCommand(CommandContext& ctx, int requestKind, bool (*readResponse)(CommandContext&))
{
    try {
        ctx.session.strRequest.clear();
        ctx.session.strResponse.clear();
        buildRequest(ctx.session, requestKind);
        sendRequest(ctx);
        readResponse(ctx);
    } catch (const Failure& failure) {
        ctx.op.inform(failure.description(), QStringLiteral("Error"), MessageIcon::Exclamation);
    } catch (const std::exception& error) {
        ctx.op.inform(QString::fromLocal8Bit(error.what()), QStringLiteral("Error"),
                      MessageIcon::Exclamation);
    }
}

} // namespace

void sendRequest(CommandContext& ctx)
{
    Session& session = ctx.session;
    session.strResponse.clear();
    if (!ctx.newRequestProcessor) {
        throw Failure(QStringLiteral("Could not start QuickBooks: no QuickBooks request processor "
                                     "is available on this system."));
    }
    // Notices arrive on the exchange's thread; the operator hears them on this one.
    QStringList notices;
    const auto showNotices = qScopeGuard([&] {
        for (const QString& notice : std::as_const(notices))
            ctx.op.status(notice);
    });
    // One thread creates, uses and drops the processor, as COM requires.
    ctx.op.waitForQuickBooks([&] {
        const std::unique_ptr<RequestProcessor> processor = ctx.newRequestProcessor();
        processor->setNoticeReceiver([&notices](const QString& text) { notices.append(text); });
        processor->OpenConnection(applicationId, applicationName);
        const QString ticket = processor->BeginSession(openCompanyFile, openModeDoNotCare);
        session.strResponse = processor->ProcessRequest(ticket, session.strRequest);
        processor->EndSession(ticket);
        processor->CloseConnection();
    });
}

void runQuery(CommandContext& ctx)
{
    runQueryCommand(ctx, InvoiceRequest, readInvoiceResponse);
}

void runCreditQuery(CommandContext& ctx)
{
    runQueryCommand(ctx, CreditMemoRequest, readCreditMemoResponse);
}

void runCustomerQuery(CommandContext& ctx)
{
    runQueryCommand(ctx, CustomerRequest, readCustomerResponse);
}

void runInventoryQuery(CommandContext& ctx)
{
    runQueryCommand(ctx, InventoryRequest, readInventoryResponse);
}

} // namespace halvane

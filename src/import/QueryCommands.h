#pragma once

namespace halvane {

struct CommandContext;

// Exchanges ctx.session.strRequest with QuickBooks: connect, begin a session
// on the open company file, process the request into ctx.session.strResponse,
// end the session, close the connection, all inside ctx.op.waitForQuickBooks.
// A failing step throws Failure and leaves the rest to the processor's destructor.
void sendRequest(CommandContext& ctx);

// Each composes its request, exchanges it with QuickBooks and hands the
// response to its reader; a failure is shown titled "Error" and the caller goes on.
void runQuery(CommandContext& ctx);
void runCreditQuery(CommandContext& ctx);
void runCustomerQuery(CommandContext& ctx);
void runInventoryQuery(CommandContext& ctx);

} // namespace halvane

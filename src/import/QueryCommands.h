#pragma once

namespace halvane {

struct CommandContext;

// Each composes its request, exchanges it with QuickBooks and hands the
// response to its reader; a failure is shown titled "Error" and the caller goes
// on. The request and response stay in the session until the next query.
void runQuery(CommandContext& ctx);
void runCreditQuery(CommandContext& ctx);
void runCustomerQuery(CommandContext& ctx);
void runInventoryQuery(CommandContext& ctx);

} // namespace halvane

#pragma once

namespace halvane {

struct CommandContext;

// Each reads ctx.session.strResponse into the staging database and reports
// its own failures; true when the response was read to its end.
bool readInvoiceResponse(CommandContext& ctx);
bool readCreditMemoResponse(CommandContext& ctx);
bool readCustomerResponse(CommandContext& ctx);
bool readInventoryResponse(CommandContext& ctx);

} // namespace halvane

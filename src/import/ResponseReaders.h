#pragma once

#include "import/SalesLine.h"

namespace halvane {

struct CommandContext;

// Each reads a qbXML response into the staging database and reports its own
// failures; true when the response was read to its end. The sales readers
// read into line, whose date carries over to a record without one.
bool readInvoiceResponse(CommandContext& ctx, const QString& response, LineValues& line);
bool readCreditMemoResponse(CommandContext& ctx, const QString& response, LineValues& line);
bool readCustomerResponse(CommandContext& ctx, const QString& response);
bool readInventoryResponse(CommandContext& ctx, const QString& response);

} // namespace halvane

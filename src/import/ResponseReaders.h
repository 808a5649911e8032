#pragma once

#include "import/SalesLine.h"

namespace halvane {

struct CommandContext;

// Each reads a qbXML response into the staging database and reports its own
// failures; true when the response was read to its end. The sales readers
// read into line, whose date carries over to a record without one.
bool readInvoiceResponse(CommandContext& ctx, const QByteArray& response, LineValues& line);
bool readCreditMemoResponse(CommandContext& ctx, const QByteArray& response, LineValues& line);
bool readCustomerResponse(CommandContext& ctx, const QByteArray& response);
bool readInventoryResponse(CommandContext& ctx, const QByteArray& response);

// The two shapes of reader above, for code that picks one of them.
using SalesResponseReader = bool (*)(CommandContext& ctx, const QByteArray& response,
                                     LineValues& line);
using ListResponseReader = bool (*)(CommandContext& ctx, const QByteArray& response);

} // namespace halvane

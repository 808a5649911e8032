#include "qbxml/QueryCommands.h"

#include "core/CommandContext.h"

namespace halvane {

// The exchange with QuickBooks is not built yet: these do nothing.
void runQuery(CommandContext&) {}
void runCreditQuery(CommandContext&) {}
void runCustomerQuery(CommandContext&) {}
void runInventoryQuery(CommandContext&) {}

} // namespace halvane

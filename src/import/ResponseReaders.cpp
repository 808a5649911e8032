#include "import/ResponseReaders.h"

namespace halvane {

// Reading the responses is not built yet: nothing is staged.
bool readInvoiceResponse(CommandContext&) { return true; }
bool readCreditMemoResponse(CommandContext&) { return true; }
bool readCustomerResponse(CommandContext&) { return true; }
bool readInventoryResponse(CommandContext&) { return true; }

} // namespace halvane

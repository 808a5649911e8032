#pragma once

#include "data/LinesLeftBehind.h"

namespace halvane {

class Operator;

// "End of Export.  Total Qty Shipped: ... OK to clear entries ?"; true on Yes.
// When lines stayed behind it goes on to say how many went, how many did not
// and why, and No is its default, since clearing would discard them.
bool askToClearAfterExport(Operator& op, const QString& quantityShipped, qsizetype sent,
                           const LinesLeftBehind& left);

} // namespace halvane

#pragma once

#include "core/RequestProcessor.h"

#include <memory>

namespace halvane::bench {

// Processors made by `processors` that add the time spent in each of their
// operations to *seconds: the part of a command that QuickBooks (here its
// stand-in) takes, not Halvane.
RequestProcessorFactory timedProcessors(RequestProcessorFactory processors,
                                        std::shared_ptr<double> seconds);

} // namespace halvane::bench

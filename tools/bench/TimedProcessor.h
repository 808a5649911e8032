#pragma once

#include "core/RequestProcessor.h"

#include <memory>

namespace halvane::bench {

// What the processors of a command did: the part of the command that
// QuickBooks (here its stand-in) takes, not Halvane, and its largest answer.
struct QuickBooksFigures {
    double seconds = 0;
    qint64 largestResponseBytes = 0;
};

// Processors made by `processors` that add the time spent in each of their
// operations, and the size of each response, to *figures.
RequestProcessorFactory timedProcessors(RequestProcessorFactory processors,
                                        std::shared_ptr<QuickBooksFigures> figures);

} // namespace halvane::bench

#pragma once

#include "core/RequestProcessor.h"

namespace halvane {

// The request processor the programs use. On Windows it is the QuickBooks SDK's,
// defined beside ComProcessor; elsewhere the stand-in serving the company file
// in the working directory, defined by halvane_standin, which only the
// programs of those systems link.
RequestProcessorFactory defaultRequestProcessorFactory(const QString& workingDirectory);

} // namespace halvane

#pragma once

#include "core/RequestProcessor.h"

namespace halvane {

// The QuickBooks SDK's request processor on Windows; elsewhere the stand-in
// serving the company file in the working directory.
RequestProcessorFactory defaultRequestProcessorFactory(const QString& workingDirectory);

} // namespace halvane

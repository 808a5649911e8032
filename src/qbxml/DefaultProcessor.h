#pragma once

#include "core/RequestProcessor.h"

namespace halvane {

// The request processor the programs use: on Windows the QuickBooks SDK's
// (DefaultProcessor.cpp here); elsewhere the stand-in serving the company file
// in the working directory (StandInDefault.cpp in halvane_standin, which the
// Windows programs do not link).
RequestProcessorFactory defaultRequestProcessorFactory(const QString& workingDirectory);

} // namespace halvane

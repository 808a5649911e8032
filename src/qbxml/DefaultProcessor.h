#pragma once

#include "core/RequestProcessor.h"

namespace halvane {

// The request processor the programs use: on Windows the QuickBooks SDK's
// (DefaultProcessor.cpp here); elsewhere the stand-in serving the company file
// in the working directory (standin/StandInDefault.cpp). Each system builds
// one of the two into halvane_default_processor, chosen at the end of
// src/CMakeLists.txt; whoever calls this links that library, and the Windows
// programs link no stand-in.
RequestProcessorFactory defaultRequestProcessorFactory(const QString& workingDirectory);

} // namespace halvane

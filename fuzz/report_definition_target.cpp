// Any text as a report definition file.
#include "FuzzInput.h"
#include "reports/ReportDefinition.h"
#include "reports/ReportError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace halvane;
    fuzz::ensureQtRuntime();
    try {
        parseReportDefinition(fuzz::inputText(data, size));
    } catch (const ReportError& error) {
        if (error.number() != ReportErrorNumber::BrokenDefinition)
            fuzz::propertyBroken("a definition text fails only as a broken definition",
                                 error.description());
    }
    return 0;
}

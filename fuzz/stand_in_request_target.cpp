// Any request text, answered by the stand-in from a small company.
#include "FuzzInput.h"
#include "SmallCompany.h"
#include "core/Errors.h"
#include "standin/StandInResponder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace halvane;
    fuzz::ensureQtRuntime();
    static const fuzz::SmallCompanyFile company;
    try {
        answerQbxmlRequest(company.path(), fuzz::inputText(data, size));
    } catch (const Failure&) {
        // A request the stand-in refuses, as QuickBooks would.
    }
    return 0;
}

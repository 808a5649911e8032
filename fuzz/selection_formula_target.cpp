// Any text as a record selection formula.
#include "FuzzInput.h"
#include "reports/ReportError.h"
#include "reports/SelectionFormula.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace halvane;
    fuzz::ensureQtRuntime();
    try {
        if (const auto formula = parseSelectionFormula(fuzz::inputText(data, size))) {
            sqlOperator(formula->comparison);
            comparisonWords(formula->comparison);
        }
    } catch (const ReportError& error) {
        if (error.number() != ReportErrorNumber::FormulaSyntax)
            fuzz::propertyBroken("a formula text fails only as a syntax error",
                                 error.description());
    }
    return 0;
}

#include "qbxml/DefaultProcessor.h"

#include "qbxml/ComProcessor.h"

namespace halvane {

RequestProcessorFactory defaultRequestProcessorFactory(const QString&)
{
    return [] { return std::make_unique<ComProcessor>(); };
}

} // namespace halvane

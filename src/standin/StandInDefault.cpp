#include "qbxml/DefaultProcessor.h"

#include "standin/StandInProcessor.h"

namespace halvane {

RequestProcessorFactory defaultRequestProcessorFactory(const QString& workingDirectory)
{
    return standInProcessorFactory(workingDirectory);
}

} // namespace halvane

#include "qbxml/DefaultProcessor.h"

#ifdef Q_OS_WIN
#include "qbxml/ComProcessor.h"
#else
#include "qbxml/StandInProcessor.h"
#endif

namespace halvane {

#ifdef Q_OS_WIN
RequestProcessorFactory defaultRequestProcessorFactory(const QString&)
{
    return [] { return std::make_unique<ComProcessor>(); };
}
#else
RequestProcessorFactory defaultRequestProcessorFactory(const QString& workingDirectory)
{
    return standInProcessorFactory(workingDirectory);
}
#endif

} // namespace halvane

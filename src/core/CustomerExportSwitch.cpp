#include "core/CustomerExportSwitch.h"

#include <QFileInfo>

namespace halvane {

bool customerExportDisabled()
{
    const QFileInfo marker(QStringLiteral("cxport_disable.inf"));
    return marker.isFile() && !marker.isHidden();
}

} // namespace halvane

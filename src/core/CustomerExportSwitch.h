#pragma once

namespace halvane {

// The marker file "cxport_disable.inf" in the working directory turns customer
// export off for the site; its content is never read.
bool customerExportDisabled();

} // namespace halvane

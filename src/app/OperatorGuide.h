#pragma once

#include <QString>

namespace halvane {

class Operator;

// The folder the operator guide is installed in, seen from the program's own
// folder, so an installation can be moved as a whole. A build keeps a copy at
// the same place beside its programs.
QString operatorGuideFolder();

// Opens operator-guide.md in guideFolder with the program the desktop opens
// such a file with. When the file is missing, or nothing opens it, op is told
// which file it is and what to do.
void openOperatorGuide(const QString& guideFolder, Operator& op);

} // namespace halvane

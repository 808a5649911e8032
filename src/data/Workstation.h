#pragma once

#include <QString>

namespace halvane {

// A workstation as other workstations' messages name it: the computer and the
// folder of its workspace ("FRONT-DESK, C:\Halvane\shop").
QString workstationName(const QString& folder);

// The workstation's name as a database server keeps a session's: in plain
// ASCII (any other character as '?') and at most 63 characters, PostgreSQL's
// limit, where a long folder keeps its end, which tells workspaces apart.
QString serverSessionName(const QString& workstation);

} // namespace halvane

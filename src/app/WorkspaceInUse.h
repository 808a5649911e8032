#pragma once

#include <QString>

namespace halvane {

struct WorkspaceLockRefusal;

// The title of the window's boxes about a workspace another program works in.
extern const QString workspaceInUseTitle;

// Why a command that writes did not start, and when to try again.
QString commandRefusalText(const WorkspaceLockRefusal& refusal, const QString& workspace);

// What the window can do after starting up while another program holds the workspace.
QString startUpRefusalText(const WorkspaceLockRefusal& refusal, const QString& workspace);

} // namespace halvane

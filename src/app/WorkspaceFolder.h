#pragma once

#include <QString>
#include <functional>
#include <optional>

class QSettings;
class QWidget;

namespace halvane {

// A folder holding the staging file brimwell.mdb.
bool isWorkspace(const QString& folder);

// The folder the window works in: the one it was started in when that is a
// workspace; otherwise (a start from the desktop menu) the workspace that
// settings remember, or else the folder askFolder gives, remembered when it
// is a workspace. Without any, the start folder, where start-up then says
// what is missing.
QString workspaceToStartIn(const QString& startFolder, QSettings& settings,
                           const std::function<std::optional<QString>()>& askFolder);

// Asks the operator for the workspace folder; nullopt when cancelled.
std::optional<QString> askWorkspaceFolder(QWidget* parent);

} // namespace halvane

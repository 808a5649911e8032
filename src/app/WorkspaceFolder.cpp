#include "app/WorkspaceFolder.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

namespace halvane {

namespace {

const QString workspaceKey = QStringLiteral("workspace");

} // namespace

bool isWorkspace(const QString& folder)
{
    return !folder.isEmpty() &&
           QFileInfo(QDir(folder).filePath(QStringLiteral("brimwell.mdb"))).isFile();
}

QString workspaceToStartIn(const QString& startFolder, QSettings& settings,
                           const std::function<std::optional<QString>()>& askFolder)
{
    if (isWorkspace(startFolder))
        return startFolder;
    const QString remembered = settings.value(workspaceKey).toString();
    if (isWorkspace(remembered))
        return remembered;
    const std::optional<QString> chosen = askFolder();
    if (!chosen)
        return startFolder;
    if (isWorkspace(*chosen))
        settings.setValue(workspaceKey, QDir(*chosen).absolutePath());
    return *chosen;
}

std::optional<QString> askWorkspaceFolder(QWidget* parent)
{
    const QString folder = QFileDialog::getExistingDirectory(
        parent, QStringLiteral("Halvane Workspace: the Folder of brimwell.mdb"), QDir::homePath());
    if (folder.isEmpty())
        return std::nullopt;
    return folder;
}

} // namespace halvane

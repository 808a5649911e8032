#include "app/WorkspaceInUse.h"

#include "core/WorkspaceLock.h"

#include <QDir>

namespace halvane {

const QString workspaceInUseTitle = QStringLiteral("Workspace in Use");

namespace {

// "halvane-run (process 4711 on OFFICE-PC) is working in this workspace (C:\Halvane)"
QString holderAtWork(const WorkspaceLockHolder& holder, const QString& workspace)
{
    const QString shown = QDir::toNativeSeparators(workspace);
    switch (holder.program) {
    case WorkspaceLockHolder::Program::Run:
        return QStringLiteral("halvane-run (%1) is working in this workspace (%2)")
            .arg(holder.processText(), shown);
    case WorkspaceLockHolder::Program::Window:
        return QStringLiteral("Another Halvane window (%1) is running a command in this "
                              "workspace (%2)")
            .arg(holder.processText(), shown);
    case WorkspaceLockHolder::Program::Unknown:
        break;
    }
    return QStringLiteral("Another Halvane program is working in this workspace (%1)").arg(shown);
}

QString holderFinished(const WorkspaceLockHolder& holder)
{
    switch (holder.program) {
    case WorkspaceLockHolder::Program::Run:
        return QStringLiteral("the run has finished");
    case WorkspaceLockHolder::Program::Window:
        return QStringLiteral("that window's command has finished");
    case WorkspaceLockHolder::Program::Unknown:
        break;
    }
    return QStringLiteral("it has finished");
}

QString unlockable(const QString& workspace)
{
    return QStringLiteral("The workspace %1 cannot be locked (its folder may not be written)")
        .arg(QDir::toNativeSeparators(workspace));
}

} // namespace

QString commandRefusalText(const WorkspaceLockRefusal& refusal, const QString& workspace)
{
    if (!refusal.holder)
        return unlockable(workspace) +
               QStringLiteral(", so this command did not start and nothing was changed. Check "
                              "the folder's permissions.");
    return holderAtWork(*refusal.holder, workspace) +
           QStringLiteral(", so this command did not start and nothing was changed. Try it "
                          "again when %1.")
               .arg(holderFinished(*refusal.holder));
}

QString startUpRefusalText(const WorkspaceLockRefusal& refusal, const QString& workspace)
{
    const QString meanwhile =
        QStringLiteral("commands that change data do not start, and exports left unfinished wait "
                       "for the next export or undo; edit lists and Export History can be used "
                       "meanwhile.");
    if (!refusal.holder)
        return unlockable(workspace) + QStringLiteral(", so ") + meanwhile +
               QStringLiteral(" Check the folder's permissions.");
    return holderAtWork(*refusal.holder, workspace) +
           QStringLiteral(". Until %1, %2").arg(holderFinished(*refusal.holder), meanwhile);
}

} // namespace halvane

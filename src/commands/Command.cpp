#include "commands/Command.h"

#include "core/Session.h"

#include <QStringList>

namespace halvane {

CommandConditions commandConditions(const Session& session)
{
    return {session.settings.PROCESS_INVENTORY, session.customerExportOff};
}

QString activityName(const QString& caption)
{
    QString name = caption;
    name.remove(QLatin1Char('&'));
    for (const QString& dots : {QStringLiteral("\u2026"), QStringLiteral("...")}) {
        if (name.endsWith(dots))
            name.chop(dots.size());
    }
    return name;
}

} // namespace halvane

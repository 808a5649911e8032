/*
 * Builds the name a workstation goes by in messages, and shortens it to what a server session can
 * carry.
 */
#include "data/Workstation.h"

#include <QDir>
#include <QSysInfo>

namespace halvane {

namespace {

constexpr qsizetype sessionNameLength = 63;
const QLatin1String cut("...");

} // namespace

QString workstationName(const QString& folder)
{
    return QStringLiteral("%1, %2").arg(QSysInfo::machineHostName(),
                                        QDir::toNativeSeparators(QDir::cleanPath(folder)));
}

QString serverSessionName(const QString& workstation)
{
    QString name;
    for (const QChar c : workstation)
        name += c.unicode() >= 0x20 && c.unicode() < 0x7f ? c : QLatin1Char('?');
    if (name.size() <= sessionNameLength)
        return name;
    // The computer's name, then as much of the folder's end as fits.
    const qsizetype comma = name.indexOf(QLatin1String(", "));
    const QString computer = comma < 0 ? QString() : name.left(comma + 2);
    // With "FRONT-DESK, " taking 12 characters and the dots 3, 48 remain for the folder's end, 63
    // in all.
    const qsizetype room = sessionNameLength - computer.size() - cut.size();
    // A computer name that leaves no room is itself cut from the front: three dots, then the last
    // 60 characters.
    if (room <= 0)
        return name.right(sessionNameLength - cut.size()).prepend(cut);
    return computer + cut + name.right(room);
}

} // namespace halvane

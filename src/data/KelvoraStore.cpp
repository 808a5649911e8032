#include "data/KelvoraStore.h"

#include <QDir>

namespace halvane {

QString kelvoraFilePath(const QString& dataPath)
{
    QString folder = dataPath;
#ifndef Q_OS_WIN
    // Only the backslash that ends the data path is a separator here; any
    // other is part of a folder's name.
    qsizetype end = folder.size();
    while (end > 0 && folder.at(end - 1) == QLatin1Char(' '))
        --end;
    if (end > 0 && folder.at(end - 1) == QLatin1Char('\\'))
        folder[end - 1] = QLatin1Char('/');
#endif
    return QDir::cleanPath(folder + QStringLiteral("torvex.mdb"));
}

KelvoraStore::KelvoraStore(const QString& dataPath) : m_database(kelvoraFilePath(dataPath)) {}

} // namespace halvane

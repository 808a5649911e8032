#include "data/KelvoraStore.h"

#include <QDir>

namespace halvane {

QString kelvoraFilePath(const QString& dataPath)
{
    QString path = dataPath + QStringLiteral("torvex.mdb");
#ifndef Q_OS_WIN
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
#endif
    return QDir::cleanPath(path);
}

KelvoraStore::KelvoraStore(const QString& dataPath) : m_database(kelvoraFilePath(dataPath)) {}

} // namespace halvane

#include "data/KelvoraStore.h"

#include "data/ServerLocation.h"

#include <QDir>
#include <QFileInfo>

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

QString kelvoraLocation(const QString& dataPath)
{
    return namesServer(dataPath) ? dataPath : kelvoraFilePath(dataPath);
}

QString kelvoraNamed(const QString& location)
{
    return namesServer(location)
               ? QStringLiteral("Kelvora's database on the server %1").arg(location)
               : QStringLiteral("Kelvora's file %1").arg(QDir::toNativeSeparators(location));
}

KelvoraStore::KelvoraStore(const QString& dataPath)
try : m_database(kelvoraLocation(dataPath)) {
} catch (const DatabaseError& error) {
    // A file missing is most often a data path set wrong.
    if (namesServer(dataPath) || QFileInfo::exists(kelvoraFilePath(dataPath)))
        throw;
    throw DatabaseError(error.description() +
                            QStringLiteral(" Set the Data Path in Tasks > Settings to the folder "
                                           "that holds Kelvora's torvex.mdb."),
                        error.fault());
}

} // namespace halvane

#include "reports/ReportLocation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace halvane {

QString reportFilePath(const QString& fileName, const QString& installedFolder)
{
    if (QFileInfo::exists(fileName) || QFileInfo(fileName).fileName() != fileName ||
        installedFolder.isEmpty())
        return fileName;
    const QString installed = QDir(installedFolder).filePath(fileName);
    return QFileInfo::exists(installed) ? installed : fileName;
}

QString reportFilePath(const QString& fileName)
{
    // Relative to the program, so an installation can be moved as a whole.
    const QString installedFolder =
        QCoreApplication::instance() ? QDir(QCoreApplication::applicationDirPath())
                                           .filePath(QStringLiteral(HALVANE_REPORTS_FROM_PROGRAM))
                                     : QString();
    return reportFilePath(fileName, installedFolder);
}

} // namespace halvane

#include "workspace/ReportFiles.h"

#include "core/Errors.h"

#include <QDir>
#include <QFile>

namespace halvane::workspace {

namespace {

const QString reportResources = QStringLiteral(":/reports");

} // namespace

QStringList reportFileNames()
{
    return QDir(reportResources).entryList(QDir::Files, QDir::Name);
}

void copyReportFiles(const QString& dir)
{
    for (const QString& name : reportFileNames()) {
        QFile source(reportResources + QLatin1Char('/') + name);
        if (!source.open(QIODevice::ReadOnly))
            throw Failure(
                QStringLiteral("The report file %1 is not built into this program.").arg(name));
        // Written rather than copied, so the copy is writable like any other file.
        QFile target(QDir(dir).filePath(name));
        if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            target.write(source.readAll()) != source.size() || !target.flush())
            throw Failure(
                QStringLiteral("Cannot write %1: %2")
                    .arg(QDir::toNativeSeparators(target.fileName()), target.errorString()));
    }
}

} // namespace halvane::workspace

#include "app/OperatorGuide.h"

#include "core/Operator.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace halvane {

namespace {
const QString guideTitle = QStringLiteral("Operator Guide");
} // namespace

QString operatorGuideFolder()
{
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(QStringLiteral(HALVANE_GUIDE_FROM_PROGRAM));
}

void openOperatorGuide(const QString& guideFolder, Operator& op)
{
    const QString guide = QDir(guideFolder).absoluteFilePath(QStringLiteral("operator-guide.md"));
    const QString shown = QDir::toNativeSeparators(guide);
    if (!QFileInfo(guide).isFile()) {
        op.inform(QStringLiteral("The operator guide was not found: %1 is missing. Install "
                                 "Halvane again to put it back.")
                      .arg(shown),
                  guideTitle, MessageIcon::Exclamation);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(guide)))
        op.inform(QStringLiteral("The operator guide %1 could not be opened: this computer has "
                                 "no program set to open it. Open the file in a text editor or "
                                 "a web browser.")
                      .arg(shown),
                  guideTitle, MessageIcon::Exclamation);
}

} // namespace halvane

#include "app/StartUpFailure.h"

#include "app/WorkspaceFolder.h"

#include <QMessageBox>

namespace halvane {

std::unique_ptr<QMessageBox> startUpFailureBox(const QString& description)
{
    auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, QStringLiteral("Error"),
                                             description, QMessageBox::Ok);
    // The database engine's text is shown as written, even where it looks like markup.
    box->setTextFormat(Qt::PlainText);
    return box;
}

QString startUpFailureText(const QString& description, const QString& folder)
{
    if (isWorkspace(folder))
        return description;
    return description +
           QStringLiteral("\n\nStart Halvane in its workspace, the folder that holds brimwell.mdb: "
                          "from a command prompt, go to that folder first; from the desktop "
                          "menu, choose that folder when Halvane asks for it.");
}

} // namespace halvane

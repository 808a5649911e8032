#include "app/StartUpFailure.h"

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

} // namespace halvane

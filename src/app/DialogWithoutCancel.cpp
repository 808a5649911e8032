#include "app/DialogWithoutCancel.h"

#include <QKeyEvent>

namespace halvane {

DialogWithoutCancel::DialogWithoutCancel(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
}

void DialogWithoutCancel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace halvane

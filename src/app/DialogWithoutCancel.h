#pragma once

#include <QDialog>

namespace halvane {

// A dialog with no control box and no cancel button: Escape does nothing, so
// it closes only through its own buttons.
class DialogWithoutCancel : public QDialog {
    Q_OBJECT

public:
    explicit DialogWithoutCancel(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace halvane

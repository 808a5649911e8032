#pragma once

#include <QDialog>
#include <memory>

class QFileSystemModel;

namespace Ui {
class qbsettings;
}

namespace halvane {

class Operator;
struct Session;

// The settings dialog: shows every setting of the session; OK writes the
// controls back into the session at once and sets updatePath, Exit changes
// nothing. Saving the row is the Settings command's part.
class qbsettings : public QDialog {
    Q_OBJECT

public:
    qbsettings(Session& session, Operator& op, QWidget* parent);
    ~qbsettings() override;

protected:
    // No button is the default or the cancel button.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill();
    void acceptSettings();
    void setDataPath();

    std::unique_ptr<Ui::qbsettings> m_ui;
    QFileSystemModel* m_directories;
    Session& m_session;
    Operator& m_op;
};

} // namespace halvane

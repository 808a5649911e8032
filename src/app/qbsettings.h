#pragma once

#include "app/DialogWithoutCancel.h"

class QCheckBox;
class QComboBox;
class QFileSystemModel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace halvane {

class Operator;
struct Session;

// The settings dialog: shows every setting of the session; OK writes the
// controls back into the session at once and sets updatePath, Exit changes
// nothing. A server Data Path is tried first, and what was found there told;
// one the commands could not use is kept only when the operator says so. Saving the row is the
// Settings command's part. No button is the default or the cancel button.
class qbsettings : public DialogWithoutCancel {
    Q_OBJECT

public:
    qbsettings(Session& session, Operator& op, QWidget* parent);

private:
    // The designed controls by what they are for.
    struct Form {
        QTreeView* directoryTree;
        QLineEdit* dataPathField;
        QCheckBox* deductSalesBox;
        QCheckBox* processInventoryBox;
        QCheckBox* selectedItemsOnlyBox;
        QLineEdit* selectCharacterField;
        QCheckBox* customerWarningBox;
        QCheckBox* itemWarningBox;
        QCheckBox* stageGroupLinesBox;
        QComboBox* itemValidateList;
        QComboBox* customerValidateList;
        QLineEdit* groupSelectField;
        QLineEdit* itemLevelsField;
        QPushButton* okButton;
        QPushButton* exitButton;
        QPushButton* setDataPathButton;
    };

    void fill();
    void acceptSettings();
    // Whether to save a server Data Path: the server reached, with Kelvora's
    // tables, or the operator says so after being told what is wrong there.
    bool serverAccepted(const QString& dataPath);
    void setDataPath();

    Form m_form{};
    QFileSystemModel* m_directories;
    Session& m_session;
    Operator& m_op;
};

} // namespace halvane

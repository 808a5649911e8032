#pragma once

#include "app/DialogWithoutCancel.h"

class QLineEdit;
class QPushButton;

namespace halvane {

// Asks for the starting customer number of a customer export. It closes only
// through OK: once the export is under way it cannot be cancelled.
class qbCStart : public DialogWithoutCancel {
    Q_OBJECT

public:
    explicit qbCStart(QWidget* parent);

    // The number as typed; the export reads it.
    QString startingNumberText() const;

private:
    // The designed controls by what they are for.
    struct Form {
        QLineEdit* startingNumberField;
        QPushButton* okButton;
    };

    Form m_form{};
};

} // namespace halvane

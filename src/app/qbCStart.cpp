#include "app/qbCStart.h"

#include "app/CharacterLimit.h"
#include "app/FormScale.h"
#include "ui_qbCStart.h"

namespace halvane {

namespace {
constexpr qsizetype startingNumberLength = 6;
}

qbCStart::qbCStart(QWidget* parent) : DialogWithoutCancel(parent)
{
    Ui::qbCStart ui;
    ui.setupUi(this);
    m_form = {.startingNumberField = ui.Text1, .okButton = ui.Command1};
    scaleFormToFont(this);
    setFixedSize(size());
    QLineEdit* number = m_form.startingNumberField;
    number->setValidator(new CharacterLimit(startingNumberLength, number));
    number->selectAll();
    connect(m_form.okButton, &QPushButton::clicked, this, &QDialog::accept);
}

QString qbCStart::startingNumberText() const
{
    return m_form.startingNumberField->text();
}

} // namespace halvane

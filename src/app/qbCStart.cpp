#include "app/qbCStart.h"

#include "app/CharacterLimit.h"
#include "app/FormScale.h"
#include "ui_qbCStart.h"

#include <QKeyEvent>

namespace halvane {

namespace {
constexpr qsizetype startingNumberLength = 6;
}

qbCStart::qbCStart(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_ui(std::make_unique<Ui::qbCStart>())
{
    m_ui->setupUi(this);
    scaleFormToFont(this);
    setFixedSize(size());
    m_ui->Text1->setValidator(new CharacterLimit(startingNumberLength, m_ui->Text1));
    m_ui->Text1->selectAll();
    connect(m_ui->Command1, &QPushButton::clicked, this, &QDialog::accept);
}

qbCStart::~qbCStart() = default;

QString qbCStart::startingNumberText() const
{
    return m_ui->Text1->text();
}

void qbCStart::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) { // no cancel: only OK closes the dialog
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace halvane

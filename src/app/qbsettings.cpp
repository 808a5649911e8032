#include "app/qbsettings.h"

#include "app/CharacterLimit.h"
#include "app/FormScale.h"
#include "core/Numbers.h"
#include "core/Operator.h"
#include "core/Session.h"
#include "data/StagingStore.h"
#include "ui_qbsettings.h"

#include <QDir>
#include <QFileSystemModel>
#include <QKeyEvent>

namespace halvane {

namespace {

constexpr qsizetype groupSelectLength = 30;
constexpr qsizetype selectCharacterLength = 1;

void setChecked(QCheckBox* box, bool checked)
{
    box->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// An indeterminate box counts as unchecked.
bool isChecked(const QCheckBox* box)
{
    return box->checkState() == Qt::Checked;
}

// A stored position that is no entry of the list shows the first entry.
void setListPosition(QComboBox* list, const QString& stored)
{
    const auto number = localeNumber(stored);
    const auto position = number ? toInt32HalfEven(*number) : std::nullopt;
    list->setCurrentIndex(position && *position >= 0 && *position < list->count() ? *position : 0);
}

} // namespace

qbsettings::qbsettings(Session& session, Operator& op, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_ui(std::make_unique<Ui::qbsettings>()), m_directories(new QFileSystemModel(this)),
      m_session(session), m_op(op)
{
    m_ui->setupUi(this);
    move(83, 62);
    scaleFormToFont(this);
    setFixedSize(size());
    m_ui->Text3->setValidator(new CharacterLimit(groupSelectLength, m_ui->Text3));
    m_ui->Text2->setValidator(new CharacterLimit(selectCharacterLength, m_ui->Text2));

    m_directories->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_directories->setRootPath(QDir::currentPath());
    m_ui->Dir1->setModel(m_directories);
    for (int column = 1; column < m_directories->columnCount(); ++column)
        m_ui->Dir1->hideColumn(column);
    const QModelIndex current = m_directories->index(QDir::currentPath());
    m_ui->Dir1->setCurrentIndex(current);
    m_ui->Dir1->expand(current);
    m_ui->Dir1->scrollTo(current, QAbstractItemView::PositionAtTop);

    connect(m_ui->Command2, &QPushButton::clicked, this, &qbsettings::acceptSettings);
    connect(m_ui->Command1, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->Command4, &QPushButton::clicked, this, &qbsettings::setDataPath);
    fill();
}

qbsettings::~qbsettings() = default;

void qbsettings::fill()
{
    const Settings& s = m_session.settings;
    m_ui->Text1->setText(s.PM_PATH);
    setChecked(m_ui->Check1, s.DEDUCT_SALES);
    setChecked(m_ui->Check3, s.SELECT_ITEMS);
    m_ui->Text2->setText(s.SELECT_CHARACTER);
    setChecked(m_ui->Check2, s.PROCESS_INVENTORY);
    setChecked(m_ui->Check4, s.WARNING_CUSTOMER);
    setChecked(m_ui->Check5, s.WARNING_ITEM);
    setListPosition(m_ui->Combo1, s.ITEM_VALIDATE);
    setListPosition(m_ui->Combo2, s.CUST_VALIDATE);
    m_ui->Text3->setText(s.GROUP_SELECT);
    m_ui->Text4->setText(QString::number(s.GROUP_LEVELS));
}

void qbsettings::acceptSettings()
{
    Settings& s = m_session.settings;
    s.PM_PATH = normalisedDataPath(m_ui->Text1->text());
    s.DEDUCT_SALES = isChecked(m_ui->Check1);
    s.PROCESS_INVENTORY = isChecked(m_ui->Check2);
    s.SELECT_ITEMS = isChecked(m_ui->Check3);
    const QString selectCharacter = m_ui->Text2->text();
    s.SELECT_CHARACTER = selectCharacter.isEmpty() ? QStringLiteral("*") : selectCharacter;
    s.WARNING_CUSTOMER = isChecked(m_ui->Check4);
    s.WARNING_ITEM = isChecked(m_ui->Check5);
    s.ITEM_VALIDATE = QString::number(m_ui->Combo1->currentIndex());
    s.CUST_VALIDATE = QString::number(m_ui->Combo2->currentIndex());
    s.GROUP_SELECT = m_ui->Text3->text();
    // A number too large for the column is no level count either.
    const auto number = localeNumber(m_ui->Text4->text());
    const auto levels = number ? toInt32HalfEven(*number) : std::nullopt;
    s.GROUP_LEVELS = levels.value_or(0);
    if (!levels)
        m_op.inform(QStringLiteral("Warning: Item Levels Must Be A Number. Set to zero."),
                    QStringLiteral("Non-Numeric Entry"));
    m_session.updatePath = true;
    QDialog::accept();
}

void qbsettings::setDataPath()
{
    const QModelIndex highlighted = m_ui->Dir1->currentIndex();
    const QString path =
        highlighted.isValid() ? m_directories->filePath(highlighted) : QDir::currentPath();
    // cleanPath keeps the separator of a root only.
    m_ui->Text1->setText(QDir::toNativeSeparators(QDir::cleanPath(path)));
}

void qbsettings::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace halvane

#include "app/qbsettings.h"

#include "app/CharacterLimit.h"
#include "app/FormScale.h"
#include "app/WaitWithoutInput.h"
#include "core/Numbers.h"
#include "core/Operator.h"
#include "core/Session.h"
#include "data/ServerLocation.h"
#include "data/StagingStore.h"
#include "export/ServerCheck.h"
#include "ui_qbsettings.h"
#include "validate/KelvoraIndex.h"

#include <QDir>
#include <QFileSystemModel>

namespace halvane {

namespace {

constexpr qsizetype groupSelectLength = 30;
constexpr qsizetype selectCharacterLength = 1;
const QString dataPathTitle = QStringLiteral("Data Path");

void setChecked(QCheckBox* box, bool checked)
{
    box->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

// An indeterminate box counts as unchecked.
bool isChecked(const QCheckBox* box)
{
    return box->checkState() == Qt::Checked;
}

} // namespace

qbsettings::qbsettings(Session& session, Operator& op, QWidget* parent)
    : DialogWithoutCancel(parent), m_directories(new QFileSystemModel(this)), m_session(session),
      m_op(op)
{
    Ui::qbsettings ui;
    ui.setupUi(this);
    m_form = {
        .directoryTree = ui.Dir1,
        .dataPathField = ui.Text1,
        .deductSalesBox = ui.Check1,
        .processInventoryBox = ui.Check2,
        .selectedItemsOnlyBox = ui.Check3,
        .selectCharacterField = ui.Text2,
        .customerWarningBox = ui.Check4,
        .itemWarningBox = ui.Check5,
        .stageGroupLinesBox = ui.Check6,
        .itemValidateList = ui.Combo1,
        .customerValidateList = ui.Combo2,
        .groupSelectField = ui.Text3,
        .itemLevelsField = ui.Text4,
        .okButton = ui.Command2,
        .exitButton = ui.Command1,
        .setDataPathButton = ui.Command4,
    };
    move(83, 62);
    scaleFormToFont(this);
    setFixedSize(size());
    m_form.groupSelectField->setValidator(
        new CharacterLimit(groupSelectLength, m_form.groupSelectField));
    m_form.selectCharacterField->setValidator(
        new CharacterLimit(selectCharacterLength, m_form.selectCharacterField));

    m_directories->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_directories->setRootPath(QDir::currentPath());
    QTreeView* tree = m_form.directoryTree;
    tree->setModel(m_directories);
    for (int column = 1; column < m_directories->columnCount(); ++column)
        tree->hideColumn(column);
    const QModelIndex current = m_directories->index(QDir::currentPath());
    tree->setCurrentIndex(current);
    tree->expand(current);
    tree->scrollTo(current, QAbstractItemView::PositionAtTop);

    connect(m_form.okButton, &QPushButton::clicked, this, &qbsettings::acceptSettings);
    connect(m_form.exitButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_form.setDataPathButton, &QPushButton::clicked, this, &qbsettings::setDataPath);
    fill();
}

void qbsettings::fill()
{
    const Settings& s = m_session.settings;
    m_form.dataPathField->setText(s.PM_PATH);
    setChecked(m_form.deductSalesBox, s.DEDUCT_SALES);
    setChecked(m_form.selectedItemsOnlyBox, s.SELECT_ITEMS);
    m_form.selectCharacterField->setText(s.SELECT_CHARACTER);
    setChecked(m_form.processInventoryBox, s.PROCESS_INVENTORY);
    setChecked(m_form.customerWarningBox, s.WARNING_CUSTOMER);
    setChecked(m_form.itemWarningBox, s.WARNING_ITEM);
    setChecked(m_form.stageGroupLinesBox, s.STAGE_GROUP_LINES);
    // The entry of the mode in force, whatever text the setting holds, so that
    // OK stores the mode Validate items uses.
    m_form.itemValidateList->setCurrentIndex(listPosition(itemMatch(s.ITEM_VALIDATE)));
    m_form.customerValidateList->setCurrentIndex(listPosition(customerMatch(s.CUST_VALIDATE)));
    m_form.groupSelectField->setText(s.GROUP_SELECT);
    m_form.itemLevelsField->setText(QString::number(s.GROUP_LEVELS));
}

void qbsettings::acceptSettings()
{
    const QString dataPath = m_form.dataPathField->text();
    // The settings row is no place for a password.
    if (namesServer(dataPath) && holdsPassword(serverConnectionString(dataPath))) {
        m_op.inform(QStringLiteral("The Data Path gives a password, and Halvane does not keep "
                                   "one. Keep the password in the ODBC data source or the "
                                   "driver's own password file, or log in with the system's "
                                   "account (SQL Server: Trusted_Connection=yes), and take it "
                                   "out of the Data Path."),
                    dataPathTitle);
        return;
    }
    if (const QString refused =
            namesServer(dataPath) ? refusedOption(serverConnectionString(dataPath)) : QString();
        !refused.isEmpty()) {
        m_op.inform(QStringLiteral("The Data Path %1. %2").arg(refused, refusedOptionAdvice()),
                    dataPathTitle);
        return;
    }
    const QString kept = normalisedDataPath(dataPath);
    if (namesServer(kept) && !serverAccepted(kept))
        return;
    Settings& s = m_session.settings;
    s.PM_PATH = kept;
    s.DEDUCT_SALES = isChecked(m_form.deductSalesBox);
    s.PROCESS_INVENTORY = isChecked(m_form.processInventoryBox);
    s.SELECT_ITEMS = isChecked(m_form.selectedItemsOnlyBox);
    const QString selectCharacter = m_form.selectCharacterField->text();
    s.SELECT_CHARACTER = selectCharacter.isEmpty() ? QStringLiteral("*") : selectCharacter;
    s.WARNING_CUSTOMER = isChecked(m_form.customerWarningBox);
    s.WARNING_ITEM = isChecked(m_form.itemWarningBox);
    s.STAGE_GROUP_LINES = isChecked(m_form.stageGroupLinesBox);
    s.ITEM_VALIDATE = QString::number(m_form.itemValidateList->currentIndex());
    s.CUST_VALIDATE = QString::number(m_form.customerValidateList->currentIndex());
    s.GROUP_SELECT = m_form.groupSelectField->text();
    // A number too large for the column is no level count either.
    const auto number = localeNumber(m_form.itemLevelsField->text());
    const auto levels = number ? toInt32HalfEven(*number) : std::nullopt;
    s.GROUP_LEVELS = levels.value_or(0);
    if (!levels)
        m_op.inform(QStringLiteral("Warning: Item Levels Must Be A Number. Set to zero."),
                    QStringLiteral("Non-Numeric Entry"));
    m_session.updatePath = true;
    QDialog::accept();
}

bool qbsettings::serverAccepted(const QString& dataPath)
{
    ServerCheck check;
    // Reaching a server that is down can take a while; the window keeps painting.
    waitWithoutInput([&] { check = checkServer(dataPath); });
    if (check.usable()) {
        m_op.inform(check.findings(), dataPathTitle);
        return true;
    }
    // The server may be down for the evening only.
    return m_op.askNoByDefault(check.findings() +
                                   QStringLiteral(" Save the settings with this Data Path "
                                                  "anyway? Each command tries the server again."),
                               dataPathTitle);
}

void qbsettings::setDataPath()
{
    const QModelIndex highlighted = m_form.directoryTree->currentIndex();
    const QString path =
        highlighted.isValid() ? m_directories->filePath(highlighted) : QDir::currentPath();
    // cleanPath keeps the separator of a root only.
    m_form.dataPathField->setText(QDir::toNativeSeparators(QDir::cleanPath(path)));
}

} // namespace halvane

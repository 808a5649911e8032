#include "app/qbQuery.h"

#include "app/CharacterLimit.h"
#include "app/FormScale.h"
#include "app/MessageBoxOperator.h"
#include "app/StatusLine.h"
#include "app/qbMatch.h"
#include "app/qbsettings.h"
#include "app/qbviewCust.h"
#include "core/CommandContext.h"
#include "core/CustomerExportSwitch.h"
#include "core/Dates.h"
#include "core/Errors.h"
#include "core/Operator.h"
#include "data/StagingStore.h"
#include "export/ExportCustomers.h"
#include "export/ExportItems.h"
#include "export/UndoLastExport.h"
#include "export/UnfinishedExports.h"
#include "import/ImportData.h"
#include "import/RetrieveCommands.h"
#include "reports/EditLists.h"
#include "reports/ReportPrinter.h"
#include "validate/ValidateItems.h"
#include "ui_qbQuery.h"

#include <QDate>
#include <QKeyEvent>
#include <QMenuBar>

namespace halvane {

namespace {
constexpr qsizetype dateLength = 10;
} // namespace

qbQuery::qbQuery(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    Ui::qbQuery ui;
    ui.setupUi(this);
    m_form = {
        .fromDateField = ui.Text1,
        .toDateField = ui.Text2,
        .statusLabel = ui.Label3,
        .progressBar = ui.Progress1,
        .importDataButton = ui.Command1,
        .exitButton = ui.Command2,
        .exitEntry = ui.mnuExit,
        .inventoryEntry = ui.mnuInventory,
        .customerExportMenu = ui.mnuxcust,
        .retrieveCustomersEntry = ui.mnuImportCust,
        .viewCustomersEntry = ui.mnuViewCust,
        .exportCustomersEntry = ui.mnuExportC,
    };
    move(46, 69);
    scaleFormToFont(this);
    // The form's designed height is that of the area beneath the menu bar.
    setFixedSize(width(), height() + menuBar()->sizeHint().height());
    // A submenu's own entry is reached by the submenu's name, like every other entry.
    for (QMenu* menu : findChildren<QMenu*>())
        menu->menuAction()->setObjectName(menu->objectName());
    for (QLineEdit* date : {m_form.fromDateField, m_form.toDateField})
        date->setValidator(new CharacterLimit(dateLength, date));

    auto* statusLine = new StatusLine(m_form.statusLabel, m_form.progressBar, this);
    m_messageBoxes = std::make_unique<MessageBoxOperator>(this, *statusLine);
    m_op = m_messageBoxes.get();

    connect(m_form.importDataButton, &QPushButton::clicked, this,
            [this] { runCommand([this](CommandContext& ctx) { importDataCommand(ctx); }); });
    connect(m_form.exitButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_form.exitEntry, &QAction::triggered, this, &QWidget::close);
    connectCommand(QStringLiteral("mnuClear"), clearPreviousEntries);
    connectCommand(QStringLiteral("mnuInventory"), getInventoryOnHand);
    connectCommand(QStringLiteral("mnuValidate"), validateItems);
    connectCommand(QStringLiteral("mnuExport"), exportItems);
    connectCommand(QStringLiteral("mnuImportCust"), retrieveCustomers);
    connectCommand(QStringLiteral("mnuExportC"), exportCustomers);
    // One report component serves every edit list and keeps its settings between runs.
    auto* report = new ReportPrinter(this);
    for (const EditList& list : editLists())
        connectCommand(list.menuEntry, [report, list](CommandContext& ctx) {
            printEditList(*report, ctx.op, list);
        });
    connectCommand(QStringLiteral("mnuUndoExport"), undoLastExport);
    connectCommand(QStringLiteral("mnuHistory"), [report](CommandContext& ctx) {
        printList(*report, ctx.op, exportHistoryReport, QString());
    });
    connectCommand(QStringLiteral("mnuViewCust"), [this](CommandContext& ctx) {
        qbviewCust review(ctx.staging.database(), ctx.op, this);
        review.exec();
    });
    connectCommand(QStringLiteral("mnuMatch"), [this](CommandContext& ctx) {
        qbMatch matching(ctx.staging.database(), ctx.session.settings, this);
        matching.exec();
    });
    connectCommand(QStringLiteral("mnuSettings"),
                   [this](CommandContext& ctx) { settingsCommand(ctx); });
}

qbQuery::~qbQuery() = default;

std::optional<QString> qbQuery::startUp(RequestProcessorFactory newRequestProcessor)
{
    try {
        m_staging = std::make_unique<StagingStore>(m_session.DBFILE);
        if (!m_staging->schemaNotice().isEmpty())
            m_op->inform(m_staging->schemaNotice(), QStringLiteral("Staging File"));
        m_session.settings = m_staging->getPath();
        settleUnfinishedExports(*m_staging, *m_op);
    } catch (const Failure& failure) {
        m_staging.reset();
        return failure.description();
    }
    m_newRequestProcessor = std::move(newRequestProcessor);
    applyInventoryRule();
    const QString today = operatorDate(QDate::currentDate());
    m_form.fromDateField->setText(today);
    m_form.toDateField->setText(today);
    applyCustomerExportRule();
    return std::nullopt;
}

void qbQuery::applyInventoryRule()
{
    m_form.inventoryEntry->setEnabled(m_session.settings.PROCESS_INVENTORY);
}

void qbQuery::applyCustomerExportRule()
{
    const bool disabled = customerExportDisabled();
    for (QAction* entry : {m_form.customerExportMenu->menuAction(), m_form.retrieveCustomersEntry,
                           m_form.viewCustomersEntry, m_form.exportCustomersEntry})
        entry->setEnabled(!disabled);
}

void qbQuery::connectCommand(const QString& entryName, Command command)
{
    QAction* entry = findChild<QAction*>(entryName);
    if (!entry)
        qFatal("The main window has no menu entry %s", qPrintable(entryName));
    connect(entry, &QAction::triggered, this,
            [this, command = std::move(command)] { runCommand(command); });
}

void qbQuery::runCommand(const Command& command)
{
    Q_ASSERT(m_staging); // commands run only after a successful start-up
    CommandContext ctx{m_session, *m_op, *m_staging, m_newRequestProcessor};
    try {
        command(ctx);
    } catch (const Failure& failure) {
        m_op->inform(failure.description(), QStringLiteral("Error"), MessageIcon::Exclamation);
    }
    m_op->progress(0, 0); // the bar belongs to the command that ran
}

void qbQuery::keyPressEvent(QKeyEvent* event)
{
    // Exit is the window's cancel button.
    if (event->key() == Qt::Key_Escape) {
        m_form.exitButton->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void qbQuery::importDataCommand(CommandContext& ctx)
{
    switch (importData(ctx, m_form.fromDateField->text(), m_form.toDateField->text())) {
    case ImportDataOutcome::InvalidFromDate:
        m_form.fromDateField->setFocus();
        break;
    case ImportDataOutcome::InvalidToDate:
        m_form.toDateField->setFocus();
        break;
    case ImportDataOutcome::Completed:
        break;
    }
}

void qbQuery::settingsCommand(CommandContext& ctx)
{
    ctx.session.updatePath = false;
    qbsettings dialog(ctx.session, ctx.op, this);
    dialog.exec();
    if (!ctx.session.updatePath)
        return;
    applyInventoryRule();
    ctx.staging.saveSettings(ctx.session.settings);
}

} // namespace halvane

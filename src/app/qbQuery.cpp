#include "app/qbQuery.h"

#include "app/CharacterLimit.h"
#include "app/FormScale.h"
#include "app/MessageBoxOperator.h"
#include "app/StatusLine.h"
#include "app/WorkspaceInUse.h"
#include "app/qbMatch.h"
#include "app/qbsettings.h"
#include "app/qbviewCust.h"
#include "core/CommandContext.h"
#include "core/CommandOutcome.h"
#include "core/CustomerExportSwitch.h"
#include "core/Dates.h"
#include "core/Errors.h"
#include "core/Operator.h"
#include "core/WatchedOperator.h"
#include "core/WorkspaceLock.h"
#include "data/ActivityLog.h"
#include "data/StagingStore.h"
#include "export/ExportCustomers.h"
#include "export/ExportItems.h"
#include "export/UndoLastExport.h"
#include "export/UnfinishedExports.h"
#include "import/ImportData.h"
#include "import/RetrieveCommands.h"
#include "reports/EditLists.h"
#include "reports/ReportPrinter.h"
#include "ui_qbQuery.h"
#include "validate/ValidateItems.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <utility>

namespace halvane {

namespace {
constexpr qsizetype dateLength = 10;
const QString activityLogReport = QStringLiteral("qb_ActivityLog.rpt");

// The menu entry's text as the activity log names the command.
QString commandName(const QAction& entry)
{
    QString name = entry.text().remove(QLatin1Char('&'));
    for (const QString& dots : {QStringLiteral("\u2026"), QStringLiteral("...")}) {
        if (name.endsWith(dots))
            name.chop(dots.size());
    }
    return name;
}
} // namespace

// Marks a command as running for its life, with every entry and button off.
// A disabled button would pass its focus on, so the focus waits on the window
// and goes back afterwards unless the command put it somewhere itself.
class qbQuery::CommandInProgress {
public:
    explicit CommandInProgress(qbQuery& window)
        : m_window(window), m_focusBefore(window.focusWidget())
    {
        m_window.setFocus(Qt::OtherFocusReason);
        m_window.m_commandRunning = true;
        m_window.applyEnabling();
    }
    ~CommandInProgress()
    {
        m_window.m_commandRunning = false;
        m_window.applyEnabling();
        if (m_focusBefore && m_window.focusWidget() == &m_window)
            m_focusBefore->setFocus(Qt::OtherFocusReason);
    }
    CommandInProgress(const CommandInProgress&) = delete;
    CommandInProgress& operator=(const CommandInProgress&) = delete;

private:
    qbQuery& m_window;
    QPointer<QWidget> m_focusBefore;
};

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

    connect(m_form.importDataButton, &QPushButton::clicked, this, [this] {
        runCommand([this](CommandContext& ctx) { importDataCommand(ctx); }, WorkspaceUse::Writes,
                   QStringLiteral("Import Data"));
    });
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
        connectCommand(
            list.menuEntry,
            [report, list](CommandContext& ctx) { printEditList(*report, ctx.op, list); },
            WorkspaceUse::Reads);
    connectCommand(QStringLiteral("mnuUndoExport"), undoLastExport);
    connectCommand(
        QStringLiteral("mnuHistory"),
        [report](CommandContext& ctx) {
            printList(*report, ctx.op, exportHistoryReport, QString());
        },
        WorkspaceUse::Reads);
    connectCommand(
        QStringLiteral("mnuActivity"),
        [report](CommandContext& ctx) { printList(*report, ctx.op, activityLogReport, QString()); },
        WorkspaceUse::Reads);
    // The review window writes each cell edit and deletion straight to the staging file.
    connectCommand(QStringLiteral("mnuViewCust"), [this](CommandContext& ctx) {
        qbviewCust review(ctx.staging.database(), ctx.session.settings, ctx.op, this);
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
    m_workspace = QDir::currentPath();
    // Opening may add what an older program left out, and settling writes.
    WorkspaceLock lock(m_workspace);
    const std::optional<WorkspaceLockRefusal> refusal = lock.acquire();
    try {
        m_staging = std::make_unique<StagingStore>(m_session.DBFILE);
        if (!m_staging->schemaNotice().isEmpty())
            m_op->inform(m_staging->schemaNotice(), QStringLiteral("Staging File"));
        m_session.settings = m_staging->getPath();
        if (refusal)
            m_op->inform(startUpRefusalText(*refusal, m_workspace), workspaceInUseTitle,
                         MessageIcon::Exclamation);
        else
            settleUnfinishedExports(*m_staging, *m_op);
    } catch (const Failure& failure) {
        m_staging.reset();
        return failure.description();
    }
    m_newRequestProcessor = std::move(newRequestProcessor);
    const QString today = operatorDate(QDate::currentDate());
    m_form.fromDateField->setText(today);
    m_form.toDateField->setText(today);
    m_customerExportOff = customerExportDisabled();
    applyEnabling();
    return std::nullopt;
}

void qbQuery::applyEnabling()
{
    const bool idle = !m_commandRunning;
    for (QAction* entry : std::as_const(m_commandEntries))
        entry->setEnabled(idle);
    m_form.importDataButton->setEnabled(idle);
    m_form.exitButton->setEnabled(idle);
    m_form.exitEntry->setEnabled(idle);
    m_form.inventoryEntry->setEnabled(idle && m_session.settings.PROCESS_INVENTORY);
    for (QAction* entry : {m_form.customerExportMenu->menuAction(), m_form.retrieveCustomersEntry,
                           m_form.viewCustomersEntry, m_form.exportCustomersEntry})
        entry->setEnabled(idle && !m_customerExportOff);
}

void qbQuery::connectCommand(const QString& entryName, Command command, WorkspaceUse use)
{
    QAction* entry = findChild<QAction*>(entryName);
    if (!entry)
        qFatal("The main window has no menu entry %s", qPrintable(entryName));
    if (!m_commandEntries.contains(entry))
        m_commandEntries << entry;
    connect(entry, &QAction::triggered, this,
            [this, command = std::move(command), use, name = commandName(*entry)] {
                runCommand(command, use, name);
            });
}

void qbQuery::runCommand(const Command& command, WorkspaceUse use, const QString& name)
{
    Q_ASSERT(m_staging); // commands run only after a successful start-up
    if (m_commandRunning) {
        // Its entries are off; this keeps out whatever reaches a command another way.
        QApplication::beep();
        return;
    }
    {
        const CommandInProgress running(*this);
        runUnderLock(command, use, name);
    }
    if (std::exchange(m_closeWhenIdle, false))
        close();
}

void qbQuery::runUnderLock(const Command& command, WorkspaceUse use, const QString& name)
{
    // The last command's counts stay until the next one starts.
    if (std::exchange(m_summaryShown, false))
        m_op->status(QString());
    WorkspaceLock lock(m_workspace);
    if (use == WorkspaceUse::Writes) {
        if (const auto refusal = lock.acquire()) {
            m_op->inform(commandRefusalText(*refusal, m_workspace), workspaceInUseTitle,
                         MessageIcon::Exclamation);
            return;
        }
    }
    WatchedOperator watched(*m_op);
    CommandContext ctx{m_session, watched, *m_staging, m_newRequestProcessor};
    try {
        command(ctx);
    } catch (const Failure& failure) {
        watched.inform(failure.description(), QStringLiteral("Error"), MessageIcon::Exclamation);
    }
    m_op->progress(0, 0); // the bar belongs to the command that ran
    watched.addTo(ctx.outcome);
    if (use == WorkspaceUse::Writes && !name.isEmpty()) {
        if (const auto unrecorded = recordCommand(
                m_staging->database(), activityPlace(QStringLiteral("window")), name, ctx.outcome))
            m_op->inform(*unrecorded, QStringLiteral("Activity Log"), MessageIcon::Exclamation);
    }
    if (!ctx.outcome.summary.isEmpty()) {
        m_op->status(ctx.outcome.summary);
        m_summaryShown = true;
    }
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

void qbQuery::closeEvent(QCloseEvent* event)
{
    if (m_commandRunning) {
        // Ending the program inside a command would cut it off halfway.
        m_closeWhenIdle = true;
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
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
    // The inventory entry follows the new settings when the command ends.
    if (ctx.session.updatePath)
        ctx.staging.saveSettings(ctx.session.settings);
}

} // namespace halvane

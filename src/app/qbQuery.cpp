#include "app/qbQuery.h"

#include "app/CharacterLimit.h"
#include "app/FormScale.h"
#include "app/MessageBoxOperator.h"
#include "app/OperatorGuide.h"
#include "app/SettingsChanges.h"
#include "app/StatusLine.h"
#include "app/WorkspaceInUse.h"
#include "app/qbMatch.h"
#include "app/qbsettings.h"
#include "app/qbviewCust.h"
#include "commands/CommandHost.h"
#include "commands/CommandTable.h"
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
#include "export/UnfinishedExports.h"
#include "reports/ReportPrinter.h"
#include "ui_qbQuery.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDir>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPointer>
#include <algorithm>
#include <utility>

namespace halvane {

namespace {
constexpr qsizetype dateLength = 10;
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

// What a command gets from the window: the date fields and the one report
// component, which keeps its settings between runs.
class qbQuery::WindowHost : public CommandHost {
public:
    WindowHost(const Form& form, ReportPrinter& printer) : m_form(form), m_printer(printer) {}

    ReportPrinter& printer() override { return m_printer; }
    QString importFrom() const override { return m_form.fromDateField->text(); }
    QString importTo() const override { return m_form.toDateField->text(); }
    void dateRefused(ImportDataOutcome refused) override
    {
        (refused == ImportDataOutcome::InvalidFromDate ? m_form.fromDateField : m_form.toDateField)
            ->setFocus();
    }

private:
    const Form& m_form;
    ReportPrinter& m_printer;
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
        .guideEntry = ui.mnuHelpGuide,
        .customerExportMenu = ui.mnuxcust,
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

    connect(m_form.exitButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_form.exitEntry, &QAction::triggered, this, &QWidget::close);
    connect(m_form.guideEntry, &QAction::triggered, this,
            [this] { openOperatorGuide(operatorGuideFolder(), *m_op); });
    auto* report = new ReportPrinter(this);
    m_host = std::make_unique<WindowHost>(m_form, *report);
    connectCommands();
}

qbQuery::~qbQuery() = default;

void qbQuery::connectCommands()
{
    for (const Command& command : commands()) {
        if (command.entry.isEmpty())
            continue;
        CommandFunction function = functionOf(command);
        if (auto* button = findChild<QPushButton*>(command.entry)) {
            button->setText(command.name);
            connect(button, &QPushButton::clicked, this,
                    [this, function, use = command.use, name = activityName(command.name)] {
                        runCommand(function, use, name);
                    });
            continue;
        }
        QAction* entry = findChild<QAction*>(command.entry);
        if (!entry)
            qFatal("The main window has no menu entry %s", qPrintable(command.entry));
        entry->setText(command.name);
        m_whyOff.insert(entry, command.whyOff);
        connectCommand(command.entry, std::move(function), command.use);
    }
}

qbQuery::CommandFunction qbQuery::functionOf(const Command& command)
{
    if (command.run)
        return [this, &command](CommandContext& ctx) { command.run(command, ctx, *m_host); };
    const QString& entryName = command.entry;
    // The review window writes each cell edit and deletion straight to the staging file.
    if (entryName == QLatin1String("mnuViewCust"))
        return [this](CommandContext& ctx) {
            qbviewCust review(ctx.staging.database(), ctx.session.settings, ctx.op, this);
            review.exec();
            ctx.outcome.summary = review.changesSummary();
        };
    if (entryName == QLatin1String("mnuMatch"))
        return [this](CommandContext& ctx) {
            qbMatch matching(ctx.staging.database(), ctx.session.settings, this);
            matching.exec();
            ctx.outcome.summary = matching.changesSummary();
        };
    if (entryName == QLatin1String("mnuSettings"))
        return [this](CommandContext& ctx) { settingsCommand(ctx); };
    qFatal("The window has no function for the command of %s", qPrintable(entryName));
}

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
    const CommandConditions conditions{m_session.settings.PROCESS_INVENTORY, m_customerExportOff};
    for (QAction* entry : std::as_const(m_commandEntries)) {
        const Command::WhyOff whyOff = m_whyOff.value(entry);
        entry->setEnabled(idle && !(whyOff && whyOff(conditions)));
    }
    m_form.importDataButton->setEnabled(idle);
    m_form.exitButton->setEnabled(idle);
    m_form.exitEntry->setEnabled(idle);
    m_form.guideEntry->setEnabled(idle);
    // The Export Customers submenu is off with its entries.
    const QList<QAction*> customerEntries = m_form.customerExportMenu->actions();
    m_form.customerExportMenu->menuAction()->setEnabled(std::any_of(
        customerEntries.begin(), customerEntries.end(), [](QAction* e) { return e->isEnabled(); }));
}

void qbQuery::connectCommand(const QString& entryName, CommandFunction command, WorkspaceUse use)
{
    QAction* entry = findChild<QAction*>(entryName);
    if (!entry)
        qFatal("The main window has no menu entry %s", qPrintable(entryName));
    if (!m_commandEntries.contains(entry))
        m_commandEntries << entry;
    connect(entry, &QAction::triggered, this,
            [this, command = std::move(command), use, name = activityName(entry->text())] {
                runCommand(command, use, name);
            });
}

void qbQuery::runCommand(const CommandFunction& command, WorkspaceUse use, const QString& name)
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

void qbQuery::runUnderLock(const CommandFunction& command, WorkspaceUse use, const QString& name)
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

void qbQuery::settingsCommand(CommandContext& ctx)
{
    ctx.session.updatePath = false;
    const Settings before = ctx.session.settings;
    qbsettings dialog(ctx.session, ctx.op, this);
    dialog.exec();
    // The inventory entry follows the new settings when the command ends.
    if (ctx.session.updatePath)
        ctx.staging.saveSettings(ctx.session.settings);
    ctx.outcome.summary = settingsChanges(before, ctx.session.settings);
}

} // namespace halvane

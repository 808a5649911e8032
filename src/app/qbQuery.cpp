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
#include "commands/CommandRunner.h"
#include "commands/CommandTable.h"
#include "core/CommandContext.h"
#include "core/CommandOutcome.h"
#include "core/CustomerExportSwitch.h"
#include "core/Dates.h"
#include "core/Errors.h"
#include "core/Operator.h"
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

// What a command gets from the window: the date fields, the one report
// component, which keeps its settings between runs, and the dialogs.
class qbQuery::WindowHost : public CommandHost {
public:
    WindowHost(qbQuery& window, const Form& form, ReportPrinter& printer)
        : m_window(window), m_form(form), m_printer(printer)
    {
    }

    ReportPrinter& printer() override { return m_printer; }
    QString importFrom() const override { return m_form.fromDateField->text(); }
    QString importTo() const override { return m_form.toDateField->text(); }
    void dateRefused(ImportDataOutcome refused) override
    {
        (refused == ImportDataOutcome::InvalidFromDate ? m_form.fromDateField : m_form.toDateField)
            ->setFocus();
    }
    void editSettings(CommandContext& ctx) override
    {
        const Settings before = ctx.session.settings;
        qbsettings dialog(ctx.session, ctx.op, &m_window);
        dialog.exec();
        ctx.outcome.summary = settingsChanges(before, ctx.session.settings);
    }
    void reviewCustomers(CommandContext& ctx) override
    {
        qbviewCust review(ctx.staging.database(), ctx.session.settings, ctx.op, &m_window);
        review.exec();
        ctx.outcome.summary = review.changesSummary();
    }
    void matchUnmatched(CommandContext& ctx) override
    {
        qbMatch matching(ctx.staging.database(), ctx.session.settings, &m_window);
        matching.exec();
        ctx.outcome.summary = matching.changesSummary();
    }

private:
    qbQuery& m_window;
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
    m_host = std::make_unique<WindowHost>(*this, m_form, *report);
    connectCommands();
}

qbQuery::~qbQuery() = default;

void qbQuery::connectCommands()
{
    for (const Command& command : commands()) {
        if (command.entry.isEmpty())
            continue;
        if (auto* button = findChild<QPushButton*>(command.entry)) {
            button->setText(command.name);
            connect(button, &QPushButton::clicked, this, [this, &command] { runCommand(command); });
            continue;
        }
        QAction* entry = findChild<QAction*>(command.entry);
        if (!entry)
            qFatal("The main window has no menu entry %s", qPrintable(command.entry));
        entry->setText(command.name);
        m_whyOff.insert(entry, command.whyOff);
        connectEntry(entry, command);
    }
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
    m_session.customerExportOff = customerExportDisabled();
    applyEnabling();
    return std::nullopt;
}

void qbQuery::applyEnabling()
{
    const bool idle = !m_commandRunning;
    const CommandConditions conditions = commandConditions(m_session);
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
    connectEntry(entry, Command{.name = entry->text(), .use = use, .run = rowFunction(command)});
}

void qbQuery::connectEntry(QAction* entry, Command command)
{
    if (!m_commandEntries.contains(entry))
        m_commandEntries << entry;
    connect(entry, &QAction::triggered, this,
            [this, command = std::move(command)] { runCommand(command); });
}

Command::Function qbQuery::rowFunction(CommandFunction command)
{
    return [command = std::move(command)](const Command&, CommandContext& ctx, CommandHost&) {
        command(ctx);
    };
}

void qbQuery::runCommand(const CommandFunction& command, WorkspaceUse use, const QString& name)
{
    runCommand(Command{.name = name, .use = use, .run = rowFunction(command)});
}

void qbQuery::runCommand(const Command& command)
{
    Q_ASSERT(m_staging); // commands run only after a successful start-up
    if (m_commandRunning) {
        // Its entries are off; this keeps out whatever reaches a command another way.
        QApplication::beep();
        return;
    }
    {
        const CommandInProgress running(*this);
        runUnderLock(command);
    }
    if (std::exchange(m_closeWhenIdle, false))
        close();
}

void qbQuery::runUnderLock(const Command& command)
{
    // The last command's counts stay until the next one starts.
    if (std::exchange(m_summaryShown, false))
        m_op->status(QString());
    WorkspaceLock lock(m_workspace);
    if (command.use == WorkspaceUse::Writes) {
        if (const auto refusal = lock.acquire()) {
            m_op->inform(commandRefusalText(*refusal, m_workspace), workspaceInUseTitle,
                         MessageIcon::Exclamation);
            return;
        }
    }
    CommandContext ctx{m_session, *m_op, *m_staging, m_newRequestProcessor};
    const CommandOutcome outcome =
        halvane::runCommand(command, ctx, *m_host, activityPlace(QStringLiteral("window")));
    if (!outcome.summary.isEmpty()) {
        m_op->status(outcome.summary);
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

} // namespace halvane

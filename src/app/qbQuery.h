#pragma once

#include "commands/Command.h"
#include "core/RequestProcessor.h"
#include "core/Session.h"

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;

namespace halvane {

struct CommandContext;
class MessageBoxOperator;
class Operator;
class StagingStore;

// The main window: the whole program from the operator's side. It owns the
// session, the staging database and the status line for the whole run, and
// starts every command from its two buttons and its menus.
//
// Every menu entry is a QAction found by its documented name
// (findChild<QAction*>("mnuValidate")); a submenu's entry carries the name of
// the submenu. The table of commands gives each entry its caption, its
// function and when it is available; connectCommand() connects one more.
//
// One command runs at a time: while it runs every other entry and both buttons
// are disabled, and a close waits until it has finished. A command that writes
// holds the workspace lock that halvane-run takes, so the two never write at once.
class qbQuery : public QMainWindow {
    Q_OBJECT

public:
    using CommandFunction = std::function<void(CommandContext&)>;
    using WorkspaceUse = halvane::WorkspaceUse;

    explicit qbQuery(QWidget* parent = nullptr);
    ~qbQuery() override;

    // Opens the staging database in the working directory, loads the settings,
    // fills the date fields and applies both enabling rules. Returns the
    // failure's description when the program cannot start; nothing is created.
    std::optional<QString> startUp(RequestProcessorFactory newRequestProcessor);

    // Runs command whenever the menu entry named entryName is chosen.
    void connectCommand(const QString& entryName, CommandFunction command,
                        WorkspaceUse use = WorkspaceUse::Writes);
    // Runs command the way every menu and button command runs (see
    // commands/CommandRunner.h), and the program goes on. A command that writes
    // first takes the workspace lock, and does not start when another program
    // holds it. Does nothing while another command runs.
    void runCommand(const Command& command);
    // The same for a function of its own; a name gives it a row in the activity log.
    void runCommand(const CommandFunction& command, WorkspaceUse use = WorkspaceUse::Writes,
                    const QString& name = QString());

    Session& session() { return m_session; }
    // Message boxes and status writes go to op from now on (tests script them).
    void setOperator(Operator& op) { m_op = &op; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The designed controls and menu entries by what they are for.
    struct Form {
        QLineEdit* fromDateField;
        QLineEdit* toDateField;
        QLabel* statusLabel;
        QProgressBar* progressBar;
        QPushButton* importDataButton;
        QPushButton* exitButton;
        QAction* exitEntry;
        QAction* guideEntry;
        QMenu* customerExportMenu;
    };

    class CommandInProgress;
    class WindowHost;

    // Connects the table's commands to their entries and gives each its caption.
    void connectCommands();
    void connectEntry(QAction* entry, Command command);
    static Command::Function rowFunction(CommandFunction command);
    // The table's availability rules, and every command off while one runs.
    void applyEnabling();
    void runUnderLock(const Command& command);

    Form m_form{};
    std::unique_ptr<MessageBoxOperator> m_messageBoxes;
    Operator* m_op;
    Session m_session;
    std::unique_ptr<StagingStore> m_staging;
    std::unique_ptr<WindowHost> m_host;
    RequestProcessorFactory m_newRequestProcessor;
    QString m_workspace;
    QList<QAction*> m_commandEntries;
    QHash<const QAction*, Command::WhyOff> m_whyOff;
    bool m_commandRunning = false;
    bool m_closeWhenIdle = false;
    // The status line shows the last command's counts.
    bool m_summaryShown = false;
};

} // namespace halvane

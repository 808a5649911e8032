#pragma once

#include "core/Session.h"
#include "core/RequestProcessor.h"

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
// the submenu. A command is connected with connectCommand().
class qbQuery : public QMainWindow {
    Q_OBJECT

public:
    using Command = std::function<void(CommandContext&)>;

    explicit qbQuery(QWidget* parent = nullptr);
    ~qbQuery() override;

    // Opens the staging database in the working directory, loads the settings,
    // fills the date fields and applies both enabling rules. Returns the
    // failure's description when the program cannot start; nothing is created.
    std::optional<QString> startUp(RequestProcessorFactory newRequestProcessor);

    // Runs command whenever the menu entry named entryName is chosen.
    void connectCommand(const QString& entryName, Command command);
    // Runs command the way every menu and button command runs: a failure that
    // no inner handler took is shown with its description, titled "Error" with
    // the exclamation icon, and the program goes on.
    void runCommand(const Command& command);

    Session& session() { return m_session; }
    // Message boxes and status writes go to op from now on (tests script them).
    void setOperator(Operator& op) { m_op = &op; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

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
        QAction* inventoryEntry;
        QMenu* customerExportMenu;
        QAction* retrieveCustomersEntry;
        QAction* viewCustomersEntry;
        QAction* exportCustomersEntry;
    };

    void applyInventoryRule();
    void applyCustomerExportRule();
    void importDataCommand(CommandContext& ctx);
    void settingsCommand(CommandContext& ctx);

    Form m_form{};
    std::unique_ptr<MessageBoxOperator> m_messageBoxes;
    Operator* m_op;
    Session m_session;
    std::unique_ptr<StagingStore> m_staging;
    RequestProcessorFactory m_newRequestProcessor;
};

} // namespace halvane

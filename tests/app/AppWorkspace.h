#pragma once

#include "ScriptedOperator.h"
#include "app/qbQuery.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>

class QAction;
class QDialog;

namespace halvane::testing {

// A working directory holding a staging database, current while it lives,
// and the main window started in it with a scripted operator.
class AppWorkspace {
public:
    // PM_PATH C:\DATA, deduct sales, inventory on, select character "#",
    // matching by SKU (1) and customer name (0), 3 levels, customer warnings on.
    static Settings storedSettings();

    explicit AppWorkspace(const Settings& settings = storedSettings());
    ~AppWorkspace();

    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Runs sql on the staging file through a connection of its own.
    void exec(const QString& sql);
    // The stored settings row as "column=value" in column order; null shows as <null>.
    QStringList settingsRow();
    QStringList filesInWorkingDirectory() const;

    // Creates the window, gives it the scripted operator and runs the start-up.
    std::optional<QString> start();
    // The same, but the window keeps its own message boxes and status line and
    // reaches QuickBooks through quickBooks.
    std::optional<QString> startWithMessageBoxes(RequestProcessorFactory quickBooks);
    // The window's child by object name; throws when there is none.
    template <class T> T* child(const QString& name) const { return find<T>(*window, name); }
    QAction* entry(const QString& name) const { return child<QAction>(name); }
    // Runs the Settings command; edit sees the open dialog, then button is clicked.
    void settingsCommand(const std::function<void(QDialog&)>& edit, const QString& button);

    template <class T> static T* find(const QObject& parent, const QString& name)
    {
        T* found = parent.findChild<T*>(name);
        if (!found)
            throw std::runtime_error("no child named " + name.toStdString());
        return found;
    }

    ScriptedOperator op;
    std::unique_ptr<qbQuery> window;

private:
    std::optional<QString> startWindow(Operator* scripted, RequestProcessorFactory quickBooks);

    QTemporaryDir m_dir;
    QString m_previousDir;
};

} // namespace halvane::testing

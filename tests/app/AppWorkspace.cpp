#include "AppWorkspace.h"

#include "data/Database.h"
#include "workspace/SchemaWriter.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <QSqlRecord>
#include <QTimer>
#include <gtest/gtest.h>

namespace halvane::testing {

Settings AppWorkspace::storedSettings()
{
    Settings s;
    s.PM_PATH = QStringLiteral("C:\\DATA");
    s.DEDUCT_SALES = true;
    s.PROCESS_INVENTORY = true;
    s.SELECT_ITEMS = false;
    s.SELECT_CHARACTER = QStringLiteral("#");
    s.ITEM_VALIDATE = QStringLiteral("1");
    s.CUST_VALIDATE = QStringLiteral("0");
    s.GROUP_LEVELS = 3;
    s.WARNING_CUSTOMER = true;
    s.WARNING_ITEM = false;
    return s;
}

AppWorkspace::AppWorkspace(const Settings& settings) : m_previousDir(QDir::currentPath())
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    workspace::createStagingDatabase(path(QStringLiteral("brimwell.mdb")), settings);
    QDir::setCurrent(m_dir.path());
    // Exit closes the window; the test program goes on.
    QApplication::setQuitOnLastWindowClosed(false);
}

AppWorkspace::~AppWorkspace()
{
    window.reset();
    QDir::setCurrent(m_previousDir);
}

void AppWorkspace::exec(const QString& sql)
{
    Database(path(QStringLiteral("brimwell.mdb"))).execute(sql);
}

QStringList AppWorkspace::settingsRow()
{
    Database database(path(QStringLiteral("brimwell.mdb")));
    Statement query = database.prepare(QStringLiteral("select * from settings")).run();
    if (!query.next())
        return {};
    const QSqlRecord row = query.record();
    QStringList fields;
    for (int i = 0; i < row.count(); ++i) {
        if (row.fieldName(i) == QLatin1String("id"))
            continue; // the hidden row key, no setting
        const QVariant value = row.value(i);
        fields << row.fieldName(i) + QLatin1Char('=') +
                      (value.isNull() ? QStringLiteral("<null>") : value.toString());
    }
    return fields;
}

QStringList AppWorkspace::filesInWorkingDirectory() const
{
    return QDir(m_dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

std::optional<QString> AppWorkspace::start()
{
    return startWindow(&op, {});
}

std::optional<QString> AppWorkspace::startWithMessageBoxes(RequestProcessorFactory quickBooks)
{
    return startWindow(nullptr, std::move(quickBooks));
}

std::optional<QString> AppWorkspace::startWindow(Operator* scripted,
                                                 RequestProcessorFactory quickBooks)
{
    window = std::make_unique<qbQuery>();
    if (scripted)
        window->setOperator(*scripted);
    const auto failure = window->startUp(std::move(quickBooks));
    if (!failure)
        window->show();
    return failure;
}

void AppWorkspace::settingsCommand(const std::function<void(QDialog&)>& edit, const QString& button)
{
    bool seen = false;
    // Runs inside the dialog's own event loop, once it is open.
    QTimer::singleShot(0, window.get(), [&] {
        auto* dialog = window->findChild<QDialog*>(QStringLiteral("qbsettings"));
        if (!dialog || !dialog->isVisible())
            return;
        seen = true;
        edit(*dialog);
        find<QPushButton>(*dialog, button)->click();
        if (dialog->isVisible()) {
            ADD_FAILURE() << button.toStdString() << " left the settings dialog open";
            dialog->done(QDialog::Rejected);
        }
    });
    entry(QStringLiteral("mnuSettings"))->trigger();
    EXPECT_TRUE(seen) << "the settings dialog did not open";
}

} // namespace halvane::testing

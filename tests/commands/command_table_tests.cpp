#include "AppWorkspace.h"
#include "RunSupport.h"
#include "StagingFixture.h"
#include "commands/CommandTable.h"
#include "data/Database.h"
#include "run/RunArguments.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

const Command* commandOfEntry(const QString& entry)
{
    for (const Command& command : commands()) {
        if (command.entry == entry)
            return &command;
    }
    return nullptr;
}

// Every entry of the menu bar's menus, the submenus' own entries left out.
QList<QAction*> menuEntries(const QMenu& menu)
{
    QList<QAction*> entries;
    for (QAction* entry : menu.actions()) {
        if (entry->menu())
            entries << menuEntries(*entry->menu());
        else if (!entry->isSeparator())
            entries << entry;
    }
    return entries;
}

void markCustomerExportOff(const QString& folder)
{
    QFile marker(QDir(folder).filePath(QStringLiteral("cxport_disable.inf")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
}

bool hasErrorLine(const QString& log, const QString& text)
{
    for (const QString& line : log.split(QLatin1Char('\n'))) {
        if (line.endsWith(QStringLiteral(" [Error] ") + text))
            return true;
    }
    return false;
}

} // namespace

// An entry of the window that is no command of the table would show no
// caption and run nothing; a command naming a control the window lacks would
// be offered nowhere.
TEST(CommandTable, EveryEntryOfTheWindowIsACommandShowingItsCaption)
{
    qbQuery window;
    // Exit closes the window and the guide opens beside it: neither runs a command.
    const QStringList noCommand{QStringLiteral("mnuExit"), QStringLiteral("mnuHelpGuide")};
    for (const QAction* top : window.menuBar()->actions()) {
        for (const QAction* entry : menuEntries(*top->menu())) {
            if (noCommand.contains(entry->objectName()))
                continue;
            const Command* command = commandOfEntry(entry->objectName());
            ASSERT_NE(command, nullptr) << entry->objectName().toStdString();
            EXPECT_FALSE(entry->text().isEmpty()) << entry->objectName().toStdString();
        }
    }
    for (const Command& command : commands()) {
        if (command.entry.isEmpty())
            continue;
        const QObject* control = window.findChild<QObject*>(command.entry);
        ASSERT_NE(control, nullptr) << command.entry.toStdString();
        EXPECT_EQ(control->property("text").toString(), command.name)
            << command.entry.toStdString();
    }
}

// The help lists the steps by hand, with what each does.
TEST(CommandTable, EveryStepIsExplainedInTheRunsHelp)
{
    const QString help = helpText();
    for (const QString& word : stepWords())
        EXPECT_TRUE(help.contains(QStringLiteral("\n  ") + word + QLatin1Char(' ')))
            << word.toStdString();
}

// The window offers a command exactly when a run given its step would run it;
// a run refused says why, and one that runs records the command under the
// name the window gives it.
TEST(CommandTable, TheWindowOffersACommandExactlyWhenARunRunsIt)
{
    struct Case {
        bool processInventory;
        bool customerExportOff;
    };
    // Every rule's text is the same whatever turned the command off.
    const CommandConditions everythingOff{false, true};
    for (const Case c : {Case{true, true}, Case{false, false}}) {
        const auto context = ::testing::Message()
                             << "inventory " << c.processInventory << ", customer export off "
                             << c.customerExportOff;
        Settings settings = AppWorkspace::storedSettings();
        settings.PROCESS_INVENTORY = c.processInventory;
        AppWorkspace window(settings);
        if (c.customerExportOff)
            markCustomerExportOff(window.path(QStringLiteral(".")));
        ASSERT_EQ(window.start(), std::nullopt);

        QTemporaryDir dir;
        for (const Command& command : commands()) {
            if (!command.whyOff || !command.step || command.entry.isEmpty())
                continue;
            const std::string word = command.stepWord.toStdString();
            const bool offered = window.entry(command.entry)->isEnabled();
            const QString reason = *command.whyOff(everythingOff);

            workspace::WorkspaceOptions options;
            options.today = saleDay();
            options.processInventory = c.processInventory;
            const QString workspace = dir.filePath(command.stepWord);
            workspace::createWorkspace(workspace, options);
            if (c.customerExportOff)
                markCustomerExportOff(workspace);
            const ProgramRun run =
                runInProcess(QStringList{QStringLiteral("--workspace"), workspace,
                                         QStringLiteral("--start"), QStringLiteral("1000")} +
                             saleDayArguments() + QStringList{command.stepWord});
            Database staging(workspace + QStringLiteral("/brimwell.mdb"));
            const QList<QStringList> recorded =
                rowsOf(staging, QStringLiteral("select Command from Activity_Log"));
            if (offered) {
                EXPECT_FALSE(run.out.contains(reason)) << word << context << run.out.toStdString();
                EXPECT_EQ(recorded,
                          (QList<QStringList>{{activityName(window.entry(command.entry)->text())}}))
                    << word << context;
            } else {
                EXPECT_EQ(run.exitCode, 1) << word << context;
                EXPECT_TRUE(hasErrorLine(run.out, reason))
                    << word << context << run.out.toStdString();
            }
        }
    }
}

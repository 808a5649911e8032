// The window and halvane-run in one workspace: whichever comes second while
// the other writes is told who holds the workspace and writes nothing.
#include "InterruptingOperator.h"
#include "RunSupport.h"
#include "StoppedRun.h"
#include "app/qbQuery.h"
#include "data/Database.h"
#include "data/ExportJournal.h"
#include "data/StagingStore.h"
#include "qbxml/DefaultProcessor.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

const QString inUse = QStringLiteral("Workspace in Use");

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList inWorkspace(const QString& workspace, const QStringList& steps)
{
    return QStringList{QStringLiteral("--workspace"), workspace} + saleDayArguments() + steps;
}

// Both databases of a workspace as they are on disk now.
struct Files {
    explicit Files(const QString& workspace)
        : staging(bytesOf(workspace + QStringLiteral("/brimwell.mdb"))),
          kelvora(bytesOf(workspace + QStringLiteral("/kelvora/torvex.mdb")))
    {
    }
    bool operator==(const Files&) const = default;
    QByteArray staging;
    QByteArray kelvora;
};

// The main window started in a workspace, as the program starts there.
class WindowInWorkspace {
public:
    explicit WindowInWorkspace(const QString& workspace)
        : m_workspace(workspace), m_previous(QDir::currentPath())
    {
        QDir::setCurrent(workspace);
        QApplication::setQuitOnLastWindowClosed(false);
        window.setOperator(op);
    }
    ~WindowInWorkspace() { QDir::setCurrent(m_previous); }

    std::optional<QString> start()
    {
        const auto failure = window.startUp(defaultRequestProcessorFactory(m_workspace));
        if (!failure)
            window.show();
        return failure;
    }
    QAction* entry(const QString& name) { return window.findChild<QAction*>(name); }

    InterruptingOperator op;
    qbQuery window;

private:
    QString m_workspace;
    QString m_previous;
};

// Closes every dialog that opens while it lives and names each by its class.
class DialogCloser {
public:
    DialogCloser()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                m_opened << QString::fromLatin1(dialog->metaObject()->className());
                dialog->done(QDialog::Rejected);
            }
        });
        m_timer.start(10);
    }
    QStringList opened() const { return m_opened; }

private:
    QTimer m_timer;
    QStringList m_opened;
};

QString runHolder(qint64 pid)
{
    return QStringLiteral("halvane-run (process %1 on %2) is working in this workspace")
        .arg(pid)
        .arg(QSysInfo::machineHostName());
}

// A workspace whose lines a run has imported and validated, ready to export.
QString validatedWorkspace(const QTemporaryDir& dir)
{
    const QString workspace = makeWorkspace(dir, QStringLiteral("ws"));
    const ProgramRun prepared =
        runProcess(inWorkspace(workspace, {QStringLiteral("import"), QStringLiteral("validate")}));
    EXPECT_EQ(prepared.exitCode, finishedNeedingAttention) << prepared.out.toStdString();
    return workspace;
}

} // namespace

TEST(WorkspaceLock, ARunStartedWhileTheWindowsExportQuestionIsOpenDoesNothing)
{
    QTemporaryDir dir;
    const QString workspace = validatedWorkspace(dir);
    ASSERT_FALSE(::testing::Test::HasFailure());
    WindowInWorkspace ws(workspace);
    ASSERT_EQ(ws.start(), std::nullopt);

    ProgramRun refused;
    bool unchanged = false;
    ws.op.whileAsking = [&](const QString& question) {
        if (question != QLatin1String("OK to export validated items to Kelvora ?"))
            return;
        const Files before(workspace);
        refused = runProcess(inWorkspace(workspace, {QStringLiteral("export")}));
        unchanged = Files(workspace) == before;
    };
    ws.op.answerNo();
    ws.entry(QStringLiteral("mnuExport"))->trigger();

    EXPECT_EQ(refused.exitCode, 1) << refused.out.toStdString();
    EXPECT_TRUE(refused.out.contains(
        QStringLiteral("[Error] The Halvane window (process %1 on %2) is running a command in the "
                       "workspace %3")
            .arg(QCoreApplication::applicationPid())
            .arg(QSysInfo::machineHostName(), QDir::toNativeSeparators(workspace))))
        << refused.out.toStdString();
    EXPECT_TRUE(refused.out.contains(QStringLiteral("This run did nothing")));
    EXPECT_FALSE(refused.out.contains(QStringLiteral("End of Export")));
    EXPECT_TRUE(unchanged) << "the refused run wrote to a database";

    // Once the window's command has ended, a run works again.
    EXPECT_EQ(runProcess(inWorkspace(workspace, {QStringLiteral("validate")})).exitCode,
              finishedNeedingAttention);
}

TEST(WorkspaceLock, WhileARunWorksTheWindowsCommandsThatWriteDoNotStartAndReadingGoesOn)
{
    QTemporaryDir dir;
    const QString workspace = validatedWorkspace(dir);
    ASSERT_FALSE(::testing::Test::HasFailure());
    WindowInWorkspace ws(workspace);
    ASSERT_EQ(ws.start(), std::nullopt);
    const Files before(workspace);
    StoppedRun run(workspace, inWorkspace(workspace, {QStringLiteral("validate")}));

    struct Case {
        const char* entry;
        bool writes;
    };
    const Case cases[] = {
        {"Command1", true},      {"mnuClear", true},      {"mnuInventory", true},
        {"mnuValidate", true},   {"mnuExport", true},     {"mnuSettings", true},
        {"mnuImportCust", true}, {"mnuViewCust", true},   {"mnuExportC", true},
        {"mnuMatch", true},      {"mnuUndoExport", true}, {"mnuAll", false},
        {"mnuHistory", false},   {"mnuActivity", false},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.entry);
        ws.op = InterruptingOperator();
        const DialogCloser dialogs;
        if (name == QLatin1String("Command1"))
            ws.window.findChild<QPushButton*>(name)->click();
        else
            ws.entry(name)->trigger();
        if (c.writes) {
            ASSERT_EQ(ws.op.boxes().size(), 1) << c.entry;
            const Box& box = ws.op.boxes()[0];
            EXPECT_EQ(box.title, inUse) << c.entry;
            EXPECT_EQ(box.icon, MessageIcon::Exclamation) << c.entry;
            EXPECT_TRUE(box.text.startsWith(runHolder(run.processId()))) << box.text.toStdString();
            EXPECT_TRUE(box.text.endsWith(
                QStringLiteral("so this command did not start and nothing was changed. Try it "
                               "again when the run has finished.")))
                << box.text.toStdString();
            EXPECT_EQ(dialogs.opened(), QStringList()) << c.entry;
        } else {
            EXPECT_EQ(ws.op.boxes(), QList<Box>()) << c.entry;
            EXPECT_EQ(dialogs.opened(), QStringList{QStringLiteral("halvane::ReportPreview")})
                << c.entry;
        }
    }
    EXPECT_TRUE(Files(workspace) == before) << "a refused command wrote to a database";

    const ProgramRun ended = run.finish();
    EXPECT_EQ(ended.exitCode, finishedNeedingAttention) << ended.out.toStdString();
    // With the run gone, the same command runs.
    ws.op = InterruptingOperator();
    ws.op.answerNo();
    ws.entry(QStringLiteral("mnuClear"))->trigger();
    ASSERT_EQ(ws.op.boxTexts().size(), 1);
    EXPECT_TRUE(
        ws.op.boxTexts().first().startsWith(QStringLiteral("OK to clear previous entries ?")));
}

TEST(WorkspaceLock, TheWindowStartedWhileARunWorksLeavesUnfinishedExportsAndSaysSo)
{
    QTemporaryDir dir;
    const QString workspace = makeWorkspace(dir, QStringLiteral("ws"));
    {
        // What a crash before Kelvora's commit leaves behind.
        StagingStore staging(workspace + QStringLiteral("/brimwell.mdb"));
        JournalEntry entry;
        entry.exportedAt = QDateTime(QDate(2026, 3, 13), QTime(19, 30));
        entry.kelvoraFile = workspace + QStringLiteral("/kelvora/torvex.mdb");
        entry.tracking << JournalTrackingRow{1, "TXN-1", "L-1", 500, 7, "2026-03-13", 1001, 2};
        ExportJournal(staging.database()).addPending(entry);
    }
    StoppedRun run(workspace, inWorkspace(workspace, {QStringLiteral("validate")}));
    WindowInWorkspace ws(workspace);
    ASSERT_EQ(ws.start(), std::nullopt);

    ASSERT_EQ(ws.op.boxes().size(), 1);
    const Box& box = ws.op.boxes()[0];
    EXPECT_EQ(box.title, inUse);
    EXPECT_EQ(box.text,
              runHolder(run.processId()) +
                  QStringLiteral(" (%1). Until the run has finished, commands that change data do "
                                 "not start, and exports left unfinished wait for the next export "
                                 "or undo; edit lists and Export History can be used meanwhile.")
                      .arg(QDir::toNativeSeparators(workspace)));
    StagingStore staging(workspace + QStringLiteral("/brimwell.mdb"));
    EXPECT_EQ(ExportJournal(staging.database()).unsettled().size(), 1);
}

#include "AppWorkspace.h"
#include "PaintedTexts.h"
#include "core/CommandContext.h"
#include "data/Database.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <QtTest/QTest>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

using namespace halvane;
using namespace halvane::testing;

namespace {

const QString invoiceResponse = QStringLiteral(
    R"(<?xml version="1.0" ?><QBXML><QBXMLMsgsRs>)"
    R"(<InvoiceQueryRs requestID="" statusCode="0" statusSeverity="Info" statusMessage="Status OK">)"
    R"(<InvoiceRet><TxnDate>2005-01-01</TxnDate><RefNumber>1001</RefNumber>)"
    R"(<CustomerRef><FullName>Brook Farm</FullName></CustomerRef>)"
    R"(<InvoiceLineRet><ItemRef><FullName>Bolt</FullName></ItemRef><Desc>Bolt</Desc>)"
    R"(<Quantity>2</Quantity></InvoiceLineRet></InvoiceRet></InvoiceQueryRs></QBXMLMsgsRs></QBXML>)");
const QString noCreditMemoResponse = QStringLiteral(
    R"(<?xml version="1.0" ?><QBXML><QBXMLMsgsRs><CreditMemoQueryRs requestID="" statusCode="1" )"
    R"(statusSeverity="Info" statusMessage="A query request did not find a matching object in )"
    R"(QuickBooks"/></QBXMLMsgsRs></QBXML>)");

// A QuickBooks that takes its time. ProcessRequest sleeps on the thread that
// calls it, as the SDK's does while QuickBooks works, until the test lets it
// answer (or, so that a broken build fails instead of hanging, ten seconds pass).
class SlowQuickBooks {
public:
    RequestProcessorFactory processors();

    // The number of the request being worked on now (1, 2, ...), 0 while none is.
    int requestInProgress() const { return m_inProgress; }
    void answer() { m_answer = true; }
    // The threads each processor was created, used and destroyed on, in order.
    QList<QSet<Qt::HANDLE>> processorThreads()
    {
        const std::lock_guard lock(m_mutex);
        return m_threads;
    }

private:
    class Processor;

    std::atomic<int> m_requests{0};
    std::atomic<int> m_inProgress{0};
    std::atomic<bool> m_answer{false};
    std::mutex m_mutex;
    QList<QSet<Qt::HANDLE>> m_threads;
};

class SlowQuickBooks::Processor : public RequestProcessor {
public:
    explicit Processor(SlowQuickBooks& quickBooks) : m_quickBooks(quickBooks) { noteThread(); }
    ~Processor() override
    {
        noteThread();
        const std::lock_guard lock(m_quickBooks.m_mutex);
        m_quickBooks.m_threads << m_threads;
    }

    void OpenConnection(const QString&, const QString&) override { noteThread(); }
    QString BeginSession(const QString&, int) override
    {
        noteThread();
        return QStringLiteral("ticket");
    }
    QByteArray ProcessRequest(const QString&, const QString& request) override
    {
        noteThread();
        m_quickBooks.m_inProgress = ++m_quickBooks.m_requests;
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!m_quickBooks.m_answer.exchange(false) && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        m_quickBooks.m_inProgress = 0;
        return (request.contains(QLatin1String("InvoiceQueryRq")) ? invoiceResponse
                                                                  : noCreditMemoResponse)
            .toUtf8();
    }
    void EndSession(const QString&) override { noteThread(); }
    void CloseConnection() override { noteThread(); }

private:
    void noteThread() { m_threads << QThread::currentThreadId(); }

    SlowQuickBooks& m_quickBooks;
    QSet<Qt::HANDLE> m_threads;
};

RequestProcessorFactory SlowQuickBooks::processors()
{
    return [this] { return std::make_unique<Processor>(*this); };
}

// What the window showed while QuickBooks worked on one request.
struct WhileQuickBooksWorked {
    QString status; // the status line as last painted
    bool barBusy = false;
    bool windowRepainted = false;
};

// Looks at the window from its own thread, every few milliseconds, whenever
// that thread gets to run: once per request while QuickBooks works (then it
// tries the input and lets QuickBooks answer), and at every message box, which
// it records and closes.
class Watcher : public QObject {
public:
    Watcher(AppWorkspace& ws, SlowQuickBooks& quickBooks, std::function<void()> tryInput)
        : m_ws(ws), m_quickBooks(quickBooks), m_tryInput(std::move(tryInput)),
          m_statuses(ws.child<QLabel>(QStringLiteral("Label3")))
    {
        ws.window->installEventFilter(this);
        connect(&m_timer, &QTimer::timeout, this, &Watcher::look);
        m_timer.start(5);
    }

    const QList<WhileQuickBooksWorked>& seen() const { return m_seen; }
    const QStringList& boxes() const { return m_boxes; }
    const QStringList& paintedStatuses() const { return m_statuses.texts(); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_windowPaints;
        return false;
    }

private:
    void look()
    {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            m_boxes << box->text();
            box->done(QMessageBox::Ok);
            box->hide(); // the close done() asks for may be dropped while QuickBooks works
            return;
        }
        const int request = m_quickBooks.requestInProgress();
        if (request == 0 || request == m_answered)
            return;
        if (m_seen.size() < request) {
            const auto* bar = m_ws.child<QProgressBar>(QStringLiteral("Progress1"));
            m_seen << WhileQuickBooksWorked{m_statuses.last(),
                                            bar->isVisible() && bar->maximum() == 0, false};
            m_paintsBefore = m_windowPaints;
            m_ws.window->update(); // as when the window is uncovered
            m_tryInput();
            return;
        }
        m_seen.last().windowRepainted = m_windowPaints > m_paintsBefore;
        m_answered = request;
        m_quickBooks.answer();
    }

    AppWorkspace& m_ws;
    SlowQuickBooks& m_quickBooks;
    std::function<void()> m_tryInput;
    PaintedTexts m_statuses;
    QTimer m_timer;
    QList<WhileQuickBooksWorked> m_seen;
    QStringList m_boxes;
    int m_windowPaints = 0;
    int m_paintsBefore = 0;
    int m_answered = 0;
};

TEST(WaitingForQuickBooks, WindowPaintsShowsTheStepAndTakesNoCommandWhileQuickBooksWorks)
{
    SlowQuickBooks quickBooks;
    AppWorkspace ws;
    ASSERT_EQ(ws.startWithMessageBoxes(quickBooks.processors()), std::nullopt);
    qbQuery& window = *ws.window;
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // F3 (Validate items) now only counts, so a started command shows without a box.
    QAction* validate = ws.entry(QStringLiteral("mnuValidate"));
    QObject::disconnect(validate, &QAction::triggered, nullptr, nullptr);
    int validateStarted = 0;
    QObject::connect(validate, &QAction::triggered, [&] { ++validateStarted; });
    auto* exitButton = ws.child<QPushButton>(QStringLiteral("Command2"));

    Watcher watcher(ws, quickBooks, [&] {
        QTest::keyClick(&window, Qt::Key_F3);
        QTest::keyClick(&window, Qt::Key_Escape);
        QTest::mouseClick(exitButton, Qt::LeftButton);
    });
    ws.child<QPushButton>(QStringLiteral("Command1"))->click();

    EXPECT_EQ(watcher.seen().size(), 2) << "the window did not run while QuickBooks worked";
    const char* steps[] = {"Begin processing ... ", "Processing Credit Memos ... "};
    for (qsizetype i = 0; i < std::min<qsizetype>(watcher.seen().size(), 2); ++i) {
        const WhileQuickBooksWorked& seen = watcher.seen()[i];
        EXPECT_EQ(seen.status, QLatin1String(steps[i])) << seen.status.toStdString();
        EXPECT_TRUE(seen.barBusy) << steps[i];
        EXPECT_TRUE(seen.windowRepainted) << steps[i];
    }
    EXPECT_EQ(watcher.paintedStatuses(),
              (QStringList{QStringLiteral("Begin processing ... "),
                           QStringLiteral("1001 Date: 01/01/2005  Item: Bolt  Qty: 2"),
                           QStringLiteral("Processing Credit Memos ... "), QString()}))
        << watcher.paintedStatuses().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(watcher.boxes(),
              QStringList{QStringLiteral("Processing complete. 1 lines processed.")});
    EXPECT_EQ(validateStarted, 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(ws.child<QProgressBar>(QStringLiteral("Progress1"))->isHidden());

    // Each processor lived on one thread, not the window's.
    const QList<QSet<Qt::HANDLE>> threads = quickBooks.processorThreads();
    ASSERT_EQ(threads.size(), 2);
    for (const QSet<Qt::HANDLE>& used : threads) {
        EXPECT_EQ(used.size(), 1);
        EXPECT_FALSE(used.contains(QThread::currentThreadId()));
    }

    // Once QuickBooks has answered, the same key starts the command again.
    window.activateWindow(); // taken back from the completion box
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F3);
    EXPECT_EQ(validateStarted, 1);
}

// A command reached while another waits on QuickBooks, however it is reached,
// does not start inside it; a close waits until the command has finished.
TEST(WaitingForQuickBooks, NoOtherCommandStartsAndTheWindowClosesOnlyOnceTheImportHasFinished)
{
    SlowQuickBooks quickBooks;
    AppWorkspace ws;
    ASSERT_EQ(ws.startWithMessageBoxes(quickBooks.processors()), std::nullopt);
    qbQuery& window = *ws.window;
    auto* importData = ws.child<QPushButton>(QStringLiteral("Command1"));
    QStringList enabledDuringWait;
    int nestedCommands = 0;
    QList<bool> closedDuringWait;
    int waits = 0;

    Watcher watcher(ws, quickBooks, [&] {
        if (++waits > 2)
            return; // the import has two requests; a later one is a command started inside
        for (QAction* entry : window.findChildren<QAction*>())
            if (entry->isEnabled() && !entry->menu() && !entry->objectName().isEmpty())
                enabledDuringWait << entry->objectName();
        for (auto* button : window.findChildren<QPushButton*>())
            if (button->isEnabled())
                enabledDuringWait << button->objectName();
        // Outside the watcher's own timer, which would not run again to answer a box.
        QTimer::singleShot(0, &window, [&] {
            // As the accessibility interface reaches them: no input event to drop.
            ws.entry(QStringLiteral("mnuClear"))->trigger();
            window.runCommand([&](CommandContext&) { ++nestedCommands; });
            closedDuringWait << window.close();
            closedDuringWait << !window.isVisible();
        });
    });
    importData->click();

    EXPECT_EQ(enabledDuringWait, QStringList());
    EXPECT_EQ(nestedCommands, 0);
    EXPECT_EQ(watcher.boxes(),
              QStringList{QStringLiteral("Processing complete. 1 lines processed.")});
    Database staging(ws.path(QStringLiteral("brimwell.mdb")));
    Statement count = staging.prepare(QStringLiteral("select count(*) from Brimwell")).run();
    ASSERT_TRUE(count.next());
    EXPECT_EQ(count.value(0).toInt(), 1) << "a command started inside the import";
    EXPECT_EQ(closedDuringWait, QList<bool>(4, false));
    EXPECT_FALSE(window.isVisible()) << "the close asked for during the import was not done";
}

} // namespace

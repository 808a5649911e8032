// guide_screenshots DIR: the operator guide's pictures, taken of the real
// windows and message boxes on a generated workspace and saved as PNG files in
// DIR. Each file is read back and checked, so that a window that no longer
// paints fails the run. The clock and the computer's name are fixed
// (FixedClock.cpp).
#include "app/qbQuery.h"
#include "qbxml/DefaultProcessor.h"
#include "reports/ReportPreview.h"
#include "workspace/Workspace.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <vector>

using namespace halvane;

namespace {

// Saves widget's picture as DIR/name.png and reads it back: it must be the
// widget's size and show more than one colour.
bool saveShot(QWidget& widget, const QDir& folder, const QString& name)
{
    const QString file = folder.filePath(name + QStringLiteral(".png"));
    const QPixmap shot = widget.grab();
    if (!shot.save(file)) {
        std::fprintf(stderr, "%s: could not be written\n", qPrintable(file));
        return false;
    }
    const QImage saved(file);
    const QSize expected = widget.size() * shot.devicePixelRatio();
    if (saved.isNull() || saved.size() != expected) {
        std::fprintf(stderr, "%s: %dx%d, not the window's %dx%d\n", qPrintable(file), saved.width(),
                     saved.height(), expected.width(), expected.height());
        return false;
    }
    const QImage pixels = saved.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            if (pixels.pixel(x, y) != pixels.pixel(0, 0)) {
                std::printf("%s\n", qPrintable(file));
                return true;
            }
        }
    }
    std::fprintf(stderr, "%s: the window painted nothing\n", qPrintable(file));
    return false;
}

// A window or box the guide shows: taken the first time one is open and ready.
struct Shot {
    QString name;
    std::function<bool(QWidget&)> ready;
    bool taken = false;
};

// Plays the operator at every window a command opens: takes the pictures the
// guide wants, presses Enter on message boxes (their default answer, as an
// operator in doubt would) and closes the other windows once pictured.
class Photographer : public QObject {
public:
    explicit Photographer(const QDir& folder) : m_folder(folder)
    {
        connect(&m_poll, &QTimer::timeout, this, &Photographer::look);
        m_poll.start(20);
    }

    void want(const QString& name, std::function<bool(QWidget&)> ready)
    {
        m_shots.push_back({name, std::move(ready)});
    }
    // The picture of a window between commands, once the event loop has
    // painted what the last command left in it (its status line's counts).
    void takeBetweenCommands(QWidget& window, const QString& name)
    {
        QEventLoop loop;
        QTimer::singleShot(100, &loop, &QEventLoop::quit);
        loop.exec();
        take(window, name);
    }

    bool succeeded() const
    {
        bool succeeded = !m_failed;
        for (const Shot& shot : m_shots) {
            if (!shot.taken) {
                std::fprintf(stderr, "%s: never shown\n", qPrintable(shot.name));
                succeeded = false;
            }
        }
        return succeeded;
    }

private:
    void take(QWidget& window, const QString& name)
    {
        m_failed |= !saveShot(window, m_folder, name);
    }

    void look()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        for (Shot& shot : m_shots) {
            if (shot.taken || !shot.ready(*modal))
                continue;
            shot.taken = true;
            take(*modal, shot.name);
        }
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            QAbstractButton* answer =
                box->defaultButton() ? box->defaultButton() : box->buttons().value(0);
            answer->click();
        } else if (const auto* preview = qobject_cast<ReportPreview*>(modal);
                   !preview || preview->shownPage() >= 0) {
            modal->close();
        }
    }

    QDir m_folder;
    QTimer m_poll;
    std::vector<Shot> m_shots;
    bool m_failed = false;
};

std::function<bool(QWidget&)> boxSaying(const QString& text)
{
    return [text](QWidget& modal) {
        const auto* box = qobject_cast<QMessageBox*>(&modal);
        return box && box->text().contains(text);
    };
}

std::function<bool(QWidget&)> windowNamed(const QString& objectName)
{
    return [objectName](QWidget& modal) { return modal.objectName() == objectName; };
}

// The preview of the report whose window has title, once its first page shows.
std::function<bool(QWidget&)> previewOf(const QString& title)
{
    return [title](QWidget& modal) {
        const auto* preview = qobject_cast<ReportPreview*>(&modal);
        if (!preview || preview->shownPage() < 0 || !modal.windowTitle().contains(title))
            return false;
        // The offscreen screen is smaller than a page: show the page's width.
        modal.resize(860, 760);
        return true;
    };
}

void trigger(qbQuery& window, const char* entry)
{
    window.findChild<QAction*>(QString::fromLatin1(entry))->trigger();
}

bool shootAll(const QDir& folder)
{
    // The workspace's sales end on the fixed clock's day.
    const QDate lastSalesDay = QDate::currentDate();
    QTemporaryDir dir;
    workspace::WorkspaceOptions options;
    options.today = lastSalesDay;
    workspace::createWorkspace(dir.path(), options);
    QDir::setCurrent(dir.path());

    Photographer photographer(folder);
    photographer.want(QStringLiteral("validate-end"),
                      boxSaying(QStringLiteral("End of Validation")));
    photographer.want(QStringLiteral("items-not-found"),
                      previewOf(QStringLiteral("Items Not Found")));
    photographer.want(QStringLiteral("match-unmatched"), windowNamed(QStringLiteral("qbMatch")));
    photographer.want(QStringLiteral("clear-after-export"),
                      boxSaying(QStringLiteral("OK to clear entries ?")));
    photographer.want(QStringLiteral("export-again"),
                      boxSaying(QStringLiteral("Export them again ?")));
    photographer.want(QStringLiteral("activity-log"), previewOf(QStringLiteral("Activity Log")));

    qbQuery window;
    if (const auto failure = window.startUp(defaultRequestProcessorFactory(dir.path()))) {
        std::fprintf(stderr, "start-up failed: %s\n", qPrintable(*failure));
        return false;
    }
    window.show();
    // Typed as the window writes today's date.
    const QString typed = QStringLiteral("MM/dd/yyyy");
    window.findChild<QLineEdit*>(QStringLiteral("Text1"))
        ->setText(QDate(2026, 4, 27).toString(typed));
    window.findChild<QLineEdit*>(QStringLiteral("Text2"))->setText(lastSalesDay.toString(typed));
    window.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    trigger(window, "mnuInventory");
    trigger(window, "mnuValidate");
    photographer.takeBetweenCommands(window, QStringLiteral("main-window"));
    trigger(window, "mnuItems");
    trigger(window, "mnuMatch");
    trigger(window, "mnuExport");
    trigger(window, "mnuExport"); // the same lines again: the double-export question
    trigger(window, "mnuActivity");
    return photographer.succeeded();
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc != 2) {
        std::fprintf(stderr, "usage: guide_screenshots DIR\n");
        return 2;
    }
    const QString previousDir = QDir::currentPath();
    const QDir folder(QDir(previousDir).absoluteFilePath(QString::fromLocal8Bit(argv[1])));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "%s: cannot be made\n", qPrintable(folder.path()));
        return 1;
    }
    const bool saved = shootAll(folder);
    QDir::setCurrent(previousDir);
    return saved ? 0 : 1;
}

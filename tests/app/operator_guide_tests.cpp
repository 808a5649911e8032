// The window's Help opens the operator guide where the package installs it,
// seen from the program (a build keeps a copy there), and says what to do
// when the guide is missing or nothing on the computer opens it.
#include "AppWorkspace.h"

#include "app/OperatorGuide.h"

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

// Takes the desktop's opening of local files while it lives, noting each file.
class OpenedFiles : public QObject {
    Q_OBJECT

public:
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QStringList files;

public slots:
    void open(const QUrl& url) { files << url.toLocalFile(); }
};

QString firstLine(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readLine()).trimmed()
                                          : QString();
}

TEST(OperatorGuide, F1AndTheHelpEntryOpenTheGuideWithItsPictures)
{
    AppWorkspace ws;
    ASSERT_EQ(ws.start(), std::nullopt);
    OpenedFiles opened;
    ws.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(ws.window.get()));
    QTest::keyClick(ws.window.get(), Qt::Key_F1);
    ws.entry(QStringLiteral("mnuHelpGuide"))->trigger();

    EXPECT_EQ(ws.op.boxes(), QList<Box>());
    ASSERT_EQ(opened.files.size(), 2);
    EXPECT_EQ(opened.files.first(), opened.files.last());
    const QFileInfo guide(opened.files.first());
    EXPECT_EQ(guide.fileName(), QStringLiteral("operator-guide.md"));
    EXPECT_EQ(firstLine(guide.filePath()), QStringLiteral("# Halvane operator guide"));
    EXPECT_TRUE(QFileInfo::exists(guide.dir().filePath(QStringLiteral("images/main-window.png"))));
}

TEST(OperatorGuide, AMissingGuideIsNamedAndNothingOpens)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    OpenedFiles opened;
    ScriptedOperator op;
    openOperatorGuide(folder.path(), op);

    const Box missing{Box::Inform,
                      QStringLiteral("The operator guide was not found: %1 is missing. Install "
                                     "Halvane again to put it back.")
                          .arg(QDir::toNativeSeparators(folder.filePath("operator-guide.md"))),
                      QStringLiteral("Operator Guide"), MessageIcon::Exclamation};
    EXPECT_EQ(op.boxes(), QList<Box>{missing});
    EXPECT_EQ(opened.files, QStringList());
}

TEST(OperatorGuide, AGuideNothingOpensIsNamedWithWhatToDo)
{
    // The offscreen platform has no program to open a file with, as a
    // computer without one for Markdown files.
    if (QGuiApplication::platformName() != QStringLiteral("offscreen"))
        GTEST_SKIP() << "the desktop here may open the file";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile guide(folder.filePath("operator-guide.md"));
    ASSERT_TRUE(guide.open(QIODevice::WriteOnly));
    guide.close();
    ScriptedOperator op;
    openOperatorGuide(folder.path(), op);

    const Box unopened{Box::Inform,
                       QStringLiteral("The operator guide %1 could not be opened: this computer "
                                      "has no program set to open it. Open the file in a text "
                                      "editor or a web browser.")
                           .arg(QDir::toNativeSeparators(guide.fileName())),
                       QStringLiteral("Operator Guide"), MessageIcon::Exclamation};
    EXPECT_EQ(op.boxes(), QList<Box>{unopened});
}

} // namespace

#include "operator_guide_tests.moc"

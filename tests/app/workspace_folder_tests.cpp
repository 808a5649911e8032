#include "app/WorkspaceFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace halvane;

namespace {

// Folders named by letter in one temporary folder: "w" and "v" hold a
// staging file, "e" holds none; "" stands for no folder.
class Folders {
public:
    Folders()
    {
        for (const char* name : {"w", "v", "e"})
            QDir(m_dir.path()).mkdir(QLatin1String(name));
        for (const char* name : {"w", "v"}) {
            QFile staging(path(name) + QStringLiteral("/brimwell.mdb"));
            staging.open(QIODevice::WriteOnly);
        }
    }
    QString path(const char* name) const
    {
        return *name ? m_dir.filePath(QLatin1String(name)) : QString();
    }
    QSettings& settings() { return m_settings; }

private:
    QTemporaryDir m_dir;
    QSettings m_settings{m_dir.filePath(QStringLiteral("halvane.ini")), QSettings::IniFormat};
};

struct StartCase {
    const char* why;
    const char* startFolder;
    const char* remembered;
    const char* chosen; // nullptr: the operator cancels
    const char* startsIn;
    bool asks;
    const char* rememberedAfter;
};

} // namespace

TEST(WorkspaceFolder, StartsInAWorkspaceAskingOnlyWhenNoneIsKnown)
{
    const StartCase cases[] = {
        {"started in a workspace", "w", "v", "v", "w", false, "v"},
        {"first start from the menu", "e", "", "w", "w", true, "w"},
        {"later starts from the menu", "e", "w", "v", "w", false, "w"},
        {"the remembered folder lost its staging file", "e", "e", "v", "v", true, "v"},
        {"cancelled", "e", "", nullptr, "e", true, ""},
        {"a folder without a staging file chosen", "e", "", "e", "e", true, ""},
    };
    for (const StartCase& c : cases) {
        Folders folders;
        if (*c.remembered)
            folders.settings().setValue(QStringLiteral("workspace"), folders.path(c.remembered));
        int asked = 0;
        const QString folder = workspaceToStartIn(folders.path(c.startFolder), folders.settings(),
                                                  [&]() -> std::optional<QString> {
                                                      ++asked;
                                                      if (!c.chosen)
                                                          return std::nullopt;
                                                      return folders.path(c.chosen);
                                                  });
        EXPECT_EQ(folder, folders.path(c.startsIn)) << c.why;
        EXPECT_EQ(asked, c.asks ? 1 : 0) << c.why;
        EXPECT_EQ(folders.settings().value(QStringLiteral("workspace")).toString(),
                  folders.path(c.rememberedAfter))
            << c.why;
    }
}

TEST(WorkspaceFolder, AsksWithAFolderChoiceNamingTheStagingFile)
{
    Folders folders;
    QString title;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        title = dialog->windowTitle();
        EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
        dialog->setDirectory(folders.path("w"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const std::optional<QString> chosen = askWorkspaceFolder(nullptr);
    EXPECT_TRUE(title.contains(QStringLiteral("brimwell.mdb"))) << title.toStdString();
    ASSERT_TRUE(chosen);
    EXPECT_EQ(QDir(*chosen).absolutePath(), QDir(folders.path("w")).absolutePath());
}

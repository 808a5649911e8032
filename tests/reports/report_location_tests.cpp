#include "reports/ReportLocation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvane;

namespace {

void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

} // namespace

// A workspace's own report files come first; an installed program falls back
// on the copies installed beside it.
TEST(ReportLocation, PrefersTheWorkingDirectoryThenTheInstalledCopy)
{
    QTemporaryDir workspace;
    QTemporaryDir installed;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(workspace.path());
    touch(workspace.filePath(QStringLiteral("own.rpt")));
    touch(installed.filePath(QStringLiteral("own.rpt")));
    touch(installed.filePath(QStringLiteral("shipped.rpt")));

    struct Case {
        const char* name;
        QString installedFolder;
        QString expected;
    };
    const Case cases[] = {
        {"own.rpt", installed.path(), QStringLiteral("own.rpt")},
        {"shipped.rpt", installed.path(), installed.filePath(QStringLiteral("shipped.rpt"))},
        {"absent.rpt", installed.path(), QStringLiteral("absent.rpt")},
        {"shipped.rpt", QString(), QStringLiteral("shipped.rpt")},
        // A name with a folder means that file and no other.
        {"sub/shipped.rpt", installed.path(), QStringLiteral("sub/shipped.rpt")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reportFilePath(QString::fromUtf8(c.name), c.installedFolder), c.expected)
            << c.name << " " << c.installedFolder.toStdString();
    QDir::setCurrent(previous);
}

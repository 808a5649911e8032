#include "data/KelvoraStore.h"
#include "workspace/SchemaWriter.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace halvane;

#ifndef Q_OS_WIN
// Here a backslash can be part of a folder's name; only the one that ends the
// data path separates the folder from the file.
TEST(KelvoraFilePath, OnlyTheBackslashEndingTheDataPathSeparates)
{
    struct Case {
        const char* dataPath;
        const char* file;
    };
    const Case cases[] = {
        {"/srv/kelvora\\", "/srv/kelvora/torvex.mdb"},
        {"/srv/kelvora/\\", "/srv/kelvora/torvex.mdb"},
        {"/srv/a\\b\\", "/srv/a\\b/torvex.mdb"},
        {"/srv/kelvora\\  ", "/srv/kelvora/  torvex.mdb"},
        {"\\", "/torvex.mdb"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kelvoraFilePath(QString::fromUtf8(c.dataPath)), QString::fromUtf8(c.file))
            << c.dataPath;
}

TEST(KelvoraFilePath, FolderWithABackslashInItsNameIsFound)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("a\\b"));
    ASSERT_TRUE(QDir().mkdir(folder));
    workspace::createKelvoraDatabase(folder + QStringLiteral("/torvex.mdb"));
    KelvoraStore kelvora(folder + QStringLiteral("\\"));
    EXPECT_EQ(kelvora.database().location(), folder + QStringLiteral("/torvex.mdb"));
}
#endif

// Kelvora on a server is shared by SQL Server's or PostgreSQL's rules; any
// other server reached through ODBC (here SQLite's driver) is refused whole.
TEST(KelvoraServer, AServerOtherThanSqlServerOrPostgreSqlIsRefused)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("torvex.mdb"));
    workspace::createKelvoraDatabase(file);
    const QString dataPath = QStringLiteral("odbc:Driver={SQLite3};Database=") + file;
    try {
        KelvoraStore kelvora(dataPath);
        ADD_FAILURE() << "opened";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.description(),
                  "The Data Path " + dataPath +
                      " reaches a database server that is neither SQL Server nor PostgreSQL, the "
                      "servers Halvane knows how to share Kelvora on. Nothing was changed; "
                      "correct the Data Path in Tasks > Settings.");
    }
}

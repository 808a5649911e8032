/*
 * Drives ConnectorProgram inside the test process, with strings in place of its input, output and
 * error streams, and judges it by its exit status, the text it prints and the files it leaves. One
 * test sets a password, writes two .qwc files from the same workspace and reads their elements
 * back. The other goes through command lines that must be refused, checking for each both the
 * status and the words that point to the remedy.
 */
#include "connector/ConnectorProgram.h"
#include "qbxml/XmlDocument.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

using namespace halvane;

namespace {

// An empty status equals no number, so comparing it with 0, 1 or 2 also fails when start gave
// none.
struct Ran {
    std::optional<int> status;
    QString out;
    QString err;
};

// The input is taken by value because QTextStream reads through a pointer to a string that can be
// changed, which a literal or a temporary could not supply.
Ran start(const QStringList& arguments, QString input = {})
{
    Ran ran;
    QTextStream in(&input);
    QTextStream out(&ran.out);
    QTextStream err(&ran.err);
    ConnectorProgram program;
    ran.status = program.start(arguments, in, out, err);
    return ran;
}

// Gives the text of the first element with that name. A file that cannot be opened or parsed
// yields a marker text instead, so the comparison in the test fails and shows the cause.
QString elementOf(const QString& path, const char* name)
{
    QFile file(path);
    XmlDocument qwc;
    if (!file.open(QIODevice::ReadOnly) || !qwc.loadUtf8(file.readAll()))
        return QStringLiteral("(unreadable)");
    return qwc.elementsByTagName(name).value(0).text();
}

} // namespace

TEST(ConnectorProgramTest, TheQwcFileKeepsItsGuidsAndTellsTheWebConnectorWhatHalvaneNeeds)
{
    QTemporaryDir dir;
    // The folder's name matters: it comes back in AppName as "Halvane (Evening)".
    const QString workspace = dir.filePath("Evening");
    ASSERT_TRUE(QDir().mkpath(workspace));
    const QStringList password{"--workspace", workspace, "--set-password", "--user", "office"};
    ASSERT_EQ(start(password, "s3cret\n").status, 0);
    const QString first = dir.filePath("first.qwc");
    const QString second = dir.filePath("second.qwc");
    for (const QString& file : {first, second}) {
        const Ran ran = start({"--workspace", workspace, "--write-qwc", file, "--url",
                               "https://books.example:8443/", "--every-minutes", "1440"});
        ASSERT_EQ(ran.status, 0) << ran.err.toStdString();
    }
    const struct {
        const char* element;
        QString value;
    } expected[] = {
        {"AppName", "Halvane (Evening)"},
        {"AppURL", "https://books.example:8443/"},
        {"UserName", "office"},
        {"QBType", "QBFS"},
        {"RunEveryNMinutes", "1440"},
        {"IsReadOnly", "true"},
        {"PersonalDataPref", "pdpNotNeeded"},
        {"UnattendedModePref", "umpRequired"},
    };
    for (const auto& each : expected)
        EXPECT_EQ(elementOf(first, each.element), each.value) << each.element;
    // Both identifiers must be the same in the two files. QUuid::fromString also accepts text
    // without braces, so the opening brace needs a check of its own.
    for (const char* guid : {"OwnerID", "FileID"}) {
        EXPECT_FALSE(QUuid::fromString(elementOf(first, guid)).isNull()) << guid;
        EXPECT_TRUE(elementOf(first, guid).startsWith(u'{')) << guid;
        EXPECT_EQ(elementOf(first, guid), elementOf(second, guid)) << guid;
    }
    EXPECT_NE(elementOf(first, "OwnerID"), elementOf(first, "FileID"));
    // The password is kept only as its hash.
    QFile stored(workspace + "/web-connector.ini");
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_FALSE(stored.readAll().contains("s3cret"));
}

TEST(ConnectorProgramTest, WhatCannotWorkIsRefusedSayingWhatToDo)
{
    QTemporaryDir dir;
    const QString workspace = dir.path();
    // The first two rows rely on the workspace having no password yet, so they must run before one
    // is set below. In this table status 2 goes with a command line that is itself wrong, and
    // status 1 with one that is well formed but cannot be carried out yet.
    const struct {
        QStringList arguments;
        int status;
        const char* says;
    } cases[] = {
        {{"--workspace", workspace, "--write-qwc", dir.filePath("a.qwc"), "--url",
          "https://books.example/"},
         1,
         "--set-password --user NAME"},
        {{"--workspace", workspace, "--listen", "127.0.0.1:0", "--", "import"},
         1,
         "No Web Connector password is set"},
        {{"--workspace", workspace, "--listen", "127.0.0.1", "--", "import"}, 2, "ADDRESS:PORT"},
        {{"--workspace", workspace, "--listen", "127.0.0.1:0"}, 2, "steps after --"},
        {{"--workspace", workspace, "--listen", "127.0.0.1:0", "--", "imports"}, 2, "imports"},
        {{"--workspace", workspace, "--set-password"}, 2, "--user NAME"},
        {{"--workspace", workspace, "--idle-minutes", "0"}, 2, "from 1 up"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.arguments.join(' ').toStdString());
        const Ran ran = start(each.arguments);
        EXPECT_EQ(ran.status, each.status);
        EXPECT_TRUE(ran.err.contains(QLatin1StringView(each.says))) << ran.err.toStdString();
    }
    // With a password in place, the missing one can no longer be the reason for refusing, which
    // leaves the http address as the cause.
    ASSERT_EQ(
        start({"--workspace", workspace, "--set-password", "--user", "office"}, "pw\n").status, 0);
    const Ran plain = start({"--workspace", workspace, "--write-qwc", dir.filePath("a.qwc"),
                             "--url", "http://books.example/"});
    EXPECT_EQ(plain.status, 1);
    EXPECT_TRUE(plain.err.contains("only an https:// address")) << plain.err.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("a.qwc")));
}

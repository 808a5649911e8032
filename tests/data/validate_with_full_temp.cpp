// Runs Validate items with SQLite's temporary folder on a disk of a few
// kilobytes of its own, as when that folder is full and the staging file's
// disk is not. Prints every box the operator saw, the failure last, as a JSON
// array of [title, text]. Exits 77 where the system lets it mount no disk.
//   validate_with_full_temp STAGING TEMPORARY_FOLDER
// SQLITE_TMPDIR must name TEMPORARY_FOLDER.
#include "ScriptedOperator.h"
#include "core/CommandContext.h"
#include "core/Errors.h"
#include "core/Session.h"
#include "data/StagingStore.h"
#include "validate/ValidateItems.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

bool writeTo(const char* path, const QByteArray& text)
{
    QFile file(QString::fromLatin1(path));
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// A mount namespace of this process's own: directly where it may, else
// inside a user namespace where this user is root.
bool ownMounts()
{
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWNS) == 0)
        return true;
    if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return false;
    return writeTo("/proc/self/setgroups", "deny") &&
           writeTo("/proc/self/uid_map", QByteArray("0 ") + QByteArray::number(uid) + " 1") &&
           writeTo("/proc/self/gid_map", QByteArray("0 ") + QByteArray::number(gid) + " 1");
}

bool mountSmallDisk(const char* folder)
{
    return ownMounts() && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", folder, "tmpfs", MS_NOSUID | MS_NODEV, "size=16k") == 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Before any thread starts: a user namespace takes only a single-threaded process.
    if (argc != 3)
        return 2;
    if (!mountSmallDisk(argv[2]))
        return 77;
    QCoreApplication app(argc, argv);

    Session session;
    ScriptedOperator op;
    try {
        StagingStore staging(QString::fromLocal8Bit(argv[1]));
        session.settings = staging.getPath();
        // Temporary tables leave memory, for the small disk, after a few pages.
        staging.database().execute(QStringLiteral("PRAGMA temp.cache_size = 2"), {},
                                   SqlFor::SqliteOnly);
        CommandContext ctx{session, op, staging, {}};
        op.answerYes();
        validateItems(ctx);
    } catch (const Failure& failure) {
        op.inform(failure.description(), QStringLiteral("Error"), MessageIcon::Exclamation);
    }
    QJsonArray boxes;
    for (const Box& box : op.boxes())
        boxes.append(QJsonArray{box.title, box.text});
    std::fputs(QJsonDocument(boxes).toJson().constData(), stdout);
    return 0;
}

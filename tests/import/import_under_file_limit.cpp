// Runs Import Data twice on a staging file: first with the files it writes
// limited to a size, as on a disk that fills up, then without the limit. Prints
// every box the operator saw as a JSON array of [title, text].
//   import_under_file_limit STAGING RESPONSE LIMIT_BYTES CACHE_PAGES
#include "CannedQuickBooks.h"
#include "ScriptedOperator.h"
#include "core/CommandContext.h"
#include "core/Session.h"
#include "data/StagingStore.h"
#include "import/ImportData.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <csignal>
#include <cstdio>
#include <sys/resource.h>

using namespace halvane;
using namespace halvane::testing;

namespace {

void limitFileSize(rlim_t bytes)
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

void liftFileSizeLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limitFileSize(limit.rlim_max);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;
    QFile responseFile(args.at(2));
    if (!responseFile.open(QIODevice::ReadOnly))
        return 2;
    const QString response = QString::fromUtf8(responseFile.readAll());

    // A write past the limit then fails with EFBIG instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    Session session;
    ScriptedOperator op;
    StagingStore staging(args.at(1));
    session.settings = staging.getPath();
    // The page cache decides whether the limit is met while rows are written or at the commit.
    staging.database().execute(QStringLiteral("pragma cache_size = %1").arg(args.at(4).toInt()));
    CommandContext ctx{session, op, staging, cannedQuickBooks(response)};

    limitFileSize(args.at(3).toULongLong());
    importData(ctx, QStringLiteral("01/01/2005"), QStringLiteral("01/31/2005"));
    liftFileSizeLimit();
    op.answerNo();
    importData(ctx, QStringLiteral("01/01/2005"), QStringLiteral("01/31/2005"));

    QJsonArray boxes;
    for (const Box& box : op.boxes())
        boxes.append(QJsonArray{box.title, box.text});
    std::fputs(QJsonDocument(boxes).toJson().constData(), stdout);
    return 0;
}

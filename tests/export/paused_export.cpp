// Another Halvane exporting into Kelvora, stopped between the export journal's
// pending commit and Kelvora's commit, as a process the system suspends or a
// debugger holds there would be, for the journal's fault tests:
//   paused_export STAGING_FILE
//       [between-writes|before-pending-commit|after-commit|customers-after-commit]
// Runs Export Items with the staging file's settings, answering Yes to the
// export and No to every other question. Prints "paused" and stops itself
// (SIGSTOP) right before Kelvora's commit of a file; between-writes: before
// the on-hand values are replaced, its first writes made; before-pending-commit:
// before the journal's pending entry is committed, the step before Kelvora's
// commit, which a server's driver makes without a statement; after-commit:
// once Kelvora has committed, before the journal records it, where a kill
// leaves an export that landed as pending; customers-after-commit: the same
// in Export Customers, from number 1000. Once continued
// it finishes, prints
// each message it showed, one a line, and exits with 0, or 1 when the export
// failed.
#include "DatabaseSeams.h"
#include "core/CommandContext.h"
#include "core/Errors.h"
#include "core/Operator.h"
#include "core/Session.h"
#include "data/Database.h"
#include "data/StagingStore.h"
#include "export/ExportCustomers.h"
#include "export/ExportItems.h"

#include <QCoreApplication>
#include <QStringList>
#include <csignal>
#include <cstdio>

using namespace halvane;

namespace {

class PrintingOperator : public Operator {
public:
    void inform(const QString& text, const QString& title, MessageIcon) override
    {
        shown << title + QStringLiteral(": ") + text;
    }
    bool ask(const QString& text, const QString& title) override
    {
        shown << title + QStringLiteral(": ") + text;
        // The customers' question may go on to count those Kelvora has by name.
        return text == QLatin1String("OK to export validated items to Kelvora ?") ||
               text.startsWith(QLatin1String("OK to export customers to Kelvora ?"));
    }
    void status(const QString&) override {}
    void progress(qint64, qint64) override {}
    std::optional<QString> askStartingNumber() override { return QStringLiteral("1000"); }

    QStringList shown;
};

void print(const QString& line)
{
    std::puts(line.simplified().toUtf8().constData());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2 || argc > 3)
        return 2;
    const QString pauseAt = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    const auto pause = [] {
        print(QStringLiteral("paused"));
        std::raise(SIGSTOP);
    };
    const halvane::testing::SqliteThroughOdbc odbc(
        qEnvironmentVariable("HALVANE_TEST_ODBC_DRIVER"));
    // The journal's entry goes in with its insert and is committed by the
    // next COMMIT; the one after it is Kelvora's.
    int commitsSincePending = -1;
    const int commitToPauseAt = pauseAt == QLatin1String("before-pending-commit") ? 1 : 2;
    const bool customers = pauseAt == QLatin1String("customers-after-commit");
    const halvane::testing::StatementRecording recording([&](const QString& sql, bool) {
        if (pauseAt.endsWith(QLatin1String("after-commit"))) {
            if (sql.startsWith(QLatin1String("update Export_Journal set State = ?")))
                pause();
        } else if (pauseAt == QLatin1String("between-writes")) {
            if (sql == QLatin1String("Update Inventory set inventory_onhand = 0"))
                pause();
        } else if (sql.startsWith(QLatin1String("insert into Export_Journal (")))
            commitsSincePending = 0;
        else if (commitsSincePending >= 0 && sql == QLatin1String("COMMIT") &&
                 ++commitsSincePending == commitToPauseAt)
            pause();
    });

    PrintingOperator op;
    int status = 0;
    try {
        StagingStore staging(QString::fromLocal8Bit(argv[1]));
        Session session;
        session.settings = staging.getPath();
        CommandContext ctx{session, op, staging, {}};
        customers ? exportCustomers(ctx) : exportItems(ctx);
    } catch (const Failure& failure) {
        op.shown << QStringLiteral("Error: ") + failure.description();
        status = 1;
    }
    for (const QString& line : op.shown)
        print(line);
    return status;
}

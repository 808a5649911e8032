#include "export/ServerSetUp.h"

#include "core/CommandContext.h"
#include "core/CommandOutcome.h"
#include "core/Errors.h"
#include "core/Operator.h"
#include "core/Session.h"
#include "data/Database.h"
#include "data/ServerLocation.h"
#include "data/SqlScript.h"
#include "export/ServerCorrectionRecord.h"

#include <QFile>

namespace halvane {

namespace {

const QString setUpTitle = QStringLiteral("Server Set-up");
const QString setUpScript = QStringLiteral(":/server/halvane-server.sql");
// Made with the rest, or added alone to a set-up of an earlier version.
const QString correctionsScript = QStringLiteral(":/server/halvane-server-corrections.sql");

QStringList setUpStatements(const QString& file)
{
    QFile script(file);
    if (!script.open(QIODevice::ReadOnly))
        throw Failure(QStringLiteral("The server's set-up %1 is not built into this program; "
                                     "please report this to Halvane's developers.")
                          .arg(file));
    return sqlScriptStatements(QString::fromUtf8(script.readAll()));
}

void runScripts(Database& server, const QStringList& files)
{
    ImmediateWriteTransaction transaction(server);
    for (const QString& file : files) {
        for (const QString& statement : setUpStatements(file))
            server.execute(statement);
    }
    transaction.commit();
}

// A set-up made before corrections were sent gets their record, and nothing else.
void addCorrectionRecord(CommandContext& ctx, Database& server)
{
    runScripts(server, {correctionsScript});
    ctx.outcome.summary = QStringLiteral("Added the table sent_corrections to Halvane's set-up.");
    ctx.op.inform(QStringLiteral("Kelvora's server %1 had Halvane's set-up of an earlier version: "
                                 "the table halvane.sent_corrections, the record of the "
                                 "corrections every workstation sends, which keeps two "
                                 "workstations from sending the same correction, was added. "
                                 "Nothing else was changed.")
                      .arg(server.location()),
                  setUpTitle);
}

// Says that server has Halvane's set-up, which this run did not make; how
// it came to be there follows, if anything is to be said of it.
void sayAlreadyThere(CommandContext& ctx, Database& server, const QString& how)
{
    ctx.outcome.summary = QStringLiteral("Halvane's set-up was already there; nothing changed.");
    ctx.op.inform(QStringLiteral("Kelvora's server %1 already has Halvane's set-up (the schema "
                                 "halvane with its tables exported_lines, resent_lines "
                                 "and sent_corrections); nothing was changed.%2")
                      .arg(server.location(), how),
                  setUpTitle);
}

// Whether the set-up is there after this run's own failed to be made; where
// the server cannot be asked, that failure is the one to report.
bool setUpAppearedMeanwhile(Database& server)
{
    try {
        return hasServerSetUp(server);
    } catch (const DatabaseError&) {
        return false;
    }
}

} // namespace

bool hasServerSetUp(Database& server)
{
    // The catalog lists only the tables the login has a right on, so a set-up
    // it cannot use counts as absent; asking it fails no statement, which the
    // driver would warn of. Upper case names the views on a server whose
    // database compares names by case, and PostgreSQL folds them.
    return server.count(QStringLiteral("select count(*) from INFORMATION_SCHEMA.TABLES where "
                                       "TABLE_SCHEMA = ? and TABLE_NAME = ?"),
                        {QStringLiteral("halvane"), QStringLiteral("exported_lines")}) > 0;
}

void makeServerSetUp(Database& server)
{
    runScripts(server, {setUpScript, correctionsScript});
}

void setUpServer(CommandContext& ctx)
{
    const QString& dataPath = ctx.session.settings.PM_PATH;
    if (!namesServer(dataPath))
        throw Failure(QStringLiteral("The Data Path %1 names a folder, not a database server: "
                                     "Kelvora's file needs no set-up, and nothing was changed. "
                                     "The set-up is for a Data Path odbc:..., set in Tasks > "
                                     "Settings.")
                          .arg(dataPath));
    Database server(dataPath);
    // Halvane's tables go beside Kelvora's, never into another database.
    server.requireColumns(QStringLiteral("item_tracking"), {});
    if (hasServerSetUp(server)) {
        if (hasCorrectionRecord(server))
            sayAlreadyThere(ctx, server, QString());
        else
            addCorrectionRecord(ctx, server);
        return;
    }
    try {
        makeServerSetUp(server);
    } catch (const DatabaseError&) {
        // Another set-up made it meanwhile: the server refused this one's
        // schema once the other's was committed.
        if (!setUpAppearedMeanwhile(server))
            throw;
        sayAlreadyThere(ctx, server,
                        QStringLiteral(" Another set-up made it while this one was making it."));
        return;
    }
    ctx.outcome.summary =
        QStringLiteral("Made the schema halvane and its tables exported_lines, resent_lines and "
                       "sent_corrections.");
    ctx.op.inform(
        QStringLiteral(
            "Halvane's set-up is on Kelvora's server %1: the schema halvane "
            "with its tables exported_lines and resent_lines, the record "
            "of the QuickBooks lines every workstation exports, which "
            "keeps two workstations from sending the same line, and sent_corrections, the "
            "record of their corrections. Kelvora's own tables were not changed.")
            .arg(server.location()),
        setUpTitle);
}

} // namespace halvane

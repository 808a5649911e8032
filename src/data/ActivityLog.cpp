#include "data/ActivityLog.h"

#include "core/Errors.h"
#include "data/Database.h"
#include "data/HiddenKey.h"

#include <QDir>
#include <QSysInfo>

namespace halvane {

namespace {

const QString activityTable = QStringLiteral("Halvane_Activity");
const QString activityView = QStringLiteral("Activity_Log");
const QString timeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

} // namespace

QList<SchemaObject> activityLogObjects()
{
    const QString columns = QStringLiteral(
        "Done_At TEXT NOT NULL, Place TEXT NOT NULL, Command TEXT NOT NULL, Counts TEXT, Ending "
        "TEXT NOT NULL");
    // The list reads the view, so the table can gain columns without the
    // report definition changing.
    const QString view = QStringLiteral(
        "create view Activity_Log as select id as Entry, Done_At, Place, Command, Counts, Ending "
        "from Halvane_Activity");
    return {{activityTable, keyedTableCreation(activityTable, columns)},
            {activityView, {view, view}}};
}

void addActivityLog(Database& staging)
{
    QList<EngineStatement> missing;
    for (const SchemaObject& object : activityLogObjects()) {
        if (!staging.columnsOf(object.name))
            missing << object.creation;
    }
    if (missing.isEmpty())
        return;
    try {
        ImmediateWriteTransaction transaction(staging);
        for (const EngineStatement& statement : missing)
            staging.execute(staging.dialect().formOf(statement), {}, SqlFor::ThisEngine);
        transaction.commit();
    } catch (const DatabaseError& error) {
        throw DatabaseError(
            QStringLiteral("The staging file %1 lacks the activity log, and Halvane could not "
                           "add it (%2); the file is unchanged. Close any other program that has "
                           "the file open and start Halvane again.")
                .arg(QDir::toNativeSeparators(staging.location()), error.description()),
            error.fault());
    }
}

void recordActivity(Database& staging, const ActivityEntry& entry)
{
    ImmediateWriteTransaction transaction(staging);
    Statement add = staging.prepareInsert(QStringLiteral("Halvane_Activity"),
                                          {QStringLiteral("Done_At"), QStringLiteral("Place"),
                                           QStringLiteral("Command"), QStringLiteral("Counts"),
                                           QStringLiteral("Ending")});
    add.run({entry.doneAt.toString(timeFormat), entry.place, entry.command, entry.counts,
             entry.ending});
    const QVariant added = add.insertedRowKey();
    // The entries are counted by their order, not by the gaps between their
    // keys: a key far above the others (another program's row, a damaged
    // file) would otherwise take the whole log with it. The entry just added
    // stays whatever key the engine gave it.
    Statement older = staging
                          .prepare(QStringLiteral(
                              "select id from Halvane_Activity where id <> ? order by id desc"))
                          .run({added});
    qint64 kept = 1;
    while (kept < activityLogLength && older.next())
        ++kept;
    if (older.next()) {
        const QVariant newestDropped = older.value(0);
        older.finish();
        staging.execute(QStringLiteral("delete from Halvane_Activity where id <= ? and id <> ?"),
                        {newestDropped, added});
    }
    transaction.commit();
}

std::optional<QString> recordCommand(Database& staging, const QString& place,
                                     const QString& command, const CommandOutcome& outcome)
{
    try {
        recordActivity(staging, {QDateTime::currentDateTime(), place, command, outcome.summary,
                                 outcome.ending()});
    } catch (const Failure& failure) {
        return QStringLiteral("%1 was not written to the activity log: %2")
            .arg(command, failure.description());
    }
    return std::nullopt;
}

QString activityPlace(const QString& program)
{
    return program + QStringLiteral(" on ") + QSysInfo::machineHostName();
}

} // namespace halvane

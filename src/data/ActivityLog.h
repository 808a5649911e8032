#pragma once

#include "core/CommandOutcome.h"
#include "data/JournalSchema.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace halvane {

class Database;

// One command that wrote, as the activity log keeps it.
struct ActivityEntry {
    QDateTime doneAt;
    QString place;   // "window on HOST" or "halvane-run on HOST"
    QString command; // as the menu names it
    QString counts;  // the command's sentence of counts, empty when it gave none
    QString ending;  // "completed", "needs attention: …" or "failed: …"
};

// The log keeps this many of the newest entries: years of evenings.
inline constexpr qint64 activityLogLength = 10000;

// The activity table and the view its list reads, each with its statement
// for either engine.
QList<SchemaObject> activityLogObjects();

// Gives a staging file without them the activity table and its view, in one
// transaction; a file that has them is only read.
void addActivityLog(Database& staging);

// Adds entry and drops what lies beyond the newest activityLogLength entries,
// in one transaction.
void recordActivity(Database& staging, const ActivityEntry& entry);

// "window on HOST" or "halvane-run on HOST", for this computer.
QString activityPlace(const QString& program);

// Records how command, run from place, ended just now; the reason when the
// log cannot be written.
std::optional<QString> recordCommand(Database& staging, const QString& place,
                                     const QString& command, const CommandOutcome& outcome);

} // namespace halvane

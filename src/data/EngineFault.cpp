#include "data/EngineFault.h"

#include <QDir>
#include <QSqlError>

namespace halvane {

namespace {

// SQLite's primary result codes; an extended code carries one in its low byte.
enum SqliteCode {
    sqliteError = 1,
    sqliteBusy = 5,
    sqliteLocked = 6,
    sqliteReadOnly = 8,
    sqliteIoError = 10,
    sqliteCorrupt = 11,
    sqliteFull = 13,
    sqliteTooBig = 18,
    sqliteConstraint = 19,
    sqliteMismatch = 20,
    sqliteNotADatabase = 26,
};

DatabaseFault sqliteFault(int code, const QString& text)
{
    switch (code & 0xff) {
    case sqliteBusy:
    case sqliteLocked:
        return DatabaseFault::InUse;
    case sqliteReadOnly:
        return DatabaseFault::ReadOnly;
    case sqliteIoError:
    case sqliteFull:
        return DatabaseFault::CannotWrite;
    case sqliteCorrupt:
    case sqliteNotADatabase:
        return DatabaseFault::Damaged;
    case sqliteTooBig:
    case sqliteConstraint:
    case sqliteMismatch:
        return DatabaseFault::RefusedRow;
    case sqliteError:
        // The generic code: only its text says what was absent.
        if (text.startsWith(QLatin1String("no such table")))
            return DatabaseFault::MissingTable;
        if (text.startsWith(QLatin1String("no such column")) ||
            text.contains(QLatin1String("has no column named")))
            return DatabaseFault::MissingColumn;
        return DatabaseFault::Other;
    default:
        return DatabaseFault::Other;
    }
}

} // namespace

QString engineText(const QSqlError& error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

DatabaseError engineFailure(const QSqlError& error, QSqlDriver::DbmsType engine,
                            const QString& filePath)
{
    const QString text = engineText(error);
    if (engine != QSqlDriver::SQLite)
        return DatabaseError(text);
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric);
    const DatabaseFault fault = numeric ? sqliteFault(code, text) : DatabaseFault::Other;
    const QString shown = QDir::toNativeSeparators(filePath);
    switch (fault) {
    case DatabaseFault::InUse:
        return DatabaseError(QStringLiteral("The database file %1 is in use by another program; "
                                            "close it there and try again")
                                 .arg(shown),
                             fault);
    case DatabaseFault::ReadOnly:
        return DatabaseError(QStringLiteral("The database file %1 cannot be written (%2). Allow "
                                            "writing to the file and its folder, then try again.")
                                 .arg(shown, text),
                             fault);
    case DatabaseFault::CannotWrite:
        return DatabaseError(QStringLiteral("The database file %1 could not be written (%2). Make "
                                            "sure its disk has free space and can be written, then "
                                            "try again.")
                                 .arg(shown, text),
                             fault);
    case DatabaseFault::Damaged:
        return DatabaseError(QStringLiteral("The database file %1 is damaged (%2). Restore it "
                                            "from a backup, then try again.")
                                 .arg(shown, text),
                             fault);
    default:
        return DatabaseError(text, fault);
    }
}

} // namespace halvane

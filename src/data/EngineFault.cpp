#include "data/EngineFault.h"

#include "data/MissingRight.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <optional>
#ifndef Q_OS_WIN
#include <unistd.h>
#endif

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

// The SQLSTATEs ODBC defines for what a statement asked of the file, the same
// whatever language the driver speaks.
const QHash<QString, DatabaseFault>& accessStateFaults()
{
    static const QHash<QString, DatabaseFault> faults{
        {QStringLiteral("42S02"), DatabaseFault::MissingTable},  // base table not found
        {QStringLiteral("42S22"), DatabaseFault::MissingColumn}, // column not found
        // Access reads a column name it does not know as a parameter.
        {QStringLiteral("07002"), DatabaseFault::MissingColumn}, // wrong count of parameters
        {QStringLiteral("23000"), DatabaseFault::RefusedRow},    // a constraint refused it
        {QStringLiteral("22001"), DatabaseFault::RefusedRow},    // text too long for the column
        {QStringLiteral("22003"), DatabaseFault::RefusedRow},    // number out of the column's range
        {QStringLiteral("22018"), DatabaseFault::RefusedRow},    // value of the wrong type
    };
    return faults;
}

// Access's own error numbers for faults of the file, which its ODBC driver
// reports under the general SQLSTATE HY000.
const QHash<int, DatabaseFault>& accessNativeFaults()
{
    static const QHash<int, DatabaseFault> faults{
        {-1032, DatabaseFault::InUse},    // opened exclusively by another user
        {-1102, DatabaseFault::InUse},    // could not lock the file, or it is already in use
        {-3035, DatabaseFault::ReadOnly}, // the file or table cannot be updated
        {-1206, DatabaseFault::Damaged},  // unrecognized database format
    };
    return faults;
}

// What Access's ODBC driver says in English for each fault, for an error whose
// codes tell nothing.
DatabaseFault accessPhraseFault(const QString& text)
{
    static const QList<std::pair<DatabaseFault, QStringList>> phrases{
        {DatabaseFault::InUse,
         {QStringLiteral("already in use"), QStringLiteral("currently locked"),
          QStringLiteral("could not lock"), QStringLiteral("opened exclusively"),
          QStringLiteral("prevents it from being opened or locked")}},
        {DatabaseFault::ReadOnly,
         {QStringLiteral("read-only"), QStringLiteral("updateable query")}},
        {DatabaseFault::CannotWrite,
         {QStringLiteral("not enough space"), QStringLiteral("disk or network error")}},
        {DatabaseFault::Damaged,
         {QStringLiteral("unrecognized database format"), QStringLiteral("corrupt"),
          QStringLiteral("needs to be repaired"), QStringLiteral("not a database")}},
        {DatabaseFault::MissingTable,
         {QStringLiteral("cannot find the input table or query"),
          QStringLiteral("could not find the object")}},
        // Access reads a column name it does not know as a parameter.
        {DatabaseFault::MissingColumn,
         {QStringLiteral("too few parameters"), QStringLiteral("unknown field name")}},
        {DatabaseFault::RefusedRow,
         {QStringLiteral("duplicate values"), QStringLiteral("data type mismatch"),
          QStringLiteral("cannot contain a null value"), QStringLiteral("validation rule"),
          QStringLiteral("too small to accept")}},
    };
    for (const auto& [fault, words] : phrases) {
        for (const QString& word : words) {
            if (text.contains(word, Qt::CaseInsensitive))
                return fault;
        }
    }
    return DatabaseFault::Other;
}

// The SQLite ODBC driver's text ends in SQLite's result code: "... (5)".
const QRegularExpression& sqliteCodeAtEnd()
{
    static const QRegularExpression pattern(QStringLiteral("\\s*\\((\\d+)\\)$"));
    return pattern;
}

// Newer Qt adds the SQLSTATEs after the text: "..., HY000", one for each of the
// driver's records ("01000;HY000"), and gives their native codes likewise
// ("0;-1102"); older Qt gives one native code and no SQLSTATE.
const QRegularExpression& sqlStatesAtEnd()
{
    static const QRegularExpression pattern(QStringLiteral(",\\s*([0-9A-Z]{5}(?:;[0-9A-Z]{5})*)$"));
    return pattern;
}

// Access's fault by the SQLSTATEs, then by its own error numbers, then by its
// words, so that a driver speaking another language is understood too.
DatabaseFault accessFault(const QSqlError& error, const QString& text)
{
    const QRegularExpressionMatch states = sqlStatesAtEnd().match(error.databaseText().trimmed());
    for (const QString& state : states.captured(1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (const auto fault = accessStateFaults().find(state); fault != accessStateFaults().end())
            return *fault;
    }
    for (const QString& code : error.nativeErrorCode().split(QLatin1Char(';'))) {
        bool numeric = false;
        const auto fault = accessNativeFaults().find(code.trimmed().toInt(&numeric));
        if (numeric && fault != accessNativeFaults().end())
            return *fault;
    }
    return accessPhraseFault(text);
}

// The SQLSTATEs a database server's ODBC driver gives: ODBC's own, SQL
// Server's and PostgreSQL's, which pass them on as the server gave them.
const QHash<QString, DatabaseFault>& serverStateFaults()
{
    static const QHash<QString, DatabaseFault> faults{
        {QStringLiteral("IM002"), DatabaseFault::NoDataSource},  // no data source, no driver
        {QStringLiteral("28000"), DatabaseFault::LoginRefused},  // invalid authorization
        {QStringLiteral("28P01"), DatabaseFault::LoginRefused},  // wrong password
        {QStringLiteral("08001"), DatabaseFault::Unreachable},   // unable to connect
        {QStringLiteral("08003"), DatabaseFault::Unreachable},   // connection not open
        {QStringLiteral("08004"), DatabaseFault::Unreachable},   // server rejected the connection
        {QStringLiteral("08006"), DatabaseFault::Unreachable},   // connection failure
        {QStringLiteral("08S01"), DatabaseFault::Unreachable},   // communication link failure
        {QStringLiteral("57P01"), DatabaseFault::Unreachable},   // the server shut down
        {QStringLiteral("57P02"), DatabaseFault::Unreachable},   // crash shutdown
        {QStringLiteral("57P03"), DatabaseFault::Unreachable},   // not accepting connections yet
        {QStringLiteral("40001"), DatabaseFault::Conflict},      // serialization failure, deadlock
        {QStringLiteral("40P01"), DatabaseFault::Conflict},      // deadlock detected
        {QStringLiteral("55P03"), DatabaseFault::InUse},         // lock not available
        {QStringLiteral("42501"), DatabaseFault::MissingRight},  // insufficient privilege
        {QStringLiteral("42S02"), DatabaseFault::MissingTable},  // base table not found
        {QStringLiteral("42P01"), DatabaseFault::MissingTable},  // undefined table
        {QStringLiteral("42S22"), DatabaseFault::MissingColumn}, // column not found
        {QStringLiteral("42703"), DatabaseFault::MissingColumn}, // undefined column
        {QStringLiteral("22001"), DatabaseFault::RefusedRow},    // text too long for the column
        {QStringLiteral("22003"), DatabaseFault::RefusedRow},    // number out of range
        {QStringLiteral("22018"), DatabaseFault::RefusedRow},    // value of the wrong type
        {QStringLiteral("22P02"), DatabaseFault::RefusedRow}, // text that is no value of the type
    };
    return faults;
}

// What the ODBC driver manager, PostgreSQL and SQL Server say in English for
// each fault, for an error without SQLSTATEs (older Qt drops them). The login's
// words come before the connection's, which they are often part of.
DatabaseFault serverPhraseFault(const QString& text)
{
    static const QList<std::pair<DatabaseFault, QStringList>> phrases{
        {DatabaseFault::NoDataSource,
         {QStringLiteral("data source name not found"), QStringLiteral("can't open lib")}},
        {DatabaseFault::LoginRefused,
         {QStringLiteral("password authentication failed"), QStringLiteral("no pg_hba.conf entry"),
          QStringLiteral("login failed for user")}},
        {DatabaseFault::MissingRight,
         {QStringLiteral("permission denied for"), QStringLiteral("permission was denied on"),
          QStringLiteral("permission denied in database")}},
        {DatabaseFault::Conflict,
         {QStringLiteral("could not serialize access"), QStringLiteral("deadlock detected"),
          QStringLiteral("was deadlocked on lock")}},
        {DatabaseFault::InUse,
         {QStringLiteral("could not obtain lock"), QStringLiteral("lock timeout"),
          QStringLiteral("lock request time out")}},
        {DatabaseFault::Unreachable,
         {QStringLiteral("connection refused"), QStringLiteral("could not connect"),
          QStringLiteral("server closed the connection"), QStringLiteral("terminating connection"),
          QStringLiteral("could not send query"), QStringLiteral("no connection to the server"),
          QStringLiteral("communication link failure"), QStringLiteral("the connection is broken"),
          QStringLiteral("database system is shutting down"),
          QStringLiteral("database system is starting up"),
          // PostgreSQL's driver, when its savepoint before a statement cannot reach the server.
          QStringLiteral("internal savepoint failed")}},
        {DatabaseFault::MissingTable, {QStringLiteral("invalid object name")}},
        {DatabaseFault::MissingColumn, {QStringLiteral("invalid column name")}},
        {DatabaseFault::RefusedRow,
         {QStringLiteral("violates"), QStringLiteral("out of range"),
          QStringLiteral("value too long"), QStringLiteral("invalid input syntax"),
          QStringLiteral("violation of"), QStringLiteral("cannot insert the value null"),
          QStringLiteral("would be truncated"), QStringLiteral("arithmetic overflow")}},
    };
    for (const auto& [fault, words] : phrases) {
        for (const QString& word : words) {
            if (text.contains(word, Qt::CaseInsensitive))
                return fault;
        }
    }
    // PostgreSQL: 'role "x" does not exist' at the login, 'relation "x" does not
    // exist' for a table, 'column "x" ... does not exist' for a column.
    static const QRegularExpression absent(
        QStringLiteral("\\b(role|relation|column) \"[^\"]*\"[^;]*does not exist"));
    const QString what = absent.match(text).captured(1);
    if (what == QLatin1String("role"))
        return DatabaseFault::LoginRefused;
    if (what == QLatin1String("relation"))
        return DatabaseFault::MissingTable;
    if (what == QLatin1String("column"))
        return DatabaseFault::MissingColumn;
    return DatabaseFault::Other;
}

// SQL Server's own error numbers for a right the login lacks, in any language:
// on an object (229), on a column (230), in the database (262). Its drivers
// tag what the server itself said "[SQL Server]".
bool sqlServerMissingRight(const QSqlError& error)
{
    if (!error.databaseText().contains(QLatin1String("[SQL Server]")))
        return false;
    for (const QString& code : error.nativeErrorCode().split(QLatin1Char(';'))) {
        const int number = code.trimmed().toInt();
        if (number == 229 || number == 230 || number == 262)
            return true;
    }
    return false;
}

DatabaseFault serverFault(const QSqlError& error)
{
    if (sqlServerMissingRight(error))
        return DatabaseFault::MissingRight;
    const QRegularExpressionMatch states = sqlStatesAtEnd().match(error.databaseText().trimmed());
    for (const QString& state : states.captured(1).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (const auto fault = serverStateFaults().find(state); fault != serverStateFaults().end())
            return *fault;
        // Class 23: a constraint of the table refused the row.
        if (state.startsWith(QLatin1String("23")))
            return DatabaseFault::RefusedRow;
    }
    return serverPhraseFault(error.databaseText() + QLatin1Char(' ') + error.driverText());
}

// The server's text without the step PostgreSQL's driver adds after it
// ("...;\nError while executing the query").
QString serverText(QString text)
{
    static const QRegularExpression driverStep(QStringLiteral(";\\s*Error while [^;]*$"));
    return text.remove(driverStep).trimmed();
}

DatabaseError serverFailure(DatabaseFault fault, const QString& server, const QString& text)
{
    switch (fault) {
    case DatabaseFault::Unreachable:
        return DatabaseError(QStringLiteral("The database server %1 cannot be reached, or the "
                                            "connection to it was lost (%2). Nothing it had not "
                                            "saved was kept. Make sure the server is running and "
                                            "can be reached from this workstation, then try again.")
                                 .arg(server, text),
                             fault);
    case DatabaseFault::LoginRefused:
        return DatabaseError(QStringLiteral("The database server %1 refused the login (%2). Check "
                                            "the user and the password its ODBC data source "
                                            "keeps, and that the user may use Kelvora's database, "
                                            "then try again.")
                                 .arg(server, text),
                             fault);
    case DatabaseFault::NoDataSource:
        return DatabaseError(QStringLiteral("No ODBC data source or driver answers to %1 (%2). Set "
                                            "up the data source on this workstation (ODBC Data "
                                            "Sources), or correct the Data Path in Tasks > "
                                            "Settings.")
                                 .arg(server, text),
                             fault);
    case DatabaseFault::MissingRight: {
        const MissingRight right = missingRight(text);
        const QString lacking =
            right.what.isEmpty() ? QStringLiteral("a right Halvane needs") : right.what;
        return DatabaseError(QStringLiteral("The login on the database server %1 lacks %2 (%3). "
                                            "Ask whoever looks after the server to grant it, "
                                            "showing them the section \"%4\" of Halvane's "
                                            "administrator's guide (docs/administrator.md), which "
                                            "gives the statements to run.")
                                 .arg(server, lacking, text, right.section),
                             fault);
    }
    case DatabaseFault::Conflict:
        return DatabaseError(QStringLiteral("The database server %1 stopped the change because "
                                            "another workstation was changing the same rows (%2). "
                                            "Nothing of it was kept; try again.")
                                 .arg(server, text),
                             fault);
    case DatabaseFault::InUse:
        return DatabaseError(QStringLiteral("Rows of the database server %1 are locked by another "
                                            "workstation (%2); try again when it is done.")
                                 .arg(server, text),
                             fault);
    default:
        return DatabaseError(
            QStringLiteral("The database server %1 reported: %2").arg(server, text), fault);
    }
}

// An ODBC text without the bracketed names of the driver manager and driver.
QString withoutVendorTags(QString text)
{
    static const QRegularExpression tags(QStringLiteral("^(\\s*\\[[^\\]]*\\])+\\s*"));
    text.remove(tags);
    return text;
}

// SQLite's own texts for the file's faults, which the SQLite ODBC driver
// passes on without the code where a commit fails.
const QList<std::pair<QString, int>> sqliteFaultTexts{
    {QStringLiteral("database is locked"), sqliteBusy},
    {QStringLiteral("database table is locked"), sqliteLocked},
    {QStringLiteral("attempt to write a readonly database"), sqliteReadOnly},
    {QStringLiteral("disk I/O error"), sqliteIoError},
    {QStringLiteral("database disk image is malformed"), sqliteCorrupt},
    {QStringLiteral("database or disk is full"), sqliteFull},
    {QStringLiteral("file is not a database"), sqliteNotADatabase},
};

// SQLite's result code: Qt's SQLite driver gives it as the native code;
// through ODBC it is the number at the end of the text, or only its text.
std::optional<int> sqliteCode(const QSqlError& error)
{
    bool numeric = false;
    const int code = error.nativeErrorCode().toInt(&numeric);
    if (numeric && !error.databaseText().contains(QLatin1Char('[')))
        return code;
    const QRegularExpressionMatch match =
        sqliteCodeAtEnd().match(error.databaseText().trimmed().remove(sqlStatesAtEnd()));
    if (match.hasMatch())
        return match.captured(1).toInt();
    for (const auto& [text, code] : sqliteFaultTexts) {
        if (engineText(error) == text)
            return code;
    }
    return std::nullopt;
}

// The folder SQLite keeps its temporary files in (temporary tables, large
// sorts, statement journals), found the way SQLite finds it.
QString sqliteTemporaryFolder()
{
#ifdef Q_OS_WIN
    return QDir::tempPath(); // SQLite asks Windows, as Qt does
#else
    QStringList candidates;
    for (const char* variable : {"SQLITE_TMPDIR", "TMPDIR"})
        candidates << qEnvironmentVariable(variable);
    candidates << QStringLiteral("/var/tmp") << QStringLiteral("/usr/tmp") << QStringLiteral("/tmp")
               << QStringLiteral(".");
    for (const QString& folder : candidates) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir() &&
            ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0)
            return QFileInfo(folder).absoluteFilePath();
    }
    return QDir::tempPath();
#endif
}

} // namespace

QString engineText(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        return error.text().trimmed();
    text.remove(sqlStatesAtEnd());
    if (text.startsWith(QLatin1Char('[')))
        text = withoutVendorTags(text).remove(sqliteCodeAtEnd());
    return text.trimmed();
}

DatabaseError engineFailure(const QSqlError& error, Engine engine, const QString& location)
{
    const QString text = engineText(error);
    if (engine == Engine::Server)
        return serverFailure(serverFault(error), location, serverText(text));
    DatabaseFault fault = DatabaseFault::Other;
    if (engine == Engine::Access) {
        fault = accessFault(error, text);
    } else if (const std::optional<int> code = sqliteCode(error)) {
        fault = sqliteFault(*code, text);
    }
    const QString shown = QDir::toNativeSeparators(location);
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
        // Nothing tells SQLite's own file from its temporary ones: both are named.
        if (engine == Engine::SQLite)
            return DatabaseError(
                QStringLiteral("The database file %1 could not be written (%2). Make sure its "
                               "disk, and the temporary folder %3 where the database engine keeps "
                               "its working files, have free space and can be written, then try "
                               "again.")
                    .arg(shown, text, QDir::toNativeSeparators(sqliteTemporaryFolder())),
                fault);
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

DatabaseError serverConnectFailure(const QSqlError& error, const QString& server)
{
    const DatabaseFault fault = serverFault(error);
    if (fault != DatabaseFault::Other)
        return serverFailure(fault, server, serverText(engineText(error)));
    return DatabaseError(QStringLiteral("Halvane could not connect to the database server %1 (%2). "
                                        "Check the Data Path in Tasks > Settings and the ODBC data "
                                        "source it names, then try again.")
                             .arg(server, serverText(engineText(error))),
                         DatabaseFault::Unreachable);
}

} // namespace halvane

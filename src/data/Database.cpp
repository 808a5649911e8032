#include "data/Database.h"

#include "core/Errors.h"
#include "data/EngineFault.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>

namespace halvane {

namespace {

enum class FileKind { SQLite, Access, Other };

FileKind fileKind(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("The database file %1 cannot be opened: %2.")
                                .arg(QDir::toNativeSeparators(path), file.errorString()));
    const QByteArray header = file.read(32);
    if (header.startsWith(QByteArrayLiteral("SQLite format 3\0")))
        return FileKind::SQLite;
    const QByteArray jetMark = header.mid(4, 15);
    if (jetMark == "Standard Jet DB" || jetMark == "Standard ACE DB")
        return FileKind::Access;
    return FileKind::Other;
}

// The file a connection opened, kept on its driver so that a failure of a
// prepared statement, which knows only its driver, can name it.
const char* const filePathProperty = "halvaneFilePath";

DatabaseError statementFailure(const QSqlQuery& statement)
{
    const QSqlDriver* driver = statement.driver();
    return engineFailure(statement.lastError(), driver->dbmsType(),
                         driver->property(filePathProperty).toString());
}

QString& sqliteOdbcDriver()
{
    static QString driver;
    return driver;
}

QString nextConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("halvane-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

Database::Database(const QString& filePath)
    : m_filePath(QFileInfo(filePath).absoluteFilePath()), m_connectionName(nextConnectionName())
{
    const QString shown = QDir::toNativeSeparators(m_filePath);
    const QFileInfo info(m_filePath);
    if (!info.exists())
        throw DatabaseError(QStringLiteral("The database file %1 was not found.").arg(shown));
    if (!info.isFile())
        throw DatabaseError(QStringLiteral("%1 is a folder, not a database file.").arg(shown));

    QSqlDatabase db;
    const FileKind kind = fileKind(m_filePath);
    switch (kind) {
    case FileKind::SQLite:
        if (!sqliteOdbcDriver().isEmpty()) {
            db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connectionName);
            // The SQLite driver takes the path unbraced; tests' paths hold no ';'.
            db.setDatabaseName(QStringLiteral("DRIVER={%1};Database=%2;Timeout=5000")
                                   .arg(sqliteOdbcDriver(), m_filePath));
            break;
        }
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(m_filePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        break;
    case FileKind::Access:
        db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connectionName);
        db.setDatabaseName(accessConnectionString(m_filePath));
        break;
    case FileKind::Other:
        QSqlDatabase::removeDatabase(m_connectionName);
        throw DatabaseError(QStringLiteral("%1 is not a database file.").arg(shown));
    }

    if (!db.open()) {
        const bool access = kind == FileKind::Access;
        const QString reason = engineText(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        if (access)
            throw DatabaseError(
                QStringLiteral("%1 is a Microsoft Access database, and this system has no "
                               "driver that opens Access files (%2). Convert the file to SQLite "
                               "(for example with the mdbtools programs), or run Halvane where "
                               "the Microsoft Access Database Engine is installed.")
                    .arg(shown, reason));
        throw DatabaseError(
            QStringLiteral("The database file %1 cannot be opened: %2").arg(shown, reason));
    }
    db.driver()->setProperty(filePathProperty, m_filePath);
}

void Database::openSqliteThroughOdbc(const QString& odbcDriver)
{
    sqliteOdbcDriver() = odbcDriver;
}

Database::~Database()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

QSqlQuery Database::prepare(const QString& sql)
{
    QSqlQuery query(connection());
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        throw statementFailure(query);
    return query;
}

void Database::run(QSqlQuery& prepared, const QVariantList& values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        prepared.bindValue(int(i), values.at(i));
    if (!prepared.exec())
        throw statementFailure(prepared);
}

QSqlQuery Database::query(const QString& sql, const QVariantList& values)
{
    QSqlQuery query = prepare(sql);
    run(query, values);
    return query;
}

void Database::execute(const QString& sql, const QVariantList& values)
{
    query(sql, values);
}

bool Database::hasRows(const QString& sql, const QVariantList& values)
{
    QSqlQuery result = query(sql, values);
    return result.next();
}

void Database::requireColumns(const QString& table, const QStringList& columns)
{
    // tables() and record() answer "none" when the engine fails, which would
    // call a locked or damaged file's tables missing; a statement says why.
    const QString shown = QDir::toNativeSeparators(m_filePath);
    const QString escaped = connection().driver()->escapeIdentifier(table, QSqlDriver::TableName);
    QSqlRecord record;
    try {
        record = query(QStringLiteral("select * from %1 where 1 = 0").arg(escaped)).record();
    } catch (const DatabaseError& error) {
        if (error.fault() != DatabaseFault::MissingTable)
            throw;
        throw DatabaseError(
            QStringLiteral("The table %1 is missing from the database %2.").arg(table, shown),
            DatabaseFault::MissingTable);
    }
    for (const QString& column : columns) {
        if (record.indexOf(column) < 0)
            throw DatabaseError(QStringLiteral("The column %1 is missing from the table %2 of the "
                                               "database %3.")
                                    .arg(column, table, shown),
                                DatabaseFault::MissingColumn);
    }
}

void Database::requireIntact()
{
    if (connection().driver()->dbmsType() != QSqlDriver::SQLite)
        return;
    QSqlQuery check = query(QStringLiteral("PRAGMA quick_check"));
    QStringList problems;
    while (check.next()) {
        // A heading line names the schema ("*** in database main ***").
        QStringList lines = check.value(0).toString().split(QLatin1Char('\n'));
        lines.removeIf([](const QString& line) { return line.startsWith(QLatin1String("***")); });
        problems << lines;
    }
    // Damage that stops the check itself ends the rows with an error.
    if (check.lastError().isValid())
        throw failure(check.lastError());
    if (problems == QStringList{QStringLiteral("ok")})
        return;
    throw DatabaseError(QStringLiteral("The database file %1 is damaged (integrity check: %2). "
                                       "Nothing was written to it; restore it from a backup, then "
                                       "try again.")
                            .arg(QDir::toNativeSeparators(m_filePath),
                                 problems.mid(0, 3).join(QStringLiteral("; "))),
                        DatabaseFault::Damaged);
}

void Database::begin()
{
    QSqlDatabase db = connection();
    if (!db.transaction())
        throw failure(db.lastError());
}

void Database::beginImmediate()
{
    // QSqlDatabase's own begin is SQLite's deferred one; its commit and
    // rollback close this one as well.
    if (connection().driver()->dbmsType() == QSqlDriver::SQLite)
        execute(QStringLiteral("BEGIN IMMEDIATE"));
    else
        begin();
}

void Database::commit()
{
    try {
        // SQLite's own COMMIT keeps the engine's error code, which
        // QSqlDatabase::commit() drops; its rollback ends this one as well.
        if (connection().driver()->dbmsType() == QSqlDriver::SQLite)
            execute(QStringLiteral("COMMIT"));
        else if (!connection().commit())
            throw failure(connection().lastError());
    } catch (const DatabaseError& refused) {
        // The engine may keep a refused transaction open; ending it keeps the
        // connection usable for the next command.
        connection().rollback();
        if (refused.fault() != DatabaseFault::Other)
            throw;
        throw DatabaseError(QStringLiteral("The database file %1 could not save the changes (%2). "
                                           "Try again; if it fails again, check the file with the "
                                           "database's own tools.")
                                .arg(QDir::toNativeSeparators(m_filePath), refused.description()));
    }
}

DatabaseError Database::failure(const QSqlError& error) const
{
    return engineFailure(error, connection().driver()->dbmsType(), m_filePath);
}

void Database::rollback()
{
    connection().rollback();
}

Transaction::Transaction(Database& database) : m_database(database)
{
    m_database.beginImmediate();
}

Transaction::~Transaction()
{
    if (m_open)
        m_database.rollback();
}

void Transaction::commit()
{
    m_open = false; // a refused commit rolls back
    m_database.commit();
}

KeepingTransaction::KeepingTransaction(Database& database) : m_database(database)
{
    m_database.begin();
}

KeepingTransaction::~KeepingTransaction()
{
    // The failure that unwinds is the one reported; a refused commit has
    // rolled back and adds nothing to it.
    try {
        finish();
    } catch (...) {
    }
}

void KeepingTransaction::finish()
{
    if (!m_open)
        return;
    m_open = false; // a refused commit rolls back: nothing is left to keep
    m_database.commit();
}

QString accessConnectionString(const QString& filePath)
{
    QString path = QDir::toNativeSeparators(filePath);
    path.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QStringLiteral("DRIVER={Microsoft Access Driver (*.mdb, *.accdb)};DBQ={") + path +
           QStringLiteral("};");
}

} // namespace halvane

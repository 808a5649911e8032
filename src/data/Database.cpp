#include "data/Database.h"

#include "core/Errors.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

QString engineText(const QSqlError& error)
{
    const QString text = error.databaseText().trimmed();
    return text.isEmpty() ? error.text().trimmed() : text;
}

// What the operator can do about a write the engine refused, from its text.
QString writeFailureAdvice(const QString& engineText)
{
    if (engineText.contains(QLatin1String("locked")))
        return QStringLiteral("Another program is using the file; close it there and try again.");
    if (engineText.contains(QLatin1String("full")) || engineText.contains(QLatin1String("I/O")))
        return QStringLiteral("Make sure its disk has free space and can be written, then try "
                              "again.");
    return QStringLiteral("Try again; if it fails again, check the file with the database's own "
                          "tools.");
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
    switch (fileKind(m_filePath)) {
    case FileKind::SQLite:
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(m_filePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        break;
    case FileKind::Access:
        db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connectionName);
        db.setDatabaseName(
            QStringLiteral("DRIVER={Microsoft Access Driver (*.mdb, *.accdb)};DBQ=%1;")
                .arg(QDir::toNativeSeparators(m_filePath)));
        break;
    case FileKind::Other:
        QSqlDatabase::removeDatabase(m_connectionName);
        throw DatabaseError(QStringLiteral("%1 is not a database file.").arg(shown));
    }

    if (!db.open()) {
        const bool access = db.driverName() == QLatin1String("QODBC");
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
        throw DatabaseError(engineText(query.lastError()));
    return query;
}

void Database::run(QSqlQuery& prepared, const QVariantList& values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        prepared.bindValue(int(i), values.at(i));
    if (!prepared.exec())
        throw DatabaseError(engineText(prepared.lastError()));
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
    const QString shown = QDir::toNativeSeparators(m_filePath);
    const QSqlDatabase db = connection();
    const QStringList tables = db.tables();
    const bool tableFound = std::any_of(tables.begin(), tables.end(), [&](const QString& name) {
        return name.compare(table, Qt::CaseInsensitive) == 0;
    });
    if (!tableFound)
        throw DatabaseError(
            QStringLiteral("The table %1 is missing from the database %2.").arg(table, shown));
    const QSqlRecord record = db.record(table);
    for (const QString& column : columns) {
        if (record.indexOf(column) < 0)
            throw DatabaseError(QStringLiteral("The column %1 is missing from the table %2 of the "
                                               "database %3.")
                                    .arg(column, table, shown));
    }
}

void Database::begin()
{
    QSqlDatabase db = connection();
    if (!db.transaction())
        throw DatabaseError(engineText(db.lastError()));
}

void Database::commit()
{
    QSqlDatabase db = connection();
    if (db.commit())
        return;
    const QString reason = engineText(db.lastError());
    // The engine may keep a refused transaction open; ending it keeps the
    // connection usable for the next command.
    db.rollback();
    throw DatabaseError(
        QStringLiteral("The database file %1 could not save the changes (%2). %3")
            .arg(QDir::toNativeSeparators(m_filePath), reason, writeFailureAdvice(reason)));
}

void Database::rollback()
{
    connection().rollback();
}

Transaction::Transaction(Database& database) : m_database(database)
{
    m_database.begin();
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

} // namespace halvane

#include "data/Database.h"

#include "core/Errors.h"
#include "data/DatabaseSeam.h"
#include "data/EngineFault.h"
#include "data/InsertedRows.h"
#include "data/ServerLocation.h"
#include "data/Workstation.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>
#include <algorithm>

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

// The ODBC driver SQLite files are opened through, where a test asks for one.
QString sqliteOdbcDriver()
{
    const DatabaseSeam* seam = installedDatabaseSeam();
    return seam ? seam->sqliteOdbcDriver() : QString();
}

QString nextConnectionName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("halvane-%1").arg(counter.fetchAndAddRelaxed(1));
}

} // namespace

Database::Database(const QString& location) : m_connectionName(nextConnectionName())
{
    if (namesServer(location))
        openServer(location);
    else
        openFile(location);
    QSqlDatabase db = connection();
    setUpConnection(db);
}

void Database::openFile(const QString& filePath)
{
    m_location = QFileInfo(filePath).absoluteFilePath();
    const QString shown = QDir::toNativeSeparators(m_location);
    const QFileInfo info(m_location);
    if (!info.exists())
        throw DatabaseError(QStringLiteral("The database file %1 was not found.").arg(shown));
    if (!info.isFile())
        throw DatabaseError(QStringLiteral("%1 is a folder, not a database file.").arg(shown));

    QSqlDatabase db;
    const FileKind kind = fileKind(m_location);
    m_dialect = kind == FileKind::Access ? &accessDialect() : &sqliteDialect();
    switch (kind) {
    case FileKind::SQLite:
        if (const QString odbcDriver = sqliteOdbcDriver(); !odbcDriver.isEmpty()) {
            db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connectionName);
            // The SQLite driver takes the path unbraced; tests' paths hold no ';'.
            db.setDatabaseName(QStringLiteral("DRIVER={%1};Database=%2;Timeout=5000;BigInt=1")
                                   .arg(odbcDriver, m_location));
            break;
        }
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(m_location);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        break;
    case FileKind::Access:
        db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connectionName);
        db.setDatabaseName(accessConnectionString(m_location));
        break;
    case FileKind::Other:
        QSqlDatabase::removeDatabase(m_connectionName);
        throw DatabaseError(QStringLiteral("%1 is not a database file.").arg(shown));
    }

    if (!db.open()) {
        const QString reason = engineText(db.lastError());
        discardConnection(db);
        if (kind == FileKind::Access)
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

void Database::openServer(const QString& dataPath)
{
    m_location = shownServer(dataPath);
    const QString connectionString = serverConnectionString(dataPath);
    if (holdsPassword(connectionString))
        throw DatabaseError(
            QStringLiteral("The Data Path %1 gives a password, which Halvane does not keep or "
                           "send. Keep the password in the ODBC data source or the driver's own "
                           "password file, or log in with the system's account (SQL Server: "
                           "Trusted_Connection=yes); then take it out of the Data Path in "
                           "Tasks > Settings.")
                .arg(m_location));
    if (const QString refused = refusedOption(connectionString); !refused.isEmpty())
        throw DatabaseError(QStringLiteral("The Data Path %1 %2. %3 Then correct the Data Path in "
                                           "Tasks > Settings.")
                                .arg(m_location, refused, refusedOptionAdvice()));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connectionName);
    db.setDatabaseName(odbcDatabaseName(connectionString));
    if (!db.open()) {
        const DatabaseError error = serverConnectFailure(db.lastError(), m_location);
        discardConnection(db);
        throw error;
    }
    const QSqlDriver::DbmsType server = db.driver()->dbmsType();
    if (server != QSqlDriver::PostgreSQL && server != QSqlDriver::MSSqlServer) {
        discardConnection(db);
        throw DatabaseError(QStringLiteral("The Data Path %1 reaches a database server that is "
                                           "neither SQL Server nor PostgreSQL, the servers Halvane "
                                           "knows how to share Kelvora on. Nothing was changed; "
                                           "correct the Data Path in Tasks > Settings.")
                                .arg(m_location));
    }
    m_dialect = &serverDialect(server);
}

void Database::setUpConnection(QSqlDatabase& db)
{
    QSqlQuery statement(db);
    bool done = true;
    for (const QString& setup : m_dialect->connectionSetup()) {
        done = statement.exec(setup);
        if (!done)
            break;
    }
    // Both programs work in their workspace's folder.
    if (const std::optional<QString> naming = m_dialect->sessionNaming(); naming && done) {
        done = statement.prepare(*naming);
        statement.addBindValue(serverSessionName(workstationName(QDir::currentPath())));
        done = done && statement.exec();
    }
    if (done)
        return;
    const DatabaseError error = failure(statement.lastError());
    statement = QSqlQuery();
    db.close();
    discardConnection(db);
    throw error;
}

void Database::discardConnection(QSqlDatabase& db)
{
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

Database::~Database()
{
    m_insertedKeyQuery.reset();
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

Statement Database::prepare(const QString& sql, SqlFor text)
{
    if (text == SqlFor::SqliteOnly && engine() != Engine::SQLite)
        throw DatabaseError(QStringLiteral("Halvane tried a statement only SQLite accepts on "
                                           "%1, which is not a SQLite file, and did not send it: "
                                           "%2. Please report this to Halvane's developers.")
                                .arg(QDir::toNativeSeparators(m_location), sql));
    // The dialect's statements are SQLite's own on a SQLite file.
    const bool engineSpecific =
        text == SqlFor::SqliteOnly || (text == SqlFor::ThisEngine && engine() == Engine::SQLite);
    if (DatabaseSeam* seam = installedDatabaseSeam())
        seam->prepared(sql, engineSpecific);
    return Statement(*this, sql);
}

void Database::execute(const QString& sql, const QVariantList& values, SqlFor text)
{
    prepare(sql, text).run(values);
}

Statement Database::prepareInsert(const QString& table, const QStringList& columns)
{
    // The program's own names go as written, as in every other statement.
    const QString names = columns.join(u", ");
    const QString values = QStringList(columns.size(), QStringLiteral("?")).join(u", ");
    const QString plain =
        QStringLiteral("insert into %1 (%2) values (%3)").arg(table, names, values);
    if (m_dialect->keyIsRowNumber()) {
        Statement insert = prepare(plain);
        insert.m_insertedKey = Statement::InsertedKey::AskedOf;
        return insert;
    }
    const RowKey key = rowKey(table);
    if (key.column.isEmpty())
        return prepare(plain);
    if (!key.numberedByEngine) {
        Statement insert = prepare(plain);
        for (qsizetype i = 0; i < columns.size(); ++i) {
            if (columns.at(i).compare(key.column, Qt::CaseInsensitive) == 0) {
                insert.m_insertedKey = Statement::InsertedKey::Bound;
                insert.m_keyParameter = int(i);
            }
        }
        return insert;
    }
    if (const std::optional<QString> giving = m_dialect->keyGivingInsert(
            table, names, values,
            connection().driver()->escapeIdentifier(key.column, QSqlDriver::FieldName))) {
        Statement insert = prepare(*giving, SqlFor::ThisEngine);
        insert.m_insertedKey = Statement::InsertedKey::Given;
        return insert;
    }
    Statement insert = prepare(plain);
    insert.m_insertedKey = Statement::InsertedKey::AskedOf;
    return insert;
}

void Database::insertInBatches(
    const QStringList& columns, qsizetype count, const RowAt& rowAt, SqlFor text,
    const std::function<QString(const QString&)>& insertOf,
    const std::function<void(Statement&, const QList<QVariantList>&, qsizetype)>& ran)
{
    const qsizetype perStatement = m_dialect->rowsPerInsert(int(columns.size()));
    const QString row =
        QStringLiteral("(%1)").arg(QStringList(columns.size(), QStringLiteral("?")).join(u", "));
    const auto prepared = [&](qsizetype rows) {
        return prepare(insertOf(QStringList(rows, row).join(u", ")), text);
    };
    std::optional<Statement> full;
    for (qsizetype first = 0; first < count; first += perStatement) {
        QList<QVariantList> batch;
        QVariantList values;
        for (qsizetype i = first; i < std::min(first + perStatement, count); ++i) {
            batch << rowAt(i);
            values += batch.constLast();
        }
        if (batch.size() < perStatement) {
            Statement last = prepared(batch.size());
            last.run(values);
            ran(last, batch, first);
            continue;
        }
        if (!full)
            full.emplace(prepared(batch.size()));
        full->run(values);
        ran(*full, batch, first);
    }
}

void Database::insertRows(const QString& table, const QStringList& columns,
                          const QList<QVariantList>& rows)
{
    insertInBatches(
        columns, rows.size(), [&](qsizetype i) { return rows.at(i); }, SqlFor::AnyEngine,
        [&](const QString& values) {
            return QStringLiteral("insert into %1 (%2) values %3")
                .arg(table, columns.join(u", "), values);
        },
        [](Statement&, const QList<QVariantList>&, qsizetype) {});
}

void Database::insertRowsGivingKeys(const QString& table, const QStringList& columns,
                                    qsizetype count, const RowAt& rowAt,
                                    const std::function<void(qsizetype, const QVariant&)>& keyOf)
{
    const RowKey key = rowKey(table);
    const QString keyColumn =
        connection().driver()->escapeIdentifier(key.column, QSqlDriver::FieldName);
    if (!key.numberedByEngine ||
        !m_dialect->rowsGivingInsert(table, columns, QString(), keyColumn)) {
        Statement insert = prepareInsert(table, columns);
        for (qsizetype i = 0; i < count; ++i) {
            insert.run(rowAt(i));
            keyOf(i, insert.insertedRowKey());
        }
        return;
    }
    insertInBatches(
        columns, count, rowAt, SqlFor::ThisEngine,
        [&](const QString& values) {
            return *m_dialect->rowsGivingInsert(table, columns, values, keyColumn);
        },
        [&](Statement& insert, const QList<QVariantList>& sent, qsizetype first) {
            QList<InsertedRow> inserted;
            while (insert.next()) {
                InsertedRow row{insert.value(0), {}};
                for (qsizetype i = 0; i < columns.size(); ++i)
                    row.values << insert.value(int(i) + 1);
                inserted << row;
            }
            if (inserted.size() != sent.size())
                throw DatabaseError(
                    QStringLiteral("The database server %1 gave back %2 rows for the %3 Halvane "
                                   "added to the table %4, so their keys are not known. Please "
                                   "report this to Halvane's developers.")
                        .arg(m_location)
                        .arg(inserted.size())
                        .arg(sent.size())
                        .arg(table));
            const QList<QVariant> keys =
                keysInSentOrder(sent, std::move(inserted), insert.record());
            insert.finish();
            // As insertedRowKey gives a key.
            for (qsizetype i = 0; i < keys.size(); ++i)
                keyOf(first + i,
                      keys.at(i).isNull() ? QVariant() : QVariant(keys.at(i).toLongLong()));
        });
}

QVariant Database::insertedRowKey(Statement& insert)
{
    QVariant key;
    switch (insert.m_insertedKey) {
    case Statement::InsertedKey::None:
        return {};
    case Statement::InsertedKey::Given:
        if (insert.next())
            key = insert.value(0);
        insert.finish();
        break;
    case Statement::InsertedKey::Bound:
        key = insert.m_query.boundValue(insert.m_keyParameter);
        break;
    case Statement::InsertedKey::AskedOf:
        key = m_dialect->keyIsRowNumber() &&
                      insert.m_query.driver()->hasFeature(QSqlDriver::LastInsertId)
                  ? insert.m_query.lastInsertId()
                  : lastInsertedKey();
        break;
    }
    // Access answers 0 after an insert into a table without an AutoNumber.
    if (key.isNull() || key.toLongLong() == 0)
        return {};
    return key.toLongLong();
}

QVariant Database::lastInsertedKey()
{
    // Asked only after an insert into a table the engine numbers: after any
    // other, the query would answer the key of a row of another table.
    if (!m_insertedKeyQuery)
        m_insertedKeyQuery.emplace(prepare(m_dialect->insertedKeyQuery(), SqlFor::ThisEngine));
    m_insertedKeyQuery->run();
    QVariant key;
    if (m_insertedKeyQuery->next())
        key = m_insertedKeyQuery->value(0);
    m_insertedKeyQuery->finish();
    return key;
}

QString Database::rowKeyColumn(const QString& table)
{
    if (m_dialect->keyIsRowNumber()) {
        // A column declared INTEGER PRIMARY KEY, alone, is the rowid by its own name.
        Statement key =
            prepare(QStringLiteral("select name from pragma_table_info(?) where pk = 1 and "
                                   "upper(type) = 'INTEGER' and (select count(*) from "
                                   "pragma_table_info(?) where pk > 0) = 1"),
                    SqlFor::SqliteOnly)
                .run({table, table});
        return key.next() ? connection().driver()->escapeIdentifier(key.value(0).toString(),
                                                                    QSqlDriver::FieldName)
                          : QStringLiteral("rowid");
    }
    const QString column = rowKey(table).column;
    return column.isEmpty()
               ? QString()
               : connection().driver()->escapeIdentifier(column, QSqlDriver::FieldName);
}

Database::RowKey Database::rowKey(const QString& table)
{
    if (const auto known = m_rowKeys.constFind(table); known != m_rowKeys.cend())
        return *known;
    RowKey key;
    const std::optional<QSqlRecord> columns = columnsOf(table);
    for (int i = 0; columns && i < columns->count() && key.column.isEmpty(); ++i) {
        if (columns->field(i).isAutoValue())
            key = RowKey{columns->fieldName(i), true};
    }
    if (key.column.isEmpty() && columns) {
        const QSqlIndex primary = connection().primaryIndex(table);
        if (primary.count() == 1)
            key = RowKey{primary.fieldName(0), false};
    }
    m_rowKeys.insert(table, key);
    return key;
}

qint64 Database::count(const QString& sql, const QVariantList& values)
{
    Statement counted = prepare(sql).run(values);
    return counted.next() ? counted.value(0).toLongLong() : 0;
}

std::optional<QSqlRecord> Database::columnsOf(const QString& table)
{
    // tables() and record() answer "none" when the engine fails, which would
    // call a locked or damaged file's tables missing; a statement says why.
    const QString escaped = connection().driver()->escapeIdentifier(table, QSqlDriver::TableName);
    try {
        return prepare(QStringLiteral("select * from %1 where 1 = 0").arg(escaped)).run().record();
    } catch (const DatabaseError& error) {
        if (error.fault() != DatabaseFault::MissingTable)
            throw;
        return std::nullopt;
    }
}

void Database::requireColumns(const QString& table, const QStringList& columns)
{
    const QString shown = QDir::toNativeSeparators(m_location);
    const std::optional<QSqlRecord> record = columnsOf(table);
    if (!record)
        throw DatabaseError(
            QStringLiteral("The table %1 is missing from the database %2.").arg(table, shown),
            DatabaseFault::MissingTable);
    for (const QString& column : columns) {
        if (record->indexOf(column) < 0)
            throw DatabaseError(QStringLiteral("The column %1 is missing from the table %2 of the "
                                               "database %3.")
                                    .arg(column, table, shown),
                                DatabaseFault::MissingColumn);
    }
}

void Database::requireIntact()
{
    const std::optional<QString> integrityCheck = m_dialect->integrityCheck();
    if (!integrityCheck)
        return;
    Statement check = prepare(*integrityCheck, SqlFor::ThisEngine).run();
    QStringList problems;
    // Damage that stops the check itself ends the rows with an error.
    while (check.next()) {
        // A heading line names the schema ("*** in database main ***").
        QStringList lines = check.value(0).toString().split(QLatin1Char('\n'));
        lines.removeIf([](const QString& line) { return line.startsWith(QLatin1String("***")); });
        problems << lines;
    }
    if (problems == QStringList{QStringLiteral("ok")})
        return;
    throw DatabaseError(QStringLiteral("The database file %1 is damaged (integrity check: %2). "
                                       "Nothing was written to it; restore it from a backup, then "
                                       "try again.")
                            .arg(QDir::toNativeSeparators(m_location),
                                 problems.mid(0, 3).join(QStringLiteral("; "))),
                        DatabaseFault::Damaged);
}

void Database::begin()
{
    QSqlDatabase db = connection();
    if (!db.transaction())
        throw failure(db.lastError());
    // Qt's SQLite driver begins with SQLite's own BEGIN; ODBC's transaction
    // is the driver's, ended by the driver.
    m_sqliteTransaction = db.driver()->dbmsType() == QSqlDriver::SQLite;
}

void Database::beginImmediate()
{
    const std::optional<QString> lockingBegin = m_dialect->lockingBegin();
    if (lockingBegin) {
        execute(*lockingBegin, {}, SqlFor::ThisEngine);
        m_sqliteTransaction = true;
        return;
    }
    begin();
}

void Database::lockTables(QStringList tables)
{
    tables.sort(Qt::CaseInsensitive);
    for (const QString& table : tables) {
        const QString escaped =
            connection().driver()->escapeIdentifier(table, QSqlDriver::TableName);
        const std::optional<QString> lock = m_dialect->tableLock(escaped);
        if (!lock)
            continue;
        try {
            execute(*lock, {}, SqlFor::ThisEngine);
        } catch (const DatabaseError& error) {
            if (error.fault() != DatabaseFault::InUse)
                throw;
            throw heldTableFailure(table, escaped);
        }
    }
}

QString Database::holdersNamed(const std::optional<QString>& query, const QString& held)
{
    QStringList holders;
    // Asked at once, while whoever held it through the wait still holds it.
    try {
        if (query) {
            Statement holder = prepare(*query, SqlFor::ThisEngine).run({held});
            while (holder.next()) {
                const QString name = holder.value(0).toString();
                holders << QStringLiteral("%1 (login %2)")
                               .arg(name.isEmpty() ? QStringLiteral("a program that gives no name")
                                                   : name,
                                    holder.value(1).toString());
            }
        }
    } catch (const DatabaseError&) {
        // A login without the right to see other sessions: the wait is told without them.
    }
    return holders.isEmpty()
               ? QStringLiteral("another workstation or program, which the server does not name")
               : holders.join(QStringLiteral(" and "));
}

DatabaseError Database::heldTableFailure(const QString& table, const QString& escaped)
{
    return DatabaseError(
        QStringLiteral("Halvane waited its turn for the table %1 of the database server %2 for %3 "
                       "minutes, the longest it waits, and the table was held all that time by "
                       "%4. Nothing was written. Try again once that is done; if the table stays "
                       "held, ask whoever works there to finish or close what holds it.")
            .arg(table, m_location)
            .arg(serverLockWaitMinutes)
            .arg(holdersNamed(m_dialect->tableHolders(), escaped)),
        DatabaseFault::InUse);
}

bool Database::holdRows(const QString& table, QList<qint64> keys)
{
    const std::optional<QString> hold = m_dialect->rowsHold();
    if (!hold)
        return false;
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    QVariantList values;
    for (const qint64 key : std::as_const(keys))
        values << key;
    try {
        runOverList(*hold, {table}, values, SqlFor::ThisEngine, [](Statement&) {});
    } catch (const DatabaseError& error) {
        releaseRows();
        if (error.fault() != DatabaseFault::InUse)
            throw;
        throw DatabaseError(
            QStringLiteral("Halvane waited its turn for rows of the table %1 of the database "
                           "server %2 for %3 minutes, the longest it waits, and they were held "
                           "all that time by %4. Nothing was written. Try again once that is "
                           "done; if they stay held, ask whoever works there to finish or close "
                           "what holds them.")
                .arg(table, m_location)
                .arg(serverLockWaitMinutes)
                .arg(holdersNamed(m_dialect->rowsHolders(), table)),
            DatabaseFault::InUse);
    }
    return true;
}

void Database::releaseRows()
{
    if (m_dialect->rowsHold())
        execute(m_dialect->rowsRelease(), {}, SqlFor::ThisEngine);
}

void Database::lookUpByKeys()
{
    if (const std::optional<QString> keyed = m_dialect->keyedLookups())
        execute(*keyed, {}, SqlFor::ThisEngine);
}

void Database::runOverList(const QString& sql, const QVariantList& before,
                           const QVariantList& values, SqlFor text,
                           const std::function<void(Statement&)>& read)
{
    // Well within the 2,100 parameters SQL Server takes a statement.
    constexpr qsizetype perStatement = 500;
    for (qsizetype first = 0; first < values.size(); first += perStatement) {
        const QVariantList some = values.mid(first, perStatement);
        Statement statement =
            prepare(sql.arg(QStringList(some.size(), QStringLiteral("?")).join(u", ")), text)
                .run(before + some);
        read(statement);
    }
}

void Database::commit()
{
    try {
        // SQLite's own COMMIT keeps the engine's error code, which
        // QSqlDatabase::commit() drops.
        if (m_sqliteTransaction) {
            execute(QStringLiteral("COMMIT"), {}, SqlFor::SqliteOnly);
            m_sqliteTransaction = false;
        } else if (!connection().commit())
            throw failure(connection().lastError());
    } catch (const DatabaseError& refused) {
        // The engine may keep a refused transaction open; ending it keeps the
        // connection usable for the next command.
        rollback();
        if (refused.fault() != DatabaseFault::Other)
            throw;
        // The server's own failure names it already.
        if (engine() == Engine::Server)
            throw DatabaseError(refused.description() +
                                QStringLiteral(" The changes were not saved; try again."));
        throw DatabaseError(QStringLiteral("The database file %1 could not save the changes (%2). "
                                           "Try again; if it fails again, check the file with the "
                                           "database's own tools.")
                                .arg(QDir::toNativeSeparators(m_location), refused.description()));
    }
}

DatabaseError Database::failure(const QSqlError& error) const
{
    return engineFailure(error, engine(), m_location);
}

void Database::rollback()
{
    if (!m_sqliteTransaction) {
        connection().rollback();
        return;
    }
    m_sqliteTransaction = false;
    // Nothing is left to end when the engine has already rolled back.
    try {
        execute(QStringLiteral("ROLLBACK"), {}, SqlFor::SqliteOnly);
    } catch (const DatabaseError&) {
    }
}

ImmediateWriteTransaction::ImmediateWriteTransaction(Database& database) : m_database(database)
{
    m_database.beginImmediate();
}

ImmediateWriteTransaction::~ImmediateWriteTransaction()
{
    if (m_open)
        m_database.rollback();
}

void ImmediateWriteTransaction::commit()
{
    m_open = false; // a refused commit rolls back
    m_database.commit();
}

HeldRows::HeldRows(Database& database, const QString& table, const QList<qint64>& keys)
    : m_database(database), m_held(database.holdRows(table, keys))
{
}

HeldRows::~HeldRows()
{
    if (!m_held)
        return;
    try {
        m_database.releaseRows();
    } catch (const DatabaseError&) {
        // A connection lost lets go of them on the server: nothing is held.
    }
}

BatchCommittedOnUnwind::BatchCommittedOnUnwind(Database& database) : m_database(database)
{
    m_database.begin();
}

BatchCommittedOnUnwind::~BatchCommittedOnUnwind()
{
    // The failure that unwinds is the one reported; a refused commit has
    // rolled back and adds nothing to it.
    try {
        finish();
    } catch (...) {
    }
}

void BatchCommittedOnUnwind::finish()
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

#include "ServerDatabase.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace halvane::testing {

namespace {

// The connection string to the server's own database "kelvora", as the file
// the variable names holds it; empty, with why in error, when it cannot be read.
QString serverConnection(const char* connectionFileVariable, QString& error)
{
    const QString path = qEnvironmentVariable(connectionFileVariable);
    QFile file(path);
    QString connection;
    if (file.open(QIODevice::ReadOnly))
        connection = QString::fromUtf8(file.readAll()).trimmed();
    if (connection.isEmpty())
        error = QStringLiteral("No connection string in %1 (\"%2\"): start a server with "
                               "tests/server/kelvora-server start FOLDER and point %1 at "
                               "FOLDER/connection.")
                    .arg(QLatin1String(connectionFileVariable), path);
    return connection;
}

QString withAttribute(QString connection, const QString& key, const QString& value)
{
    const QRegularExpression attribute(
        QStringLiteral("(^|;)\\s*%1\\s*=[^;]*").arg(QRegularExpression::escape(key)),
        QRegularExpression::CaseInsensitiveOption);
    if (connection.contains(attribute))
        return connection.replace(attribute, QStringLiteral("\\1%1=%2").arg(key, value));
    if (!connection.isEmpty() && !connection.endsWith(QLatin1Char(';')))
        connection += QLatin1Char(';');
    return connection + QStringLiteral("%1=%2;").arg(key, value);
}

// Runs sql on a connection of its own to connection; the error, or empty.
QString run(const QString& connection, const QString& sql, QStringList* rows = nullptr)
{
    const QString name = QUuid::createUuid().toString();
    QString error;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), name);
        db.setDatabaseName(connection);
        if (!db.open()) {
            error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            if (!query.exec(sql))
                error = query.lastError().text();
            while (rows && query.next()) {
                QStringList columns;
                for (int column = 0; column < query.record().count(); ++column)
                    columns << query.value(column).toString();
                *rows << columns.join(QLatin1Char('|'));
            }
        }
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

} // namespace

ServerDatabase::ServerDatabase(const char* connectionFileVariable)
    // A database's name cannot be a bound value: this one holds only
    // lowercase letters, digits and '_', safe to write into the statement.
    : m_name(QStringLiteral("halvane_") + QUuid::createUuid().toString(QUuid::Id128).toLower())
{
    m_server = serverConnection(connectionFileVariable, m_error);
    if (m_server.isEmpty())
        return;
    m_error = run(m_server, QStringLiteral("create database %1").arg(m_name));
    if (m_error.isEmpty())
        m_connection = withAttribute(m_server, QStringLiteral("Database"), m_name);
}

ServerDatabase::~ServerDatabase()
{
    drop();
}

QString ServerDatabase::drop()
{
    if (m_connection.isEmpty())
        return {};
    const QString error =
        run(m_server, QStringLiteral("drop database if exists %1 with (force)").arg(m_name));
    if (error.isEmpty())
        m_connection.clear();
    return error;
}

QString ServerDatabase::with(const QString& key, const QString& value) const
{
    return withAttribute(m_connection, key, value);
}

QStringList ServerDatabase::rows(const QString& sql) const
{
    QStringList found;
    const QString error = run(m_connection, sql, &found);
    if (!error.isEmpty())
        found << QStringLiteral("error: ") + error;
    return found;
}

void ServerDatabase::dropConnections() const
{
    rows(QStringLiteral("select pg_terminate_backend(pid) from pg_stat_activity where datname "
                        "= current_database() and pid <> pg_backend_pid()"));
}

} // namespace halvane::testing

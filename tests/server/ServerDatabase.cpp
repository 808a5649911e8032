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

// The setup test (kelvora-server start) writes the connection string here.
QString serverConnection()
{
    QFile file(qEnvironmentVariable("HALVANE_TEST_SERVER_FILE"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

QString withAttribute(QString connection, const QString& key, const QString& value)
{
    const QRegularExpression attribute(QStringLiteral("(^|;)%1=[^;]*").arg(key),
                                       QRegularExpression::CaseInsensitiveOption);
    return connection.replace(attribute, QStringLiteral("\\1%1=%2").arg(key, value));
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

ServerDatabase::ServerDatabase()
    : m_name(QStringLiteral("halvane_") + QUuid::createUuid().toString(QUuid::Id128))
{
    const QString server = serverConnection();
    if (server.isEmpty()) {
        m_error = QStringLiteral("No connection string in HALVANE_TEST_SERVER_FILE: start a "
                                 "server with tests/server/kelvora-server start FOLDER and point "
                                 "it at FOLDER/connection.");
        return;
    }
    // A name of letters and digits only, safe to write into the statement.
    m_error = run(server, QStringLiteral("create database %1").arg(m_name));
    if (m_error.isEmpty())
        m_connection = withAttribute(server, QStringLiteral("Database"), m_name);
}

ServerDatabase::~ServerDatabase()
{
    if (m_connection.isEmpty())
        return;
    dropConnections();
    run(withAttribute(m_connection, QStringLiteral("Database"), QStringLiteral("kelvora")),
        QStringLiteral("drop database if exists %1").arg(m_name));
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

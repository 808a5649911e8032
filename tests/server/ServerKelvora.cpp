#include "ServerKelvora.h"

#include "core/Errors.h"
#include "data/Database.h"

#include <QFile>
#include <QRegularExpression>
#include <QUuid>

namespace halvane::testing {

namespace {

QString withDatabase(const QString& connection, const QString& database)
{
    static const QRegularExpression named(QStringLiteral("(^|;)\\s*Database\\s*=[^;]*"),
                                          QRegularExpression::CaseInsensitiveOption);
    QString result = connection;
    result.replace(named, QStringLiteral("\\1Database=") + database);
    return result;
}

// The statements on whole databases run on the server's own kelvora database.
void runOnServer(const QString& sql)
{
    Database server(QStringLiteral("odbc:") + testServerConnection());
    server.execute(sql);
}

} // namespace

QString testServerConnection()
{
    QFile file(qEnvironmentVariable("HALVANE_TEST_SERVER_FILE"));
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}

ServerKelvora::ServerKelvora()
    : m_name(QStringLiteral("kelvora_") + QUuid::createUuid().toString(QUuid::Id128).left(16))
{
    if (testServerConnection().isEmpty())
        throw Failure(QStringLiteral(
            "No connection string in HALVANE_TEST_SERVER_FILE: start a server with "
            "tests/server/kelvora-server start FOLDER and point HALVANE_TEST_SERVER_FILE at "
            "FOLDER/connection."));
    // A database's name is no value a statement can bind; this one is made here.
    runOnServer(QStringLiteral("create database %1").arg(m_name));
    m_dataPath = QStringLiteral("odbc:") + connection();
}

ServerKelvora::~ServerKelvora()
{
    try {
        runOnServer(QStringLiteral("drop database if exists %1 with (force)").arg(m_name));
    } catch (const Failure&) {
        // Left on the throwaway server, which goes with it.
    }
}

QString ServerKelvora::connection() const
{
    return withDatabase(testServerConnection(), m_name);
}

} // namespace halvane::testing

#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace halvane::testing {

// The environment variables naming the connection file a test server wrote
// (tests/server/kelvora-server start): the one the CTest fixture sets for the
// server tests, and the one that puts the database tests' Kelvora on a server.
inline constexpr char serverTestsConnectionFile[] = "HALVANE_TEST_SERVER_FILE";
inline constexpr char kelvoraServerConnectionFile[] = "HALVANE_TEST_KELVORA_SERVER";

// A database of its own on the tests' server, made through the server's
// database "kelvora" and dropped again at the end. It is empty: a test that
// wants Kelvora's tables makes them (workspace::createKelvoraOnServer).
class ServerDatabase {
public:
    // On the server whose connection file connectionFileVariable names.
    explicit ServerDatabase(const char* connectionFileVariable = serverTestsConnectionFile);
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    // Empty when the database could not be made; why, in error().
    const QString& connectionString() const { return m_connection; }
    QString dataPath() const { return QStringLiteral("odbc:") + m_connection; }
    const QString& error() const { return m_error; }
    // The connection string with one attribute's value replaced, e.g. ("Uid", "nobody").
    QString with(const QString& key, const QString& value) const;

    // The rows a select gives, each row's columns joined by '|'.
    QStringList rows(const QString& sql) const;
    // Ends every connection to this database but the tests' own, as the
    // server does when it is shut down under them.
    void dropConnections() const;
    // Drops the database, ending any connection still on it; why it could
    // not, or empty. Once dropped, it is not dropped again.
    QString drop();

private:
    QString m_name;
    QString m_server;
    QString m_connection;
    QString m_error;
};

} // namespace halvane::testing

#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

namespace halvane::testing {

// A database of its own on the tests' server (HALVANE_TEST_SERVER_FILE), made
// through the server's database "kelvora" and dropped again at the end.
class ServerDatabase {
public:
    ServerDatabase();
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    // Empty when the server could not be reached; why, in error().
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

private:
    QString m_name;
    QString m_connection;
    QString m_error;
};

} // namespace halvane::testing

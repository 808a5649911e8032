#pragma once

#include <QString>

namespace halvane::testing {

// The test server's connection string, as the fixture's kelvora-server start
// wrote it to HALVANE_TEST_SERVER_FILE; empty when there is none.
QString testServerConnection();

// A database of its own on the test server, made empty through the server's
// kelvora database, and dropped when done.
class ServerKelvora {
public:
    // Fails (Failure) when there is no test server.
    ServerKelvora();
    ~ServerKelvora();
    ServerKelvora(const ServerKelvora&) = delete;
    ServerKelvora& operator=(const ServerKelvora&) = delete;

    // "odbc:..." naming the database, as a workstation's Data Path.
    const QString& dataPath() const { return m_dataPath; }
    // The database's own connection string, for a connection of the test's own.
    QString connection() const;
    const QString& name() const { return m_name; }

private:
    QString m_name;
    QString m_dataPath;
};

} // namespace halvane::testing

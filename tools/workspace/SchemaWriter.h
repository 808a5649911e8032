#pragma once

#include "core/Session.h"

#include <QString>
#include <QStringList>

namespace halvane::workspace {

// Creates a new SQLite database file holding the staging tables and one
// settings row. Fails (Failure) when the file already exists.
void createStagingDatabase(const QString& path, const Settings& settings);

// Creates a new SQLite database file holding Kelvora's four tables, empty.
void createKelvoraDatabase(const QString& path);

// Creates Kelvora's four tables, empty, in the server database dataPath names
// ("odbc:..."), all or none; the database must exist, and one that holds
// any of them is refused.
void createKelvoraOnServer(const QString& dataPath);

// Gives the server database dataPath names Halvane's own tables, as the
// set-up command (halvane-run setup-server) makes them.
void setUpServerForHalvane(const QString& dataPath);

// The statements of a built-in schema, such as ":/schema/kelvora-server.sql".
QStringList schemaStatements(const QString& resource);

} // namespace halvane::workspace

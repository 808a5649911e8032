#pragma once

#include "core/Session.h"

#include <QString>

namespace halvane::workspace {

// Creates a new SQLite database file holding the staging tables and one
// settings row. Fails (Failure) when the file already exists.
void createStagingDatabase(const QString& path, const Settings& settings);

// Creates a new SQLite database file holding Kelvora's four tables, empty.
void createKelvoraDatabase(const QString& path);

} // namespace halvane::workspace

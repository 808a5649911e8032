#pragma once

#include <QString>

namespace halvane {

// A Data Path that names a database server instead of a folder: "odbc:"
// followed by an ODBC connection string ("odbc:Driver={...};Server=...") or
// the name of a data source alone ("odbc:Kelvora", read as "DSN=Kelvora").
// The password stays where the data source, the system's login or the
// driver's own password file keep it: a Data Path that holds one is refused,
// and none is ever shown.
bool namesServer(const QString& dataPath);

// The connection string a server Data Path opens.
QString serverConnectionString(const QString& dataPath);

// The Data Path as messages show it: any password's value replaced by "***".
QString shownServer(const QString& dataPath);

// Whether the connection string gives a password (PWD= or Password=).
bool holdsPassword(const QString& connectionString);

// A database's location (Database::location()) as messages show it: a
// file's path in the system's own separators, a server's Data Path as it is.
QString shownLocation(const QString& location);

} // namespace halvane

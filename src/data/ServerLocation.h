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

// Whether the connection string gives a password or another secret (PWD=,
// Password=, a key store's secret, a client key's password).
bool holdsPassword(const QString& connectionString);

// What the connection string gives that Halvane does not hand to the driver,
// because at each connection it would run SQL, load a library or read or
// write a file of the driver manager's: "gives ConnSettings, which ...".
// Empty when it gives nothing of the kind.
QString refusedOption(const QString& connectionString);

// The advice that follows a refused option: what to do instead.
QString refusedOptionAdvice();

// The database name to give Qt's ODBC driver so that the driver manager
// receives the connection string as it is. Qt puts "DSN=" before a name
// that holds neither "DRIVER=" nor "SERVER=", and "FILEDSN=" before one
// that holds ".dsn" (refused by refusedOption).
QString odbcDatabaseName(const QString& connectionString);

// A database's location (Database::location()) as messages show it: a
// file's path in the system's own separators, a server's Data Path as it is.
QString shownLocation(const QString& location);

} // namespace halvane

#pragma once

#include "core/Errors.h"
#include "data/Database.h"

class QSqlError;

namespace halvane {

// The failure for an error the engine reported on the file at location. A
// fault of the file itself (in use, read-only, damaged) names the file and
// says what to do; any other keeps the engine's text. SQLite's faults are
// told apart by its result code, through Qt's SQLite driver or ODBC; Access's
// by the SQLSTATE and error number its ODBC driver gives, in any language, and
// by the driver's English words where neither is known.
// A database server's faults are told apart by their SQLSTATEs and name the
// server as its Data Path is shown.
DatabaseError engineFailure(const QSqlError& error, Engine engine, const QString& location);

// The failure for a server that did not accept the connection.
DatabaseError serverConnectFailure(const QSqlError& error, const QString& server);

// The engine's own description of an error, without the names ODBC puts in
// front of it ("[Microsoft][ODBC Microsoft Access Driver]") or the result
// code the SQLite ODBC driver puts after it.
QString engineText(const QSqlError& error);

} // namespace halvane

#pragma once

#include "core/Errors.h"

#include <QSqlDriver>

class QSqlError;

namespace halvane {

// The failure for an error the engine reported on the file at filePath. A
// fault of the file itself (in use, read-only, damaged) names the file and
// says what to do; any other keeps the engine's text. Only SQLite's faults are
// told apart; other engines' errors keep their text as DatabaseFault::Other.
DatabaseError engineFailure(const QSqlError& error, QSqlDriver::DbmsType engine,
                            const QString& filePath);

// The engine's own description of an error.
QString engineText(const QSqlError& error);

} // namespace halvane

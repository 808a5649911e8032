#pragma once

#include <QString>

namespace halvane {

// Where tests reach into every Database opened while one is installed, as the
// databases a command opens are out of their reach; the programs install none.
class DatabaseSeam {
public:
    virtual ~DatabaseSeam() = default;
    // The ODBC driver (for example "SQLite3") that SQLite files are opened
    // through, so that the ODBC path an Access file takes runs where no Access
    // engine exists. Empty: directly.
    virtual QString sqliteOdbcDriver() const = 0;
    // Told of every statement prepared, with whether it is one only its
    // file's engine accepts.
    virtual void prepared(const QString& sql, bool engineSpecific) = 0;
};

// Makes seam the one every Database asks from now on; null: none. The caller
// keeps it alive while it is installed.
void installDatabaseSeam(DatabaseSeam* seam);
// The seam installed, or null.
DatabaseSeam* installedDatabaseSeam();

} // namespace halvane

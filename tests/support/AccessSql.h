#pragma once

#include <QString>
#include <QStringList>

namespace halvane::testing {

// What in sql an Access file would refuse through ODBC, one line per
// problem; empty when Access takes it. Checked: parameters are '?' only; no
// LIMIT or OFFSET, IF [NOT] EXISTS, '||' or other SQLite-only words; joins
// say their kind; a table or column added has a type Access knows, and the
// hidden key id is an AutoNumber (COUNTER).
QStringList accessSqlProblems(const QString& sql);

} // namespace halvane::testing

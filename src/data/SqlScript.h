#pragma once

#include <QString>
#include <QStringList>

namespace halvane {

// The statements of an SQL script such as those in resources/: separated by
// semicolons, with comments as whole lines beginning "--".
QStringList sqlScriptStatements(const QString& script);

} // namespace halvane

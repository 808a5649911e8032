#pragma once

#include <QString>
#include <QStringList>

namespace halvane::workspace {

// The names of the report definition files built into this program.
QStringList reportFileNames();

// Copies every built-in report definition file into dir, replacing files of
// the same name.
void copyReportFiles(const QString& dir);

} // namespace halvane::workspace

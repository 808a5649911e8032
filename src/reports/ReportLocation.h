#pragma once

#include <QString>

namespace halvane {

// The file a report definition named fileName is read from: the working
// directory's own file when there is one, else the copy installed with the
// program in installedFolder, else fileName itself (which then reads as missing
// from the working directory). Names with a folder are taken as given.
QString reportFilePath(const QString& fileName, const QString& installedFolder);

// The same with the folder the program's package installs the reports to.
QString reportFilePath(const QString& fileName);

} // namespace halvane

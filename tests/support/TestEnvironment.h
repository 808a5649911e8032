#pragma once

#include <QString>

namespace halvane::testing {

// Points the test program, and every program it starts, at folders of the
// build tree: ODBC's drivers and data sources (ODBCSYSINI, ODBCINI), and the
// user's configuration, data, cache, state and runtime folders (XDG_*) that
// Qt and the libraries beneath it write to, such as the file dialogs'
// history in QtProject.conf. Called first in the tests' main.
void keepTestFilesInBuildTree();

// That folder of the build tree.
QString testEnvironmentFolder();

} // namespace halvane::testing

#pragma once

#include <QStringList>
#include <QTextStream>

namespace halvane {

// The whole of halvane-run on the arguments after the program name: the log
// goes to out, usage errors to err. Returns the exit status: 0 when no error
// was shown, 1 when one was or the run could not start, 2 for a usage error.
// Changes the current folder only while it runs.
int runProgram(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace halvane

#pragma once

#include "run/StepRunner.h"

#include <QStringList>
#include <QTextStream>

namespace halvane {

// The whole of halvane-run on the arguments after the program name: the log
// goes to out (with --quiet, whole at the end, and only when the status is not
// 0), usage errors to err. Returns the exit status: 0 when nothing
// needs attention, 3 when the run finished but left something for a person, 1
// when an error was shown or the run could not start, 2 for a usage error.
// Changes the current folder only while it runs.
int runProgram(const QStringList& arguments, QTextStream& out, QTextStream& err,
               const RunSeams& seams = {});

} // namespace halvane

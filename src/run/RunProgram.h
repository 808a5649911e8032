#pragma once

#include "core/RequestProcessor.h"

#include <QStringList>
#include <QTextStream>
#include <functional>

namespace halvane {

// What a program that runs halvane-run's steps itself puts in place of
// QuickBooks on this machine, and how it follows the steps.
struct RunSeams {
    RequestProcessorFactory processors; // empty: the programs' default processor
    std::function<void(qsizetype step, qsizetype count)> stepBegins; // empty: none followed
};

// The whole of halvane-run on the arguments after the program name: the log
// goes to out (with --quiet, whole at the end, and only when the status is not
// 0), usage errors to err. Returns the exit status: 0 when nothing
// needs attention, 3 when the run finished but left something for a person, 1
// when an error was shown or the run could not start, 2 for a usage error.
// Changes the current folder only while it runs.
int runProgram(const QStringList& arguments, QTextStream& out, QTextStream& err,
               const RunSeams& seams = {});

} // namespace halvane

#pragma once

#include "core/RequestProcessor.h"

#include <QString>
#include <functional>

namespace halvane {

struct CommandContext;
struct RunOptions;
class LogOperator;
class RunLog;

// What a program that runs halvane-run's steps itself puts in place of
// QuickBooks on this machine, how it follows the steps and how the activity
// log names it.
struct RunSeams {
    RequestProcessorFactory processors; // empty: the programs' default processor
    // Called before each step, and before each slice of a sliced import: part
    // of count. Empty: none followed.
    std::function<void(qsizetype part, qsizetype count)> stepBegins;
    // The import step's range in slices of this many days, each its own Import
    // Data, so that no one answer of QuickBooks grows too large; 0: at once.
    int sliceDays = 0;
    QString program = QStringLiteral("halvane-run"); // the activity log's "PROGRAM on HOST"
};

enum class RunEnding { WithoutError, NeedsAttention, Stopped };

// Runs the steps of options in order, each as the window runs a command
// (commands/CommandRunner.h). After each step its counts are logged, and what
// it left for a person. Stops after the first step that showed an error.
RunEnding runSteps(const RunOptions& options, CommandContext& ctx, LogOperator& op, RunLog& log,
                   const RunSeams& seams = {});

} // namespace halvane

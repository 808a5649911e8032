#pragma once

#include <QtGlobal>
#include <functional>

namespace halvane {

struct CommandContext;
struct RunOptions;
class LogOperator;
class RunLog;

enum class RunEnding { WithoutError, NeedsAttention, Stopped };

// Runs the steps of options in order, each as the window runs a command
// (commands/CommandRunner.h). After each step its counts are logged, and what
// it left for a person. Stops after the first step that showed an error.
// stepBegins, when given, hears of each step (from 0) as it begins.
RunEnding runSteps(const RunOptions& options, CommandContext& ctx, LogOperator& op, RunLog& log,
                   const std::function<void(qsizetype step, qsizetype count)>& stepBegins = {});

} // namespace halvane

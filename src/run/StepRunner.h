#pragma once

namespace halvane {

struct CommandContext;
struct RunOptions;
class LogOperator;
class RunLog;

// Runs the steps of options in order, each as the window runs a command: a
// failure that no inner handler took is shown titled "Error". Stops after the
// first step that showed an error; true when none did.
bool runSteps(const RunOptions& options, CommandContext& ctx, LogOperator& op, RunLog& log);

} // namespace halvane

#pragma once

#include "core/CommandOutcome.h"

#include <QString>

namespace halvane {

struct Command;
struct CommandContext;
class CommandHost;

// Runs command as every program runs one. It is refused, as the window does
// not offer it, when the settings or the site turn it off; a failure that no
// inner handler took is shown titled "Error" with the exclamation icon; the
// errors and warnings shown are added to its outcome; a command that writes
// and has a name is recorded in the activity log as run from place ("window
// on HOST"), a log that cannot be written told and needing attention.
// ctx gives the session, the operator, the staging file and QuickBooks; what
// the command leaves is returned, not left in ctx.
CommandOutcome runCommand(const Command& command, CommandContext& ctx, CommandHost& host,
                          const QString& place);

} // namespace halvane

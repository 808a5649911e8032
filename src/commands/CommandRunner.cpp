/*
 * Runs a command under a watched operator, turns a Failure into a message, then completes the
 * outcome and logs it.
 */
#include "commands/CommandRunner.h"

#include "commands/Command.h"
#include "commands/CommandHost.h"
#include "core/CommandContext.h"
#include "core/Errors.h"
#include "core/WatchedOperator.h"
#include "data/ActivityLog.h"
#include "data/StagingStore.h"

#include <optional>

namespace halvane {

namespace {

void refuseWhenOff(const Command& command, const Session& session)
{
    if (!command.whyOff)
        return;
    if (const std::optional<QString> why = command.whyOff(commandConditions(session)))
        throw Failure(*why);
}

} // namespace

CommandOutcome runCommand(const Command& command, CommandContext& ctx, CommandHost& host,
                          const QString& place)
{
    WatchedOperator watched(ctx.op);
    CommandContext watchedCtx{ctx.session, watched, ctx.staging, ctx.newRequestProcessor};
    try {
        // Inside the try, so a refusal is shown, and logged for a command that writes, just as a
        // failure of the command itself.
        refuseWhenOff(command, ctx.session);
        command.run(command, watchedCtx, host);
    } catch (const Failure& failure) {
        watched.inform(failure.description(), QStringLiteral("Error"), MessageIcon::Exclamation);
    }
    ctx.op.progress(0, 0); // the bar belongs to the command that ran
    CommandOutcome& outcome = watchedCtx.outcome;
    // Must come before recordCommand(), so that the log gets the errors and warnings too.
    watched.addTo(outcome);
    const QString name = host.loggedName(command);
    if (command.use == WorkspaceUse::Writes && !name.isEmpty()) {
        if (const auto unrecorded = recordCommand(ctx.staging.database(), place, name, outcome)) {
            // Told through ctx.op, which is no longer watched, so the outcome is marked by hand
            // below.
            ctx.op.inform(*unrecorded, QStringLiteral("Activity Log"), MessageIcon::Exclamation);
            outcome.needsAttention(QStringLiteral("the activity log was not written"));
        }
    }
    return outcome;
}

} // namespace halvane

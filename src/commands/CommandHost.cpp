/*
 * Supplies the answers of a program without windows: the three window commands and
 * foundInKelvora() throw a Failure that tells the operator where to go, and loggedName() uses the
 * command's caption. A program that can do more overrides them.
 */
#include "commands/CommandHost.h"

#include "commands/Command.h"
#include "core/Errors.h"

namespace halvane {

namespace {

[[noreturn]] void offeredByTheWindowOnly(const QString& command)
{
    throw Failure(QStringLiteral("%1 is a window of its own, which this program does not show; "
                                 "choose it in the Halvane window.")
                      .arg(command));
}

} // namespace

void CommandHost::editSettings(CommandContext&)
{
    offeredByTheWindowOnly(QStringLiteral("Settings"));
}

void CommandHost::reviewCustomers(CommandContext&)
{
    offeredByTheWindowOnly(QStringLiteral("View Customers"));
}

void CommandHost::matchUnmatched(CommandContext&)
{
    offeredByTheWindowOnly(QStringLiteral("Match Unmatched"));
}

// Throws while settleExportCommand() is still gathering its arguments, so settleExportByHand() is
// not entered and nothing is settled.
FoundInKelvora CommandHost::foundInKelvora() const
{
    throw Failure(QStringLiteral("An export is settled by what was found in Kelvora with "
                                 "halvane-run settle-export went or settle-export not-sent; "
                                 "this program is not told what was found."));
}

QString CommandHost::loggedName(const Command& command) const
{
    return activityName(command.name);
}

} // namespace halvane

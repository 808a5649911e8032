#pragma once

#include "core/CommandOutcome.h"
#include "core/RequestProcessor.h"

namespace halvane {

struct Session;
class Operator;
class StagingStore;

// What every command works with: the program's state, the person, the staging
// database and the way to reach QuickBooks; the command leaves its counts and
// what needs attention in outcome.
struct CommandContext {
    Session& session;
    Operator& op;
    StagingStore& staging;
    RequestProcessorFactory newRequestProcessor;
    CommandOutcome outcome{};
};

} // namespace halvane

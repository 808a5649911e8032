#pragma once

#include "core/RequestProcessor.h"

namespace halvane {

struct Session;
class Operator;
class StagingStore;

// What every command works with: the program's state, the person, the staging
// database and the way to reach QuickBooks.
struct CommandContext {
    Session& session;
    Operator& op;
    StagingStore& staging;
    RequestProcessorFactory newRequestProcessor;
};

} // namespace halvane

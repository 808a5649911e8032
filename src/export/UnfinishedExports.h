#pragma once

namespace halvane {

class Operator;
class StagingStore;

// Settles the journal's exports and undos whose outcome in Kelvora is not
// recorded (a crash or failure between the journal's writes and Kelvora's
// commit) by looking at Kelvora's file, and tells the operator what it found.
// An entry whose Kelvora file cannot be read stays for the next look; false
// then, and the caller writes nothing to Kelvora until it is settled.
bool settleUnfinishedExports(StagingStore& staging, Operator& op);

} // namespace halvane

#pragma once

#include <functional>

namespace halvane {

// How many times a transaction on Kelvora is tried before a conflict fails it.
inline constexpr int conflictAttempts = 4;

// Runs attempt, one whole transaction on Kelvora from its begin to its commit,
// again when the database server stops it for a conflict or deadlock with
// another workstation (which rolls all of it back), after a short pause of a
// length drawn at random so that two workstations do not meet again. After
// conflictAttempts conflicts it fails whole, saying so. Any other failure
// goes through at once.
void retryOnConflict(const std::function<void()>& attempt);

} // namespace halvane

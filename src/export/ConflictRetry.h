#pragma once

#include "core/Errors.h"

#include <functional>

namespace halvane {

// How many times a transaction on Kelvora is tried before a conflict fails it.
inline constexpr int conflictAttempts = 4;

// A conflict that trying the transaction again would not settle: the
// refused commit left the export journal holding its entry, which the next
// check against Kelvora settles first. retryOnConflict lets it through.
class UnretryableConflict : public DatabaseError {
public:
    explicit UnretryableConflict(QString description)
        : DatabaseError(std::move(description), DatabaseFault::Conflict)
    {
    }
};

// Runs attempt, one whole transaction on Kelvora from its begin to its commit,
// again when the database server stops it for a conflict or deadlock with
// another workstation (which rolls all of it back), after a short pause of a
// length drawn at random so that two workstations do not meet again. After
// conflictAttempts conflicts it fails whole, saying so. Any other failure
// goes through at once, an UnretryableConflict
// among them.
void retryOnConflict(const std::function<void()>& attempt);

} // namespace halvane

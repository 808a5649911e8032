/*
 * Keeps one program-wide seam pointer, which each install overwrites.
 */
#include "data/DatabaseSeam.h"

#include <atomic>

namespace halvane {

namespace {

// Atomic covers the pointer only, not calls on the seam.
std::atomic<DatabaseSeam*> installed{nullptr};

} // namespace

void installDatabaseSeam(DatabaseSeam* seam)
{
    installed = seam;
}

DatabaseSeam* installedDatabaseSeam()
{
    return installed;
}

} // namespace halvane

#include "connector/Sodium.h"

#include "core/Errors.h"

#include <sodium.h>

namespace halvane {

void initializeSodium()
{
    // Safe to call again and from any thread: it returns 1 once set up.
    if (sodium_init() < 0)
        throw Failure(QStringLiteral("The cryptography library could not start: the system gives "
                                     "it no random numbers."));
}

} // namespace halvane

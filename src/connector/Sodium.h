#pragma once

namespace halvane {

// libsodium must be set up once before any of its functions; throws Failure
// when it cannot be (no source of randomness).
void initializeSodium();

} // namespace halvane

/*
 * Checks when retryOnConflict runs its work again, by counting the calls. A conflict is tried
 * again until an attempt succeeds or conflictAttempts is reached; an UnretryableConflict or
 * another fault reaches the caller after the first attempt.
 */
#include "core/Errors.h"
#include "export/ConflictRetry.h"

#include <exception>
#include <functional>
#include <gtest/gtest.h>

using namespace halvane;

namespace {

struct RetryCase {
    const char* name;
    std::function<void()> refusal; // what every attempt throws until the last
    // Attempts up to this number throw and a later one would succeed. With 1 refusal, a second
    // attempt settles the matter, so a wrong retry shows up as a missing exception.
    int refusals;                  // how many attempts throw it
    int attempts;                  // how many attempts retryOnConflict makes
    bool failsThrough;             // whether the refusal reaches the caller
};

class ConflictRetryTest : public ::testing::TestWithParam<RetryCase> {};

TEST_P(ConflictRetryTest, TriesAgainOnlyWhatAnotherAttemptCanSettle)
{
    const RetryCase& c = GetParam();
    int attempts = 0;
    const auto run = [&] {
        retryOnConflict([&] {
            if (++attempts <= c.refusals)
                c.refusal();
        });
    };
    // The UnretryableConflict case is expected here as well, so that type must stay catchable as
    // DatabaseError.
    if (c.failsThrough)
        EXPECT_THROW(run(), DatabaseError);
    else
        EXPECT_NO_THROW(run());
    EXPECT_EQ(attempts, c.attempts);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, ConflictRetryTest,
    ::testing::Values(
        RetryCase{"ConflictSettledBySecondAttempt",
                  [] { throw DatabaseError(QStringLiteral("stopped"), DatabaseFault::Conflict); },
                  1, 2, false},
        RetryCase{"ConflictEveryTime",
                  [] { throw DatabaseError(QStringLiteral("stopped"), DatabaseFault::Conflict); },
                  conflictAttempts, conflictAttempts, true},
        RetryCase{"ConflictTheJournalHolds",
                  [] { throw UnretryableConflict(QStringLiteral("stopped")); }, 1, 1, true},
        RetryCase{"OtherFault",
                  [] { throw DatabaseError(QStringLiteral("in use"), DatabaseFault::InUse); }, 1, 1,
                  true}),
    [](const ::testing::TestParamInfo<RetryCase>& info) { return info.param.name; });

} // namespace

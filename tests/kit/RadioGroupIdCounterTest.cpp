/*
 * Checks consecutive ids from a fixed first value, for a counter of its own and for the
 * process-wide function.
 */
#include "kit/RadioGroupIdCounter.h"

#include <gtest/gtest.h>

TEST (RadioGroupIdCounter, StartsAt39680AndCountsUp)
{
    vx::RadioGroupIdCounter counter;
    EXPECT_EQ (counter.next(), 39680);
    EXPECT_EQ (counter.next(), 39681);
    EXPECT_EQ (counter.next(), 39682);
}

TEST (RadioGroupIdCounter, ProcessWideIdsAreConsecutiveAndNeverBelowTheFirst)
{
    // Other tests may have drawn ids already, so only a lower bound and the step of one are
    // checked.
    const auto first = vx::nextRadioGroupId();
    EXPECT_GE (first, vx::RadioGroupIdCounter::firstId);
    EXPECT_EQ (vx::nextRadioGroupId(), first + 1);
}

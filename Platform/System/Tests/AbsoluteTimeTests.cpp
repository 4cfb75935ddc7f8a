/*
 * Checks the tick clock against direct readings of the monotonic clock taken just outside it, so
 * the measured time is bounded on both sides.
 */
#include <gtest/gtest.h>

#include <time.h>

#include "Platform/System/AbsoluteTime.h"

namespace
{
TEST(AbsoluteTime, TickDifferencesConvertToTheElapsedNanoseconds)
{
    // Measured against the clock the test reads itself, around a pause of 20 ms.
    timespec before, after;
    clock_gettime(CLOCK_MONOTONIC, &before);
    const uint64_t first = GetAbsoluteTimeTicks();
    const timespec pause = {0, 20 * 1000 * 1000};
    nanosleep(&pause, nullptr);
    const uint64_t second = GetAbsoluteTimeTicks();
    clock_gettime(CLOCK_MONOTONIC, &after);
    // The unsigned sum comes out right even when the nanoseconds wrap: from 1 s 990000000 ns to 2
    // s 10000000 ns gives 1000000000 + 10000000 - 990000000 = 20000000.
    const uint64_t outer = (uint64_t)(after.tv_sec - before.tv_sec) * 1000000000u + (uint64_t)after.tv_nsec -
                           (uint64_t)before.tv_nsec;
    const uint64_t elapsed = TicksToNanoseconds(second - first);
    EXPECT_GE(elapsed, 20u * 1000 * 1000);
    EXPECT_LE(elapsed, outer);
    EXPECT_EQ(TicksToNanoseconds(0), 0u);
}
} // namespace

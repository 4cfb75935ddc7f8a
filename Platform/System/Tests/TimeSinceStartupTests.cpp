/*
 * Tests the startup clock with real pauses, then with a hand-set source that must be removed again
 * because it is shared by the whole process.
 */
#include <gtest/gtest.h>

#include <time.h>

#include "Platform/System/TimeSinceStartup.h"

namespace
{
double g_Fake = 0.0;
double Fake()
{
    return g_Fake;
}

TEST(TimeSinceStartup, CountsFromTheFirstReadingAndNeverGoesBack)
{
    const double first = GetTimeSinceStartup();
    EXPECT_GE(first, 0.0);
    EXPECT_LT(first, 0.5) << "the first reading is the start";
    const timespec pause = {0, 20 * 1000 * 1000};
    nanosleep(&pause, nullptr);
    const double later = GetTimeSinceStartup();
    // The bound sits 1 ms under the 20 ms pause to leave slack.
    EXPECT_GE(later - first, 0.019);
    EXPECT_LT(later - first, 5.0);
    double previous = later;
    for (int i = 0; i < 1000; ++i)
    {
        const double now = GetTimeSinceStartup();
        ASSERT_GE(now, previous);
        previous = now;
    }
}

TEST(TimeSinceStartup, FakeSourceReplacesTheClock)
{
    g_Fake = 42.25;
    SetTimeSinceStartupSource(&Fake);
    EXPECT_EQ(GetTimeSinceStartup(), 42.25);
    // Time may run backwards here: a source's value is passed on unchanged.
    g_Fake = 1.0;
    EXPECT_EQ(GetTimeSinceStartup(), 1.0);
    SetTimeSinceStartupSource(nullptr);
    EXPECT_LT(GetTimeSinceStartup(), 100.0);
}
} // namespace

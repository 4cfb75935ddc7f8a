/*
 * Tests the time manager against a clock that the tests set by hand. A test moves g_Now through
 * Frame, which updates the manager once and then runs the fixed steps that have become due,
 * checking on the way that the visible time switches between the fixed and the dynamic clock. Most
 * comparisons are exact, so the expected values repeat the same mix of float and double
 * arithmetic. The first frames after a reset, a level load or a pause follow special rules, and
 * the order of Frame calls matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Platform/System/TimeSinceStartup.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Managers/Tests/ManagerTestSupport.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"

namespace
{
using namespace ManagerTesting;

// Seconds, as the manager will see them. Time stands still between two calls unless a test changes
// this.
double g_Now = 0.0;
double FakeClock()
{
    return g_Now;
}

// 0.02 as the single-precision constant the clock steps by, widened exactly.
const double kStep = (double)0.02f;

// The three settings as a file holds them.
struct TimeSettingsFields
{
    float fixed, maximum, scale;
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(fixed, "a");
        transfer.Transfer(maximum, "b");
        transfer.Transfer(scale, "c");
    }
};

// Starts each test at clock value 100 with a new manager, so game time and wall clock differ from
// the beginning.
class TimeManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureClassesInitialized();
        DestroyAllManagers();
        g_Now = 100.0;
        // The clock has to be in place before the manager is created, because real time is counted
        // from then: at 103.5 it is 3.5.
        SetTimeSinceStartupSource(&FakeClock);
        time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::ClassID));
        ASSERT_NE(time, nullptr);
        SetGlobalManager(kTimeManagerSlot, time);
    }
    void TearDown() override
    {
        // The manager is destroyed while the fake clock is still installed.
        DestroyAllManagers();
        SetTimeSinceStartupSource(nullptr);
    }

    // One frame at clock value now: the clock step, then the fixed passes it allows.
    int Frame(double now)
    {
        g_Now = now;
        time->Update();
        int passes = 0;
        // StepFixedTime advances the fixed clock and returns true while a step is due. The call
        // that returns false switches back to the dynamic clock, which is why the loop must run to
        // its end before the checks below it.
        while (time->StepFixedTime())
        {
            EXPECT_TRUE(time->IsUsingFixedTimeStep());
            EXPECT_EQ(time->GetCurTime(), time->GetFixedTime()) << "fixed passes see the fixed clock";
            EXPECT_EQ(time->GetDeltaTime(), 0.02f);
            ++passes;
        }
        EXPECT_FALSE(time->IsUsingFixedTimeStep());
        EXPECT_EQ(time->GetCurTime(), time->GetDynamicRecord().curTime);
        return passes;
    }

    TimeManager* time = nullptr;
};

TEST_F(TimeManagerTest, Defaults)
{
    EXPECT_EQ(GetTimeManager(), time);
    EXPECT_EQ(time->GetFixedDeltaTime(), 0.02f);
    EXPECT_EQ(time->GetTimeScale(), 1.0f);
    EXPECT_EQ(time->GetMaximumTimestep(), 0.33333334f);
    EXPECT_EQ(time->GetCurTime(), 0.0);
    EXPECT_EQ(time->GetDeltaTime(), 0.02f);
    // 1 / 0.02, although no frame has run yet.
    EXPECT_EQ(time->GetInvDeltaTime(), 50.0f);
    EXPECT_EQ(time->GetFrameCount(), 0);
    g_Now = 103.5;
    EXPECT_DOUBLE_EQ(time->GetRealtime(), 3.5);
    // An input of 0.00001 or NaN gives 1 instead of a huge or undefined inverse.
    EXPECT_EQ(SafeReciprocal(0.00001f), 1.0f);
    EXPECT_EQ(SafeReciprocal(0.5f), 2.0f);
    EXPECT_EQ(SafeReciprocal(std::numeric_limits<float>::quiet_NaN()), 1.0f);
}

// Follows four frames, from the still first one, through the one that ties game time to the wall
// clock, to normal running.
TEST_F(TimeManagerTest, FirstFramesAfterReset)
{
    // Frame 1: time stays at 0; one fixed pass at fixed time 0.
    EXPECT_EQ(Frame(100.7), 1);
    EXPECT_EQ(time->GetCurTime(), 0.0);
    EXPECT_EQ(time->GetFixedTime(), 0.0);
    EXPECT_EQ(time->GetFrameCount(), 1);
    EXPECT_EQ(time->GetRenderFrameCount(), 1);

    // Frame 2: exactly 0.02 whatever the wall clock did; the smoothed delta is the delta.
    EXPECT_EQ(Frame(105.0), 1);
    EXPECT_EQ(time->GetCurTime(), kStep);
    EXPECT_EQ(time->GetDeltaTime(), 0.02f);
    EXPECT_EQ(time->GetSmoothDeltaTime(), 0.02f);
    EXPECT_EQ(time->GetInvDeltaTime(), 1.0f / 0.02f);
    EXPECT_EQ(time->GetFixedTime(), kStep);

    // Frame 3 follows the wall clock from the resync on: 1/60 s later.
    const double now = 105.0 + 1.0 / 60.0;
    // The clock value at which game time would be 0. Later times are the clock minus this.
    const double zero = 105.0 - kStep;
    // Game time is about 0.0367 and the next fixed step is due at 0.04, so there is no pass.
    EXPECT_EQ(Frame(now), 0);
    EXPECT_EQ(time->GetCurTime(), now - zero);
    const float delta = (float)((now - zero) - kStep);
    EXPECT_EQ(time->GetDeltaTime(), delta);
    EXPECT_EQ(time->GetSmoothDeltaTime(), delta) << "smoothing restarted after the resync frame";
    EXPECT_EQ(time->GetInvDeltaTime(), 1.0f / delta);
    EXPECT_DOUBLE_EQ(time->GetRealtimeThisFrame(), now - 100.0);
    // Covers the whole 5.0167 seconds since the reset, because the earlier frames did not take a
    // sample.
    EXPECT_DOUBLE_EQ(time->GetUnscaledRealDelta(), now - 100.0) << "first sample since the reset";

    // Frame 4, another 1/60 s: smoothing weight 0.2 * 0.8 + 0.2 = 0.36, k = 0.2 / 0.36.
    const double later = now + 1.0 / 60.0;
    Frame(later);
    // Subtracts the two game times as doubles and narrows only the result. Narrowing first would
    // round differently and break the exact comparison.
    const float delta4 = (float)((later - zero) - (now - zero));
    const float weight = 0.2f * 0.8f + 0.2f;
    const float k = 0.2f / weight;
    // The new delta gets about 0.56 of the weight and the previous smoothed value the rest.
    EXPECT_EQ(time->GetSmoothDeltaTime(), delta4 * k + (1.0f - k) * delta);
    EXPECT_DOUBLE_EQ(time->GetUnscaledRealDelta(), later - now);
    EXPECT_EQ(time->GetCurTime(), later - zero) << "unscaled time is the wall clock since the resync, exactly";
}

// A two-second gap may move game time by no more than the maximum step of a third of a second.
TEST_F(TimeManagerTest, HitchIsClampedToTheMaximumStep)
{
    Frame(100.0);
    Frame(100.0);  // time 0.02, fixed clock caught up at 0.02
    ASSERT_EQ(time->GetFixedTime(), kStep);

    // Game time goes from 0.02 to about 0.3533. The fixed clock follows in steps up to 17 * 0.02 =
    // 0.34, as 0.36 would be too far.
    const int passes = Frame(102.0);
    const double expected = kStep + (double)0.33333334f;
    EXPECT_EQ(time->GetCurTime(), expected);
    EXPECT_EQ(time->GetDeltaTime(), (float)(expected - kStep));
    // Passes while (n + 2) * 0.02 <= 0.02 + 1/3: n = 0 .. 15.
    EXPECT_EQ(passes, 16);
    // Exact, since a widened float times a small integer still fits a double.
    EXPECT_EQ(time->GetFixedTime(), 17 * kStep);
    // The rule after each frame: the fixed clock is not ahead of game time and lags by less than
    // one step.
    EXPECT_LE(time->GetFixedTime(), time->GetCurTime());
    EXPECT_GT(time->GetFixedTime() + kStep, time->GetCurTime());

    // The clock carries on from the clamped time: the next 1/50 s frame is one fixed step.
    const double zero = 102.0 - expected;
    // Game time reaches about 0.3733, which passes the step at 0.36 but not the one at 0.38.
    EXPECT_EQ(Frame(102.02), 1);
    EXPECT_EQ(time->GetCurTime(), 102.02 - zero);
    EXPECT_EQ(time->GetFixedTime(), 18 * kStep);
}

// The scale applies to each kind of step: the fixed first one, the tiny one for a stalled clock,
// and the measured one.
TEST_F(TimeManagerTest, ScaledAndStalledFrames)
{
    time->SetTimeScale(0.5f);
    Frame(100.0);
    Frame(100.0);
    EXPECT_EQ(time->GetCurTime(), (double)(0.5f * 0.02f)) << "the resync step is scaled too";

    // A frame with no clock movement still advances by 0.00001 x scale.
    const double before = time->GetCurTime();
    Frame(100.0);
    // 0.00001 * 0.5 is 0.000005, so time still moves forward, but the delta is too small to
    // invert.
    EXPECT_EQ(time->GetCurTime(), before + (double)(0.00001f * 0.5f));
    EXPECT_EQ(time->GetInvDeltaTime(), 1.0f) << "a delta below 0.00001 gives an inverse of 1";

    // A scaled frame: the single-precision product of the step and the scale.
    const double zero = 100.0 - time->GetCurTime();
    const double start = time->GetCurTime();
    Frame(100.1);
    // Written in the order of the manager's own arithmetic, clock to game time and then the
    // difference, so that the rounding agrees. The step of 0.1 adds about 0.05.
    const double step = (100.1 - zero) - start;
    EXPECT_EQ(time->GetCurTime(), start + (double)((float)step * 0.5f));

    // Time scale 0: time stops, no fixed passes, delta 0 and inverse 1.
    time->SetTimeScale(0.0f);
    const double frozen = time->GetCurTime();
    const double fixedBefore = time->GetFixedTime();
    // The clock moves by 0.2 in each of these frames, but the product with a scale of 0 leaves
    // nothing to add.
    EXPECT_EQ(Frame(100.3), 0);
    EXPECT_EQ(Frame(100.5), 0);
    EXPECT_EQ(time->GetCurTime(), frozen);
    EXPECT_EQ(time->GetDeltaTime(), 0.0f);
    EXPECT_EQ(time->GetInvDeltaTime(), 1.0f);
    EXPECT_EQ(time->GetFixedTime(), fixedBefore);
}

// A load costs one frame without progress and then one of exactly 0.02; a pause goes straight to
// the 0.02 frame.
TEST_F(TimeManagerTest, LevelLoadAndPause)
{
    Frame(100.0);
    Frame(100.0);
    Frame(100.5);
    const double loadedAt = time->GetCurTime();
    time->OnLevelLoaded();
    // Added to the current time, the offset gives the time since the load, which is 0 at this
    // point and 0.02 two frames later.
    EXPECT_EQ(time->GetLevelLoadOffset(), -loadedAt);
    Frame(107.0);
    EXPECT_EQ(time->GetCurTime(), loadedAt) << "the first frame after a load stands still";
    Frame(109.0);
    EXPECT_EQ(time->GetCurTime(), loadedAt + kStep);
    EXPECT_EQ(time->GetCurTime() + time->GetLevelLoadOffset(), kStep);
    Frame(109.25);
    EXPECT_EQ(time->GetSmoothDeltaTime(), time->GetDeltaTime()) << "smoothing restarts after the load";

    time->OnPauseChanged();
    const double paused = time->GetCurTime();
    // The clock has jumped by 40.75 seconds. Without the resync the step would have been the
    // maximum of a third of a second.
    Frame(150.0);
    EXPECT_EQ(time->GetCurTime(), paused + kStep) << "the pause gap does not count";
}

// The fixed step is held to 0.0001..10, and then the maximum is raised to at least the fixed step.
TEST_F(TimeManagerTest, SettingsAreClampedAfterLoad)
{
    const struct
    {
        // Value in the file. 20 is cut to 10, and the maximum becomes 10, not 20, so the fixed
        // step is limited first. NaN ends at the lower bound.
        float fixed;
        float maximum;
        float expectedFixed;
        float expectedMaximum;
    } rows[] = {
        {0.0f, 0.33333334f, 0.0001f, 0.33333334f},
        {20.0f, 0.33333334f, 10.0f, 10.0f},
        {0.5f, 0.1f, 0.5f, 0.5f},
        {0.02f, 0.1f, 0.02f, 0.1f},
        {std::numeric_limits<float>::quiet_NaN(), 0.2f, 0.0001f, 0.2f},
    };
    for (const auto& row : rows)
    {
        TimeSettingsFields fields{row.fixed, row.maximum, 0.75f};
        ASSERT_TRUE(ReadObject(*time, SerializeTesting::WriteToBytes(fields)));
        // Called in this order after a read. The same manager is used for each row, which works
        // because a read replaces all three values.
        time->CheckConsistency();
        time->OnAfterLoad(0);
        EXPECT_EQ(time->GetFixedDeltaTime(), row.expectedFixed) << row.fixed;
        EXPECT_EQ(time->GetMaximumTimestep(), row.expectedMaximum) << row.fixed;
        EXPECT_EQ(time->GetTimeScale(), 0.75f);
    }
}

// The settings are three floats without padding, 12 bytes in all, in the order fixed step,
// maximum, scale.
TEST_F(TimeManagerTest, SerializedForm)
{
    time->SetFixedDeltaTime(0.025f);
    time->SetMaximumTimestep(0.25f);
    time->SetTimeScale(2.0f);
    const std::vector<UInt8> bytes = WriteObject(*time);
    ASSERT_EQ(bytes.size(), 12u);
    float values[3];
    // Copied out, as the byte buffer may not be read through a float pointer.
    memcpy(values, bytes.data(), 12);
    EXPECT_EQ(values[0], 0.025f);
    EXPECT_EQ(values[1], 0.25f);
    EXPECT_EQ(values[2], 2.0f);

    // A second manager starts with defaults that differ from the three values set above, so equal
    // bytes show that they were read.
    TimeManager* back = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::ClassID));
    ASSERT_TRUE(ReadObject(*back, bytes));
    EXPECT_EQ(WriteObject(*back), bytes);

    TypeTree tree;
    BuildObjectTypeTree(*time, tree);
    EXPECT_EQ(tree.m_Type, "TimeManager");
    const char* names[] = {"Fixed Timestep", "Maximum Allowed Timestep", "m_TimeScale"};
    ASSERT_EQ(tree.m_Children.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(tree.m_Children[i]->m_Name, names[i]);
        EXPECT_EQ(tree.m_Children[i]->m_Type, "float");
        EXPECT_EQ(tree.m_Children[i]->m_ByteSize, 4);
        EXPECT_EQ(tree.m_Children[i]->m_MetaFlag & 0x800u, 0x800u);
    }
}
} // namespace

// The Time, Random, Debug and log-writer internal calls, called from C# in the real runtime.
#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <cmath>
#include <cstdint>

#include "Platform/System/TimeSinceStartup.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"
#include "Runtime/ScriptBindings/ScriptRandom.h"

namespace
{
using namespace MonoTesting;

MonoClass* Probe()
{
    return EngineClass("CoreBindingProbe");
}

// The result is unboxed as a float, so the probe method must return exactly that type. A null
// result becomes NaN, which compares unequal to everything and so fails whichever check receives
// it.
float CallFloat(const char* method, void** arguments = nullptr)
{
    MonoObject* result = CallStatic(Probe(), method, arguments);
    return result ? *(float*)mono_object_unbox(result) : NAN;
}

int CallInt(const char* method, void** arguments)
{
    MonoObject* result = CallStatic(Probe(), method, arguments);
    return result ? *(int*)mono_object_unbox(result) : -1;
}

// Value-type arguments are passed to managed code by address, so the local only has to live until
// the call returns.
void Seed(int seed)
{
    void* arguments[] = {&seed};
    CallStatic(Probe(), "Seed", arguments);
}

// The generator worked by hand: seeding and one xorshift step.
struct HandState
{
    // Ordered from oldest to newest: x is used up by the next step and w is the latest output.
    uint32_t x, y, z, w;
    // Unsigned arithmetic wraps modulo 2^32, which the sequence relies on. Seed 0 gives x = 0, y =
    // 1, z = 1812433254 and w = 1900727103.
    explicit HandState(uint32_t s)
    {
        x = s;
        y = x * 1812433253u + 1u;
        z = y * 1812433253u + 1u;
        w = z * 1812433253u + 1u;
    }
    uint32_t Step()
    {
        // t has to be taken from the old x before the words shift down. After seed 0, x is 0 and
        // so is t, and the new w is 1900727103 ^ (1900727103 >> 19) = 1900727103 ^ 3625 =
        // 1900725526.
        uint32_t t = x ^ (x << 11);
        t ^= t >> 8;
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t;
        return w;
    }
};

TEST(RandomCalls, SeedZeroGivesTheWorkedSequence)
{
    Seed(0);
    const ScriptRandomState state = ScriptRandomGetState();
    EXPECT_EQ(state.x, 0u);
    EXPECT_EQ(state.y, 1u);
    EXPECT_EQ(state.z, 1812433254u);
    EXPECT_EQ(state.w, 1900727103u);
    const float value = CallFloat("Value");
    EXPECT_EQ(ScriptRandomGetState().w, 1900725526u);
    EXPECT_EQ(1900725526u & 0x7FFFFFu, 4900118u);
    // A float draw keeps the low 23 bits of the output and scales them by 1 / (2^23 - 1), so both
    // 0 and 1 can occur.
    EXPECT_FLOAT_EQ(value, 4900118.0f * (1.0f / 8388607.0f));
    EXPECT_NEAR(value, 0.5841397, 1e-6);

    // Twenty more draws against the hand-worked generator.
    HandState hand(12345);
    Seed(12345);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(CallFloat("Value"), (float)(hand.Step() & 0x7FFFFF) * (1.0f / 8388607.0f));
}

// Scripting's start seeds from the calendar time, but not over a seed the run fixed (a run on a
// fixed clock): its draws are then the fixed seed's, whatever the time.
TEST(RandomCalls, AFixedSeedOutlastsTheStartsCalendarSeed)
{
    // The unfixed case has to run first, because nothing in this test lifts the fixed seed again.
    ScriptRandomSeedAtStart(1767052800u);
    EXPECT_EQ(ScriptRandomGetState().x, 1767052800u) << "no seed fixed: the calendar's";
    ScriptRandomFixSeed(1);
    ScriptRandomSeedAtStart(1767052801u);
    HandState hand(1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(CallFloat("Value"), (float)(hand.Step() & 0x7FFFFF) * (1.0f / 8388607.0f)) << "draw " << i;
}

// The scale 1 / 8388607 is rounded to a float, yet 8388607 times it still rounds to exactly 1.0f,
// so the upper end is compared without a tolerance.
TEST(RandomCalls, ValueReachesOneWhenTheLowBitsAreAllSet)
{
    // Search a seed whose first output has its low 23 bits set, then draw it through C#.
    for (uint32_t seed = 0;; ++seed)
    {
        HandState hand(seed);
        if ((hand.Step() & 0x7FFFFF) != 0x7FFFFF)
            continue;
        // The cast keeps the bit pattern, so a seed above INT32_MAX would still start the same
        // sequence.
        Seed((int)seed);
        EXPECT_EQ(CallFloat("Value"), 1.0f);
        break;
    }
}

TEST(RandomCalls, IntegerRangesAtTheirEnds)
{
    struct Case
    {
        int min, max;
    };
    // The first bound is included and the second is not, in either direction: {10, 0} draws 10
    // down to 1, and {INT32_MAX - 1, INT32_MAX} can only give INT32_MAX - 1.
    const Case cases[] = {{10, 0}, {0, 10}, {INT32_MIN, INT32_MAX}, {INT32_MAX, INT32_MIN}, {-5, -1}, {INT32_MAX - 1, INT32_MAX}};
    for (const Case& c : cases)
    {
        // Both generators restart for each case and then advance one step per draw, so a call that
        // drew twice or not at all would put the following comparisons out of step.
        Seed(99);
        HandState hand(99);
        for (int i = 0; i < 50; ++i)
        {
            int arguments[2] = {c.min, c.max};
            void* pointers[] = {&arguments[0], &arguments[1]};
            const int got = CallInt("RangeInt", pointers);
            const uint32_t u = hand.Step();
            // Widened before subtracting, because the full int range spans 4294967295, which
            // overflows an int. For {10, 0} the span is 10, and an output with remainder 3 gives
            // 10 - 3 = 7.
            const int64_t span = c.min < c.max ? (int64_t)c.max - c.min : (int64_t)c.min - c.max;
            const int64_t expected = c.min < c.max ? c.min + (int64_t)(u % (uint64_t)span) : c.min - (int64_t)(u % (uint64_t)span);
            EXPECT_EQ(got, expected) << c.min << ".." << c.max;
            if (c.min < c.max)
                EXPECT_TRUE(got >= c.min && got < c.max);
            else
                EXPECT_TRUE(got <= c.min && got > c.max);
        }
    }
    Seed(7);
    const ScriptRandomState before = ScriptRandomGetState();
    int five[2] = {5, 5};
    void* pointers[] = {&five[0], &five[1]};
    // Equal integer bounds return the bound without a draw, so the generator's state must not
    // move.
    EXPECT_EQ(CallInt("RangeInt", pointers), 5);
    EXPECT_EQ(ScriptRandomGetState().w, before.w);
}

TEST(RandomCalls, FloatRangeAndUnitCircleStepAsWorked)
{
    Seed(3);
    HandState hand(3);
    float bounds[2] = {2.5f, 2.5f};
    void* pointers[] = {&bounds[0], &bounds[1]};
    // Unlike the integer range, a float range with equal bounds still uses up one draw, which the
    // hand generator follows with its own step.
    EXPECT_NEAR(CallFloat("RangeFloat", pointers), 2.5f, 1e-6f);
    hand.Step();
    EXPECT_EQ(ScriptRandomGetState().w, hand.w);

    const float t1 = (float)(hand.Step() & 0x7FFFFF) * (1.0f / 8388607.0f);
    const float t2 = (float)(hand.Step() & 0x7FFFFF) * (1.0f / 8388607.0f);
    // The first draw sets the angle and the second the radius; swapping them would give another
    // point. The square root spreads the points evenly over the disc's area instead of crowding
    // them at the centre.
    const float angle = (1.0f - t1) * 6.2831855f;
    const float radius = std::sqrt(1.0f - t2);
    EXPECT_FLOAT_EQ(CallFloat("CircleX"), std::cos(angle) * radius);
}

double g_FakeClock = 0.0;
double FakeClock()
{
    return g_FakeClock;
}

TEST(TimeCalls, GettersReadTheTimeManager)
{
    SetTimeSinceStartupSource(&FakeClock);
    g_FakeClock = 100.0;
    auto* time = static_cast<TimeManager*>(Object::Produce(TimeManager::ClassID, 0, kMemManager, kCreateAndRegister));
    time->ResetToDefaults();
    SetGlobalManager(kTimeManagerSlot, time);
    time->ResetTime();
    time->SetFixedDeltaTime(0.02f);
    time->SetTimeScale(1.0f);
    for (int frame = 0; frame < 3; ++frame)
    {
        // Three frames of 0.1 move the clock from 100.0 to 100.3, and the real time checked below
        // is 0.3, so it counts from the reset and not from the clock's own zero.
        g_FakeClock += 0.1;
        time->Update();
    }
    MonoObject* result = CallStatic(Probe(), "Times", nullptr);
    ASSERT_NE(result, nullptr);
    MonoArray* array = (MonoArray*)result;
    ASSERT_EQ(mono_array_length(array), 7u);
    const float* values = mono_array_addr(array, float, 0);
    // The array holds floats, so the manager's values are narrowed the same way before the exact
    // comparisons. The two tolerance checks further down compare with hand-worked numbers instead.
    EXPECT_EQ(values[0], (float)time->GetCurTime());
    EXPECT_EQ(values[1], time->GetDeltaTime());
    EXPECT_EQ(values[2], 0.02f);
    EXPECT_EQ(values[3], time->GetSmoothDeltaTime());
    EXPECT_EQ(values[4], 1.0f);
    EXPECT_EQ(values[5], (float)time->GetFrameCount());
    EXPECT_EQ(values[6], (float)time->GetRealtime());
    EXPECT_NEAR(values[1], 0.1f, 1e-5f);
    EXPECT_NEAR(values[6], 0.3f, 1e-5f);
    // The slot is emptied before the manager is destroyed, so it never refers to a dead object,
    // and the fake clock is removed last.
    SetGlobalManager(kTimeManagerSlot, nullptr);
    DestroySingleObject(time);
    SetTimeSinceStartupSource(nullptr);
}

TEST(DebugCalls, LevelsMapToModeFlagsAndTextIsNeverAFormat)
{
    struct Case
    {
        int level, modeFlags;
    };
    // Only levels 0 and 1 have flags of their own; every other level tried, including the negative
    // one, gets the same 0x4100.
    const Case cases[] = {{0, 0x4400}, {1, 0x4200}, {2, 0x4100}, {3, 0x4100}, {4, 0x4100}, {-1, 0x4100}};
    for (const Case& c : cases)
    {
        ClearCaptured();
        int level = c.level;
        // The text holds conversion specifiers on purpose: used as a format string it would read
        // arguments that do not exist, so it must arrive unchanged.
        void* arguments[] = {&level, mono_string_new(mono_domain_get(), "%s%n level")};
        CallStatic(Probe(), "Log", arguments);
        ASSERT_EQ(LogEntries().size(), 1u) << c.level;
        EXPECT_EQ(LogEntries()[0].message, "%s%n level");
        EXPECT_EQ(LogEntries()[0].modeFlags, c.modeFlags);
        EXPECT_EQ(LogEntries()[0].file, "CorvaEngineDebug");
        EXPECT_EQ(LogEntries()[0].line, 49);
        EXPECT_EQ(LogEntries()[0].context, 0);
    }
    ClearCaptured();
    void* text[] = {mono_string_new(mono_domain_get(), "%s%n written")};
    CallStatic(Probe(), "Write", text);
    // Neither writing a null string nor drawing a line may add console output, so exactly one line
    // is expected after the three calls.
    void* none[] = {nullptr};
    CallStatic(Probe(), "Write", none);
    CallStatic(Probe(), "DrawLine", nullptr);
    ASSERT_EQ(ConsoleLines().size(), 1u);
    EXPECT_EQ(ConsoleLines()[0], "%s%n written");
}
} // namespace

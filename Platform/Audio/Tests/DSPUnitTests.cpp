// DSP units: custom units in a branch, their order, bypass and inactive, equal channel counts,
// played units, and the guarantee that no callback runs after release (or stop, or a user-data
// change) has returned.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "Platform/Audio/Tests/AudioKitTestSupport.h"

using namespace AudioKit;
using namespace AudioKitTest;

namespace
{
constexpr double kTolerance = 1e-6;

// Filled by Halve through the unit's user data. The flags start true and are only ever combined
// with &&, so one bad call marks the whole run.
struct UnitLog
{
    int calls = 0;
    bool countsEqual = true;
    bool outputHeldInput = true;
    unsigned length = 0;
};

// Besides halving, it checks what the mixer promises a unit: two channels in and out, and an
// output buffer that already holds the input.
int Halve(DSPState* state, float* in, float* out, unsigned length, int inChannels, int outChannels)
{
    void* data = nullptr;
    state->instance->getUserData(&data);
    UnitLog* log = static_cast<UnitLog*>(data);
    ++log->calls;
    log->length = length;
    log->countsEqual = log->countsEqual && inChannels == 2 && outChannels == inChannels;
    for (unsigned i = 0; i < length * unsigned(inChannels); ++i)
    {
        // Must come before the write below, which destroys what the mixer had put into out.
        log->outputHeldInput = log->outputHeldInput && out[i] == in[i];
        out[i] = in[i] * 0.5f;
    }
    return 0;
}

// Adds to every sample, silent ones included, so its effect shows on a side where the branch plays
// nothing. That makes the order of units measurable.
int AddTenth(DSPState*, float* in, float* out, unsigned length, int inChannels, int)
{
    for (unsigned i = 0; i < length * unsigned(inChannels); ++i)
        out[i] = in[i] + 0.1f;
    return 0;
}

// userData is not passed to the read callback directly; the callback fetches it with
// state->instance->getUserData. It must live as long as the unit can be called.
DSP MakeUnit(System system, DSPReadCallback read, void* userData)
{
    DSPDescription description;
    description.read = read;
    description.userData = userData;
    DSP dsp;
    EXPECT_EQ(system.createDSP(&description, &dsp), RESULT_OK);
    return dsp;
}

// Two branches under the master: a channel on the left in A, one on the right in B.
struct TwoBranches
{
    OfflineSystem offline;
    ChannelGroup a, b;
    Sound sound;
    TwoBranches()
    {
        EXPECT_EQ(offline.system.createChannelGroup("A", &a), RESULT_OK);
        EXPECT_EQ(offline.system.createChannelGroup("B", &b), RESULT_OK);
        // A constant 16384 is 0.5 in the mix, and looping a constant gives 0.5 at every position,
        // so the tests may look at any frame.
        sound = MakePcm16Sound(offline.system, std::vector<int16_t>(4096, 16384), 1, 44100, MODE_LOOP_NORMAL);
        Channel left, right;
        EXPECT_EQ(offline.system.playSound(-1, sound, false, &left), RESULT_OK);
        EXPECT_EQ(left.setChannelGroup(a), RESULT_OK);
        // At pan -1 the angle is 0, so the left gain is 1 and the right 0; pan 1 is the reverse.
        // Even samples of a render therefore show branch A and odd ones branch B.
        EXPECT_EQ(left.setPan(-1.0f), RESULT_OK);
        EXPECT_EQ(offline.system.playSound(-1, sound, false, &right), RESULT_OK);
        EXPECT_EQ(right.setChannelGroup(b), RESULT_OK);
        EXPECT_EQ(right.setPan(1.0f), RESULT_OK);
    }
};
} // namespace

TEST(DSPUnits, ACustomUnitHalvesItsBranchOnlyWithEqualChannelCounts)
{
    TwoBranches mix;
    UnitLog log;
    DSP unit = MakeUnit(mix.offline.system, &Halve, &log);
    ASSERT_EQ(mix.a.addDSP(unit), RESULT_OK);
    std::vector<float> out = mix.offline.Render(2048);
    // Index 100 is the left side of frame 50: A's 0.5 halved. Index 101 is its right side, B's
    // 0.5, which the unit in A must not touch.
    EXPECT_NEAR(out[100], 0.25, kTolerance);
    EXPECT_NEAR(out[101], 0.5, kTolerance);
    // 2048 frames in blocks of 1024 make exactly two calls.
    EXPECT_EQ(log.calls, 2);
    EXPECT_EQ(log.length, 1024u);
    EXPECT_TRUE(log.countsEqual);
    EXPECT_TRUE(log.outputHeldInput);
}

// Switches a single unit through bypassed, inactive, active and removed while the same sound plays
// on. 0.5 on the left means the unit was passed over, 0.25 that it ran.
TEST(DSPUnits, BypassedAndInactiveUnitsPassTheirInput)
{
    TwoBranches mix;
    UnitLog log;
    DSP unit = MakeUnit(mix.offline.system, &Halve, &log);
    ASSERT_EQ(mix.a.addDSP(unit), RESULT_OK);
    ASSERT_EQ(unit.setBypass(true), RESULT_OK);
    std::vector<float> out = mix.offline.Render(1024);
    EXPECT_NEAR(out[100], 0.5, kTolerance) << "bypassed";
    ASSERT_EQ(unit.setBypass(false), RESULT_OK);
    ASSERT_EQ(unit.setActive(false), RESULT_OK);
    out = mix.offline.Render(1024);
    EXPECT_NEAR(out[100], 0.5, kTolerance) << "inactive";
    // Checked before the unit is switched back on: the count covers both renders above, so a
    // skipped unit is not even called.
    EXPECT_EQ(log.calls, 0);
    ASSERT_EQ(unit.setActive(true), RESULT_OK);
    out = mix.offline.Render(1024);
    EXPECT_NEAR(out[100], 0.25, kTolerance) << "active again";
    ASSERT_EQ(unit.remove(), RESULT_OK);
    out = mix.offline.Render(1024);
    EXPECT_NEAR(out[100], 0.5, kTolerance) << "removed";
}

// Halving and adding give different results when swapped: 0.5 * 0.5 + 0.1 is 0.35, (0.5 + 0.1) *
// 0.5 is 0.3. The test runs both orders on fresh systems.
TEST(DSPUnits, UnitsRunInTheOrderAdded)
{
    for (bool halveFirst : {true, false})
    {
        TwoBranches mix;
        UnitLog log;
        DSP halve = MakeUnit(mix.offline.system, &Halve, &log);
        DSP add = MakeUnit(mix.offline.system, &AddTenth, nullptr);
        ASSERT_EQ(mix.a.addDSP(halveFirst ? halve : add), RESULT_OK);
        ASSERT_EQ(mix.a.addDSP(halveFirst ? add : halve), RESULT_OK);
        std::vector<float> out = mix.offline.Render(1024);
        EXPECT_NEAR(out[100], halveFirst ? 0.5 * 0.5 + 0.1 : (0.5 + 0.1) * 0.5, kTolerance) << halveFirst;
        // The branch's silent side gets the tenth too, halved or not; B adds its 0.5.
        EXPECT_NEAR(out[101], halveFirst ? 0.5 + 0.1 : 0.5 + 0.05, kTolerance);
    }
}

// A unit played on a channel has no source in front of it, so its input must be silent and its
// output becomes the channel's sound.
TEST(DSPUnits, PlayDSPPlaysAUnitsOutput)
{
    OfflineSystem offline;
    DSP unit = MakeUnit(offline.system,
                        [](DSPState*, float* in, float* out, unsigned length, int, int) {
                            for (unsigned f = 0; f < length; ++f)
                            {
                                // Indexing by 2 * f relies on a two-channel call, as the two
                                // writes below do.
                                EXPECT_EQ(in[2 * f], 0.0f);
                                out[2 * f] = 0.25f;
                                out[2 * f + 1] = 0.75f;
                            }
                            return 0;
                        },
                        nullptr);
    Channel channel;
    ASSERT_EQ(offline.system.playDSP(-1, unit, false, &channel), RESULT_OK);
    ASSERT_EQ(channel.setVolume(0.5f), RESULT_OK);
    std::vector<float> out = offline.Render(1024);
    // The channel volume of 0.5 halves both sides, 0.25 to 0.125 and 0.75 to 0.375; the centred
    // pan leaves a stereo signal as it is.
    EXPECT_NEAR(out[10], 0.125, kTolerance);
    EXPECT_NEAR(out[11], 0.375, kTolerance);
    ASSERT_EQ(unit.release(), RESULT_OK);
    bool playing;
    EXPECT_EQ(channel.isPlaying(&playing), RESULT_INVALID_HANDLE) << "releasing a played unit ends its channel";
}

namespace
{
// A callback that takes its time: it shows whether a release waits for it.
struct SlowUnit
{
    std::atomic<int> entered{0};
    std::atomic<int> left{0};
};

int Sleeper(DSPState* state, float*, float*, unsigned, int, int)
{
    void* data = nullptr;
    state->instance->getUserData(&data);
    SlowUnit* slow = static_cast<SlowUnit*>(data);
    ++slow->entered;
    // Much longer than the 5 ms polling step of WaitFor, so the test normally gets to its release
    // while this call is still asleep.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ++slow->left;
    return 0;
}

// Polls up to 400 times at 5 ms, about two seconds, and then answers with a last look at the
// condition, so a mixer that never calls fails the test instead of hanging it.
template <class F>
bool WaitFor(F condition)
{
    for (int i = 0; i < 400 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return condition();
}

// Unlike OfflineSystem this one mixes on its own, without a render call, so callbacks can overlap
// with calls from the test.
struct ThreadedSystem
{
    ThreadedSystem()
    {
        EXPECT_EQ(System_Create(&system), RESULT_OK);
        EXPECT_EQ(system.setOutput(OUTPUTTYPE_NOSOUND), RESULT_OK);
        EXPECT_EQ(system.setDSPBufferSize(256, 2), RESULT_OK);
        EXPECT_EQ(system.init(100, INIT_NORMAL, nullptr), RESULT_OK);
    }
    ~ThreadedSystem() { system.release(); }
    System system;
};
} // namespace

TEST(DSPUnits, ReleaseReturnsOnlyAfterACallbackInFlight)
{
    ThreadedSystem threaded;
    SlowUnit slow;
    DSP unit = MakeUnit(threaded.system, &Sleeper, &slow);
    ChannelGroup master;
    ASSERT_EQ(threaded.system.getMasterChannelGroup(&master), RESULT_OK);
    ASSERT_EQ(master.addDSP(unit), RESULT_OK);
    // Without this wait the release could come before the first callback, and the test would pass
    // without proving anything.
    ASSERT_TRUE(WaitFor([&] { return slow.entered.load() > 0; }));
    ASSERT_EQ(unit.release(), RESULT_OK);
    // Read once after the release: an equal left count shows that no call was cut off or still
    // running, and an unchanged value later shows that none began.
    int entered = slow.entered.load();
    EXPECT_EQ(slow.left.load(), entered) << "a callback was still running after release returned";
    // A new call raises entered before it sleeps, so 100 ms is enough to notice it although the
    // call itself takes 150.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(slow.entered.load(), entered) << "a callback ran after release";
}

namespace
{
// Global because a rolloff callback receives only the channel and a distance, not a pointer to a
// log.
std::atomic<int> g_SlowRolloffEntered{0}, g_SlowRolloffLeft{0};
float SlowRolloff(Channel channel, float)
{
    ++g_SlowRolloffEntered;
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ++g_SlowRolloffLeft;
    return 1.0f;
}
} // namespace

// The same guarantee as for a unit's release, here for the rolloff callback of a 3D channel. One
// pass stops the channel, the other changes its user data, which the callback might be reading at
// that moment.
TEST(DSPUnits, StopAndUserDataChangesWaitForTheRolloffCallbackInFlight)
{
    for (bool stop : {true, false})
    {
        ThreadedSystem threaded;
        ASSERT_EQ(threaded.system.set3DRolloffCallback(&SlowRolloff), RESULT_OK);
        Sound sound =
            MakePcm16Sound(threaded.system, std::vector<int16_t>(4096, 100), 1, 44100, MODE_3D | MODE_3D_CUSTOMROLLOFF | MODE_LOOP_NORMAL);
        // Both passes share the counters. The previous system is already released here and the new
        // channel is not yet playing, so no callback can be counting during the reset.
        g_SlowRolloffEntered = g_SlowRolloffLeft = 0;
        Channel channel;
        ASSERT_EQ(threaded.system.playSound(-1, sound, false, &channel), RESULT_OK);
        ASSERT_TRUE(WaitFor([&] { return g_SlowRolloffEntered.load() > 0; }));
        ASSERT_EQ(stop ? channel.stop() : channel.setUserData(&threaded), RESULT_OK);
        EXPECT_EQ(g_SlowRolloffLeft.load(), g_SlowRolloffEntered.load()) << (stop ? "stop" : "setUserData");
        // After setUserData the channel plays on and its callback may run again, so only the stop
        // pass watches for later calls.
        if (stop)
        {
            int entered = g_SlowRolloffEntered.load();
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            EXPECT_EQ(g_SlowRolloffEntered.load(), entered) << "a callback ran after stop";
        }
    }
}

// The exception to waiting: a release made inside the unit's own callback would wait for itself
// forever, so it has to return while that callback is still running.
TEST(DSPUnits, ACallbackMayReleaseItsOwnUnit)
{
    OfflineSystem offline;
    DSP unit = MakeUnit(offline.system,
                        [](DSPState* state, float*, float*, unsigned, int, int) {
                            EXPECT_EQ(state->instance->release(), RESULT_OK);
                            return 0;
                        },
                        nullptr);
    ChannelGroup master;
    ASSERT_EQ(offline.system.getMasterChannelGroup(&master), RESULT_OK);
    ASSERT_EQ(master.addDSP(unit), RESULT_OK);
    offline.Render(1024);
    bool bypass;
    // The release made during the render has taken full effect by now, so the test's own handle is
    // dead too.
    EXPECT_EQ(unit.getBypass(&bypass), RESULT_INVALID_HANDLE);
    // The mix must go on without the unit that removed itself from the master.
    offline.Render(1024);
}

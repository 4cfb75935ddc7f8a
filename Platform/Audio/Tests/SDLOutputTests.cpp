// The SDL2 output: drivers, device events, thread hooks, the main thread hammering a running mixer,
// no driver for an unknown SDL driver, and the disk driver's file against the offline render of
// the same commands. Each suite runs in its own CTest entry with its own SDL environment.
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <optional>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "Platform/Audio/SDLAudioOutput.h"
#include "Platform/Audio/Tests/AudioKitTestSupport.h"
#include "Platform/Audio/Tests/DiskOutputFile.h"

using namespace AudioKit;
using namespace AudioKitTest;

namespace
{
// Runs the mixer against SDL's audio drivers and checks it from the test's thread. SDLSystem sets
// up and releases a System for each test; as blocks are mixed on another thread, progress is
// awaited by polling the output clock with WaitFor, which sleeps in 5 ms steps and tests its
// condition one last time before giving up. Hold stops the mixer at its start so that commands can
// be placed before the first block. The disk tests close the system before they read back what was
// written, then compare it with an offline render or search it for the starts of sounds.
template <class F>
bool WaitFor(F condition, int milliseconds = 3000)
{
    for (int i = 0; i < milliseconds / 5 && !condition(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return condition();
}

// The floats of a file the disk driver wrote; none when it cannot be read.
std::vector<float> ReadFloats(const char* path)
{
    std::optional<std::vector<float>> values = ReadDiskOutputFile(path);
    EXPECT_TRUE(values.has_value()) << path;
    return values.value_or(std::vector<float>());
}

// The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined: hi
// 1 and lo 5 give 4,294,967,301.
uint64_t OutputClock(System system)
{
    unsigned hi = 0, lo = 0;
    EXPECT_EQ(system.getOutputClock(&hi, &lo), RESULT_OK);
    return (uint64_t(hi) << 32) | lo;
}

struct SDLSystem
{
    // Block size, stepping and hooks are all set before init. The init result is stored rather
    // than asserted, because gtest's fatal assertions cannot be used in a constructor and one test
    // expects a system without any drivers; each test judges initResult itself.
    explicit SDLSystem(unsigned block = 1024, int buffers = 4, ThreadHook started = nullptr,
                       ThreadHook ending = nullptr, void* hookData = nullptr, bool stepped = false)
    {
        RegisterSDLOutput();
        EXPECT_EQ(System_Create(&system), RESULT_OK);
        EXPECT_EQ(system.setDSPBufferSize(block, buffers), RESULT_OK);
        EXPECT_EQ(system.setSteppedOutput(stepped), RESULT_OK);
        EXPECT_EQ(system.setThreadHooks(started, ending, hookData), RESULT_OK);
        initResult = system.init(100, INIT_NORMAL, nullptr);
    }
    // Releases at the end of the scope, so whatever the hooks point to must be declared before the
    // SDLSystem, as the tests do with Hold.
    ~SDLSystem() { system.release(); }
    System system;
    int initResult;
};

// Holds the mixer thread in its start hook until the test lets it go.
struct Hold
{
    std::mutex mutex;
    std::condition_variable cv;
    bool released = false;
    // Written before started is incremented; a test that has seen started at 1 can therefore read
    // it without the lock.
    std::thread::id mixer;
    std::atomic<int> started{0}, ending{0};
    static void Started(void* self)
    {
        Hold* hold = static_cast<Hold*>(self);
        hold->mixer = std::this_thread::get_id();
        ++hold->started;
        std::unique_lock<std::mutex> lock(hold->mutex);
        // The condition is checked before sleeping and after each wake-up, so a Release that came
        // before the thread started lets it straight through.
        hold->cv.wait(lock, [&] { return hold->released; });
    }
    static void Ending(void* self) { ++static_cast<Hold*>(self)->ending; }
    void Release()
    {
        {
            // Changing the flag under the lock keeps the notification from slipping in between the
            // waiter's check and its sleep.
            std::lock_guard<std::mutex> lock(mutex);
            released = true;
        }
        cv.notify_all();
    }
};
} // namespace

TEST(SDLOutput, ListsTheDummyDriverAndPlaysAtItsPace)
{
    SDLSystem sdl;
    ASSERT_EQ(sdl.initResult, RESULT_OK);
    int drivers = 0;
    ASSERT_EQ(sdl.system.getNumDrivers(&drivers), RESULT_OK);
    EXPECT_EQ(drivers, 1);
    char name[256] = {};
    ASSERT_EQ(sdl.system.getDriverInfo(0, name, sizeof name), RESULT_OK);
    // With one driver, index 0 is the only valid one.
    EXPECT_EQ(sdl.system.getDriverInfo(1, name, sizeof name), RESULT_INVALID_PARAM);
    // 4096 frames are four blocks of the default 1024, so the device must have come back for more
    // after the first.
    EXPECT_TRUE(WaitFor([&] { return OutputClock(sdl.system) >= 4096; })) << "the device takes blocks";
}

namespace
{
// What DeviceCallback saw on its last run. The -1 values remain when the callback, or its
// setDriver call, was never reached.
struct DeviceCallbackLog
{
    int calls = 0;
    int lastType = -1;
    int setDriverResult = -1;
    std::thread::id thread;
};
// Points at a local of the running test. It must be set before an update can deliver an event,
// because the callback uses it unchecked.
DeviceCallbackLog* g_DeviceLog = nullptr;

// Reacts to a device change as a client would: it counts the drivers again and, if there is one,
// reopens driver 0 from inside the callback. With no drivers it returns before setDriver.
int DeviceCallback(System system, int type, void*, void*)
{
    ++g_DeviceLog->calls;
    g_DeviceLog->lastType = type;
    g_DeviceLog->thread = std::this_thread::get_id();
    int drivers = 0;
    int result = system.getNumDrivers(&drivers);
    if (result != RESULT_OK || drivers == 0)
        return result;
    g_DeviceLog->setDriverResult = system.setDriver(0);
    return RESULT_OK;
}
} // namespace

TEST(SDLOutput, DeviceEventsBecomeTheCallbackInsideUpdateAndSetDriverReopens)
{
    SDLSystem sdl;
    ASSERT_EQ(sdl.initResult, RESULT_OK);
    DeviceCallbackLog log;
    g_DeviceLog = &log;
    ASSERT_EQ(sdl.system.setCallback(&DeviceCallback), RESULT_OK);
    ASSERT_EQ(sdl.system.update(), RESULT_OK);
    EXPECT_EQ(log.calls, 0) << "no event yet";
    // A hand-made event in SDL's queue takes the place of a real device change, so the test needs
    // no hardware.
    SDL_Event event{};
    event.type = SDL_AUDIODEVICEADDED;
    event.adevice.which = 1;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    EXPECT_EQ(log.calls, 0) << "not until update";
    ASSERT_EQ(sdl.system.update(), RESULT_OK);
    EXPECT_EQ(log.calls, 1);
    EXPECT_EQ(log.lastType, SYSTEM_CALLBACKTYPE_DEVICELISTCHANGED);
    // The callback ran on the thread that called update, not on the mixer's.
    EXPECT_EQ(log.thread, std::this_thread::get_id());
    EXPECT_EQ(log.setDriverResult, RESULT_OK);
    ASSERT_EQ(sdl.system.update(), RESULT_OK);
    EXPECT_EQ(log.calls, 1) << "once per change";
    // The reopened device goes on taking blocks.
    uint64_t before = OutputClock(sdl.system);
    // Measured from the clock just read, since the earlier device had already advanced it.
    EXPECT_TRUE(WaitFor([&] { return OutputClock(sdl.system) >= before + 4096; }));
    event.type = SDL_AUDIODEVICEREMOVED;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    ASSERT_EQ(sdl.system.update(), RESULT_OK);
    EXPECT_EQ(log.calls, 2);
    g_DeviceLog = nullptr;
}

TEST(SDLOutput, ThreadHooksRunOnTheMixerThreadAtItsStartAndEnd)
{
    Hold hold;
    // Released in advance, so the start hook records its thread and returns without blocking.
    hold.Release();
    {
        SDLSystem sdl(1024, 4, &Hold::Started, &Hold::Ending, &hold);
        ASSERT_EQ(sdl.initResult, RESULT_OK);
        ASSERT_TRUE(WaitFor([&] { return hold.started.load() == 1; }));
        EXPECT_NE(hold.mixer, std::this_thread::get_id());
        EXPECT_EQ(hold.ending.load(), 0);
    }
    // Read only after the inner scope has released the system: the end hook must have run exactly
    // once by the time release returns.
    EXPECT_EQ(hold.ending.load(), 1);
}

namespace
{
// One-shot records as the engine keeps them: the main thread frees one as soon as the channel's
// stop or user-data change returns; the rolloff callback reads the record of its channel.
struct Record
{
    static constexpr uint32_t kAlive = 0xA11FE, kDead = 0xDEAD;
    uint32_t magic = kAlive;
    float gain = 0.5f;
};
// Atomic because the mixer thread counts while the test thread resets and reads them.
std::atomic<int> g_DeadReads{0}, g_RolloffCalls{0};

float RecordRolloff(Channel channel, float)
{
    ++g_RolloffCalls;
    void* data = nullptr;
    // The test starts a channel playing and attaches its record afterwards, so the mixer can ask
    // for the rolloff while there is no user data yet; such a channel gets a gain of 0.
    if (channel.getUserData(&data) != RESULT_OK || !data)
        return 0.0f;
    const Record* record = static_cast<const Record*>(data);
    if (record->magic != Record::kAlive)
        ++g_DeadReads;
    return record->gain;
}

// Multiplies a block by its record's gain. Unlike the rolloff callback it needs no null check: the
// record is in the description before the unit is created.
int Scale(DSPState* state, float* in, float* out, unsigned length, int channels, int)
{
    void* data = nullptr;
    state->instance->getUserData(&data);
    const Record* record = static_cast<const Record*>(data);
    if (record->magic != Record::kAlive)
        ++g_DeadReads;
    // Samples are interleaved, so 256 frames of 2 channels are 512 values.
    for (unsigned i = 0; i < length * unsigned(channels); ++i)
        out[i] = in[i] * record->gain;
    return 0;
}

// Overwrites the mark before freeing, so that a callback running at that moment can be counted in
// g_DeadReads.
void Kill(Record* record)
{
    record->magic = Record::kDead;
    delete record;
}
} // namespace

TEST(SDLOutput, TheMainThreadHammersWhileTheMixerReadsSharedRecords)
{
    // Two small blocks of 256 frames make the mixer run often, which gives its callbacks more
    // chances to overlap the calls below.
    SDLSystem sdl(256, 2);
    ASSERT_EQ(sdl.initResult, RESULT_OK);
    ASSERT_EQ(sdl.system.set3DRolloffCallback(&RecordRolloff), RESULT_OK);
    std::vector<int16_t> ramp;
    for (int i = 0; i < 2000; ++i)
        ramp.push_back(int16_t(i * 10 - 10000));
    // The custom rolloff mode makes the mixer call RecordRolloff, and looping keeps the channels
    // playing until they are stopped.
    Sound sound = MakePcm16Sound(sdl.system, ramp, 1, 22050, MODE_3D | MODE_3D_CUSTOMROLLOFF | MODE_LOOP_NORMAL);
    ChannelGroup group;
    ASSERT_EQ(sdl.system.createChannelGroup("hammered", &group), RESULT_OK);
    g_DeadReads = 0;
    g_RolloffCalls = 0;

    // The fixed seed repeats the order of random choices; how many are made and how they fall
    // against the mixer still varies from run to run.
    std::mt19937 random(77);
    // Each pair owns its record: whatever replaces or removes the pair must also free the record,
    // once.
    std::vector<std::pair<Channel, Record*>> playing;
    std::vector<std::pair<DSP, Record*>> units;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    int operations = 0;
    while (std::chrono::steady_clock::now() < end)
    {
        ++operations;
        // Two of the eight values play and one stops, so the number of channels tends to grow.
        switch (random() % 8)
        {
        case 0:
        case 1:
        {
            Channel channel;
            if (sdl.system.playSound(-1, sound, false, &channel) == RESULT_OK)
            {
                Record* record = new Record;
                ASSERT_EQ(channel.setUserData(record), RESULT_OK);
                ASSERT_EQ(channel.setChannelGroup(group), RESULT_OK);
                playing.push_back({channel, record});
            }
            break;
        }
        case 2:
            if (!playing.empty())
            {
                size_t i = random() % playing.size();
                // Stop has to return before the record is freed; that order is the promise under
                // test.
                playing[i].first.stop();
                Kill(playing[i].second);
                playing.erase(playing.begin() + long(i));
            }
            break;
        case 3:
            if (!playing.empty())
            {
                size_t i = random() % playing.size();
                Record* fresh = new Record;
                // Whether the channel still plays or not, the old record goes once this returns.
                playing[i].first.setUserData(fresh);
                Kill(playing[i].second);
                // The pair takes over the new record, so a later stop or the final cleanup frees
                // that one and not the old one again.
                playing[i].second = fresh;
            }
            break;
        case 4:
            if (!playing.empty())
            {
                Channel c = playing[random() % playing.size()].first;
                Vector position{float(random() % 20) - 10, 0, float(random() % 20) - 10};
                c.set3DAttributes(&position, nullptr);
                c.setVolume(float(random() % 100) / 100.0f);
                c.setFrequency(float(10000 + random() % 40000));
                c.setPaused(random() % 4 == 0);
            }
            break;
        case 5:
        {
            Record* record = new Record;
            DSPDescription description;
            description.read = &Scale;
            description.userData = record;
            DSP unit;
            ASSERT_EQ(sdl.system.createDSP(&description, &unit), RESULT_OK);
            ASSERT_EQ(group.addDSP(unit), RESULT_OK);
            units.push_back({unit, record});
            break;
        }
        case 6:
            if (!units.empty())
            {
                size_t i = random() % units.size();
                // The same promise for units: after release returns, Scale must no longer be
                // reading the record.
                ASSERT_EQ(units[i].first.release(), RESULT_OK);
                Kill(units[i].second);
                units.erase(units.begin() + long(i));
            }
            break;
        default:
        {
            ASSERT_EQ(group.setVolume(float(random() % 100) / 100.0f), RESULT_OK);
            Vector position{float(random() % 5), 0, 0}, forward{0, 0, 1}, up{0, 1, 0};
            ASSERT_EQ(sdl.system.set3DListenerAttributes(0, &position, nullptr, &forward, &up), RESULT_OK);
            ASSERT_EQ(sdl.system.update(), RESULT_OK);
        }
        }
        // A short sleep every 64 operations lets the mixer in between bursts of calls.
        if (operations % 64 == 0)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Whatever is still playing is stopped before its record goes, in the same order as in the
    // loop.
    for (auto& [channel, record] : playing)
    {
        channel.stop();
        Kill(record);
    }
    for (auto& [unit, record] : units)
    {
        unit.release();
        Kill(record);
    }
    // Without enough callbacks, a count of zero dead reads would prove nothing.
    EXPECT_GT(g_RolloffCalls.load(), 10) << "the mixer ran callbacks meanwhile";
    EXPECT_EQ(g_DeadReads.load(), 0) << "a callback read a record freed after stop, setUserData or release returned";
}

TEST(SDLNoDriver, AnUnknownSDLDriverGivesNoDriversAndNoSound)
{
    SDLSystem sdl;
    int drivers = -1;
    ASSERT_EQ(sdl.system.getNumDrivers(&drivers), RESULT_OK);
    EXPECT_EQ(drivers, 0);
    EXPECT_EQ(sdl.initResult, RESULT_OK) << "autodetect falls back to no sound";
    EXPECT_TRUE(WaitFor([&] { return OutputClock(sdl.system) >= 2048; })) << "no sound mixes at real-time pace";
    System device;
    ASSERT_EQ(System_Create(&device), RESULT_OK);
    ASSERT_EQ(device.setOutput(OUTPUTTYPE_DEVICE), RESULT_OK);
    // Asking for the device output by name rules out the silent fallback that the first system
    // used, so init reports the failure.
    EXPECT_EQ(device.init(100, INIT_NORMAL, nullptr), RESULT_OUTPUT_INIT);
    device.release();
}

namespace
{
// The same commands for the disk run and the offline render: a looping ramp at another pitch, a
// sine scheduled on known clocks in a group of its own.
struct Commands
{
    std::vector<int16_t> ramp, sine;
    // The ramp climbs from -30,000 to 29,988 and so stays within 16 bits. The sine is 500 Hz at
    // 44,100 Hz, about 88 samples a period.
    Commands()
    {
        for (int i = 0; i < 5000; ++i)
            ramp.push_back(int16_t(i * 12 - 30000));
        for (int i = 0; i < 3000; ++i)
            sine.push_back(int16_t(std::lround(15000 * std::sin(2 * kPi * 500 * i / 44100.0))));
    }
    // Both channels start paused, so that volume, pan, pitch, group and delays are all in force
    // from their first frame. Any call added here reaches both the disk run and the offline
    // render.
    void Apply(System system)
    {
        Sound a = MakePcm16Sound(system, ramp, 1, 22050, MODE_LOOP_NORMAL);
        Sound b = MakePcm16Sound(system, sine, 1, 44100, 0);
        ChannelGroup group;
        ASSERT_EQ(system.createChannelGroup("scheduled", &group), RESULT_OK);
        ASSERT_EQ(group.setVolume(0.7f), RESULT_OK);
        Channel first, second;
        ASSERT_EQ(system.playSound(-1, a, true, &first), RESULT_OK);
        ASSERT_EQ(first.setVolume(0.5f), RESULT_OK);
        ASSERT_EQ(first.setPan(-0.3f), RESULT_OK);
        // 30,000 against the sound's own 22,050 Hz plays it about 1.36 times as fast, which puts
        // resampling into the comparison.
        ASSERT_EQ(first.setFrequency(30000.0f), RESULT_OK);
        ASSERT_EQ(first.setPaused(false), RESULT_OK);
        ASSERT_EQ(system.playSound(-1, b, true, &second), RESULT_OK);
        ASSERT_EQ(second.setChannelGroup(group), RESULT_OK);
        // The clock is passed as high and low halves, so this is clock 3000. The sine's 3000
        // samples are over before the end set at 9000.
        ASSERT_EQ(second.setDelay(DELAYTYPE_DSPCLOCK_START, 0, 3000), RESULT_OK);
        ASSERT_EQ(second.setDelay(DELAYTYPE_DSPCLOCK_END, 0, 9000), RESULT_OK);
        ASSERT_EQ(second.setPaused(false), RESULT_OK);
    }
};
} // namespace

TEST(SDLDisk, TheFileEqualsTheOfflineRenderOfTheSameCommands)
{
    const char* path = std::getenv("SDL_DISKAUDIOFILE");
    ASSERT_NE(path, nullptr) << "SDL_DISKAUDIOFILE is set in this test's environment";
    // The folder must exist before the system opens, as creating a file does not create its parent
    // folders.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    Commands commands;
    Hold hold;
    {
        // Only the start hook is given. The mixer waits in it until Release, so it cannot mix a
        // block with half of the commands applied.
        SDLSystem sdl(1024, 4, &Hold::Started, nullptr, &hold);
        ASSERT_EQ(sdl.initResult, RESULT_OK);
        // Everything is in place before the first block is mixed.
        commands.Apply(sdl.system);
        hold.Release();
        ASSERT_TRUE(WaitFor([&] { return OutputClock(sdl.system) >= 20000; }));
        // Closed before the file is read, so that no block is still on its way to it.
        ASSERT_EQ(sdl.system.close(), RESULT_OK);
    }
    const std::vector<float> written = ReadFloats(path);
    // Two interleaved values make one frame.
    const unsigned frames = unsigned(written.size() / 2);
    ASSERT_GE(frames, 20000u);

    OfflineSystem offline;
    commands.Apply(offline.system);
    std::vector<float> rendered = offline.Render(frames);
    // Starting at the size, first keeps an impossible index when nothing differs.
    size_t differing = 0, first = written.size();
    for (size_t i = 0; i < written.size(); ++i)
        if (written[i] != rendered[i])
        {
            ++differing;
            first = std::min(first, i);
        }
    EXPECT_EQ(differing, 0u) << "first at value " << first << " of " << written.size();
    // The scheduled sine is in there: silent before clock 3000, sounding after.
    float loudest = 0;
    for (unsigned f = 3000; f < 9000; ++f)
        loudest = std::max(loudest, std::fabs(rendered[2 * f + 1] - rendered[2 * 2999 + 1]));
    EXPECT_GT(loudest, 0.1f);
}

// A stepped output's file is the mix of its steps, frame for frame, however late the steps come:
// the device waits for them instead of writing silence. Sounds played before a step start at its
// first frame: played before steps 3 and 10 of 1,470 frames (a frame of 1/30 s), with the caller
// stalling longer than a step's sound between some steps, they start at frames 4,410 and 14,700.
TEST(SDLDisk, ASteppedOutputsFileHoldsItsStepsWhateverTheirPace)
{
    const char* path = std::getenv("SDL_DISKAUDIOFILE");
    ASSERT_NE(path, nullptr) << "SDL_DISKAUDIOFILE is set in this test's environment";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // 600 frames end well inside a step of 1,470, so silence separates the two sounds and each
    // gives its own onset.
    std::vector<int16_t> beep(600, int16_t(20000));
    constexpr unsigned kStep = 1470;
    constexpr int kSteps = 16;
    {
        SDLSystem sdl(1024, 4, nullptr, nullptr, nullptr, true);
        ASSERT_EQ(sdl.initResult, RESULT_OK);
        Sound sound = MakePcm16Sound(sdl.system, beep, 1, 44100, 0);
        for (int step = 0; step < kSteps; ++step)
        {
            if (step == 3 || step == 10)
            {
                Channel channel;
                ASSERT_EQ(sdl.system.playSound(-1, sound, false, &channel), RESULT_OK);
            }
            // Steps 1, 5, 9 and 13 come 80 ms late, while a step holds only about 33 ms of sound.
            if (step % 4 == 1)
                std::this_thread::sleep_for(std::chrono::milliseconds(80));
            ASSERT_EQ(sdl.system.stepOutput(kStep), RESULT_OK) << "step " << step;
        }
        EXPECT_EQ(sdl.system.stepOutput(0), RESULT_OK) << "an empty step";
        ASSERT_EQ(sdl.system.close(), RESULT_OK);
    }
    const std::vector<float> written = ReadFloats(path);
    // At least 16 * 1,470 = 23,520 frames; the file may hold more.
    ASSERT_GE(written.size() / 2, size_t(kStep) * kSteps) << "every step reached the file";
    std::vector<unsigned> onsets;
    bool sounding = false;
    for (size_t f = 0; f < written.size() / 2; ++f)
    {
        // Looks at the first value of each frame. The beep is a constant level, so it crosses the
        // threshold once on its way up and is not split into several onsets.
        const bool now = std::fabs(written[2 * f]) > 0.1f;
        if (now && !sounding)
            onsets.push_back(unsigned(f));
        sounding = now;
    }
    // SDL may write one buffer of silence while the device is still paused at its opening (seen on a
    // slow machine): everything after it moves by that buffer, nothing else.
    ASSERT_EQ(onsets.size(), 2u);
    // The first sound belongs at frame 4,410. The subtraction is unsigned, so an earlier onset
    // wraps to a huge number and fails the check below.
    const unsigned lead = onsets[0] - 3 * kStep;
    EXPECT_TRUE(lead == 0 || lead == 1024) << "the first sound at " << onsets[0];
    // Any lead cancels out in the difference, which must be exactly 7 * 1,470 = 10,290 frames.
    EXPECT_EQ(onsets[1] - onsets[0], 7 * kStep) << "seven steps apart, whatever their pace";
}


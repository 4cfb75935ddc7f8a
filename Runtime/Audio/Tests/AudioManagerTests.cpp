// The audio manager on the recording fake: the order of InitFMOD's calls and their failure
// prefixes, the driver and speaker-mode choices, the close and the per-frame update, the memory
// labels and the settings' serialized layout.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Platform/Audio/RecordingAudioKit.h"
#include "Runtime/Audio/AudioFilter.h"
#include "Runtime/Audio/AudioKitMemory.h"
#include "Runtime/Audio/Tests/AudioTestSupport.h"
#include "Runtime/Core/Files/CommandLine.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/Tests/ManagerTestSupport.h"
#include "Runtime/Core/Modules/ModuleInterfaces.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Transfers/BinaryWriteTransfer.h"
#include "Runtime/Serialize/Transfers/TransferFlags.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"

using namespace AudioKit;
using AudioTesting::ScopedAudioManager;

namespace
{
// One driver whose preferred speaker mode is driverMode.
void ScriptDriver(RecordingAudioKit& kit, int driverMode, int drivers = 1, bool count = true, bool caps = true)
{
    // count and caps let a caller leave one operation unscripted, as the failing-step test does
    // for the operation it makes fail with Answer.
    if (count)
        kit.On<System, int*>("System::getNumDrivers", [drivers](System, int* count) {
            *count = drivers;
            return RESULT_OK;
        });
    // The driver reports capabilities 0x5, which a test later finds in GetDriverCaps, and the
    // given speaker mode.
    if (caps)
        kit.On<System, int, unsigned*, int*, int*>("System::getDriverCaps",
                                               [driverMode](System, int, unsigned* caps, int*, int* mode) {
                                                   *caps = 0x5;
                                                   *mode = driverMode;
                                                   return RESULT_OK;
                                               });
}

// The driver data's address differs from run to run.
std::vector<std::string> WithoutDriverDataAddress(std::vector<std::string> calls)
{
    // The list is taken by value, so the kit's own record of calls is left as it was.
    for (std::string& call : calls)
    {
        // rfind with position 0 tests for a prefix. The text after the last comma is replaced, so
        // a call ending in an address becomes "System::init(System#0, 100, 0, data)" and can be
        // compared as a string.
        if (call.rfind("System::init(", 0) == 0)
            call = call.substr(0, call.rfind(", ")) + ", data)";
    }
    return calls;
}

void SetCommandLine(std::vector<const char*> arguments)
{
    // The parser expects the program name as the first argument. An empty list therefore leaves
    // just that name and clears the options of an earlier test.
    arguments.insert(arguments.begin(), "corva-arcade");
    ParseCommandLine((int)arguments.size(), arguments.data());
}

// The complete start-up in order, for one driver and no options. Group 1 is the master and 2 to 5
// are the created groups in the order of their names, so addGroup, which takes the parent first,
// builds two chains: 1, 2, 3 with effects and 1, 4, 5 without. Each UseVol group hangs below its
// IgnoreVol group.
const std::vector<std::string> kInitCalls = {
    "Debug_SetLevel(0)",
    "Memory_Initialize(null, 0, callback, callback, callback, 4294967295)",
    "System_Create(out)",
    "System::getNumDrivers(System#0, out)",
    "System::getDriver(System#0, out)",
    "System::getDriverCaps(System#0, 0, out, out, out)",
    "System::setSpeakerMode(System#0, 2)",
    "System::setThreadHooks(System#0, callback, callback, null)",
    "System::init(System#0, 100, 0, data)",
    "System::setStreamBufferSize(System#0, 64000, 8)",
    "System::setCallback(System#0, callback)",
    "System::set3DRolloffCallback(System#0, null)",
    "System::getMasterChannelGroup(System#0, out)",
    "System::createChannelGroup(System#0, \"FX_IgnoreVol\", out)",
    "System::createChannelGroup(System#0, \"FX_UseVol\", out)",
    "System::createChannelGroup(System#0, \"NoFX_IgnoreVol\", out)",
    "System::createChannelGroup(System#0, \"NoFX_UseVol\", out)",
    "ChannelGroup::addGroup(ChannelGroup#1, ChannelGroup#2)",
    "ChannelGroup::addGroup(ChannelGroup#2, ChannelGroup#3)",
    "ChannelGroup::addGroup(ChannelGroup#1, ChannelGroup#4)",
    "ChannelGroup::addGroup(ChannelGroup#4, ChannelGroup#5)",
};
} // namespace

// Runs the manager against a kit that records each call as text and answers as scripted. A test
// scripts the driver first, then makes a manager and starts it with InitFMOD or OnAfterLoad, and
// finally compares the recorded calls.
class AudioManagerFake : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The command line is process-wide state that InitFMOD reads, so it is emptied before and
        // after each test.
        SetCommandLine({});
        kit.Install();
    }
    void TearDown() override { SetCommandLine({}); }
    RecordingAudioKit kit;
};

TEST_F(AudioManagerFake, InitFMODMakesTheSystemAndTheGroupTreeInOrder)
{
    ScopedAudioManager manager(false);
    ScriptDriver(kit, 6);
    AudioSessionDriverData seen;
    // The driver data is copied while System::init is running, because the pointer is only known
    // to be good during that call.
    kit.On<System, int, unsigned, void*>("System::init", [&seen](System, int, unsigned, void* data) {
        seen = *static_cast<AudioSessionDriverData*>(data);
        return RESULT_OK;
    });
    ASSERT_TRUE(manager->InitFMOD());
    // The whole list is compared, so an added, dropped or reordered call fails here. The driver
    // offers mode 6, yet mode 2 is requested because the default fits within it.
    EXPECT_EQ(WithoutDriverDataAddress(kit.calls), kInitCalls);
    EXPECT_EQ(manager->GetActiveSpeakerMode(), 2);
    EXPECT_EQ(manager->GetDriverCaps(), 0x5u);
    // Without player settings: ambient, mixing with other audio.
    EXPECT_EQ(seen.sessionCategory, 1);
    EXPECT_FALSE(seen.forceSpeakerOutput);
    EXPECT_TRUE(seen.forceMixWithOthers);
    EXPECT_TRUE(manager->GetChannelGroup_FX_IgnoreVolume());
    EXPECT_TRUE(manager->GetChannelGroup_NoFX_UseVolume());
}

TEST_F(AudioManagerFake, EveryFailingStepEndsInitWithItsPrefixAndKeepsTheError)
{
    // nth is the number of the call that fails. For the group steps it lies in the middle of a
    // series, to show that the series stops there and not just at its first call.
    struct Step
    {
        const char* op;
        int nth;
        const char* prefix;
    };
    const Step steps[] = {
        {"System_Create", 1, "FMOD failed to initialize ... "},
        {"System::getNumDrivers", 1, "FMOD failed to get number of drivers ... "},
        {"System::getDriverCaps", 1, "FMOD failed to get driver capabilities ... "},
        {"System::init", 1, "FMOD failed to initialize ... "},
        {"System::setStreamBufferSize", 1, "FMOD failed to initialize ... "},
        {"System::setCallback", 1, "FMOD failed to setup system callbacks ... "},
        {"System::set3DRolloffCallback", 1, "FMOD failed to setup channel callbacks ... "},
        {"System::getMasterChannelGroup", 1, "FMOD failed to setup channel groups ... "},
        {"System::createChannelGroup", 3, "FMOD failed to setup channel groups ... "},
        {"ChannelGroup::addGroup", 4, "FMOD failed to setup channel groups ... "},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.op);
        // A kit for each step starts the counts at zero. The manager is declared after it and so
        // is destroyed first, while the kit behind its handles still exists.
        RecordingAudioKit stepKit;
        stepKit.Install();
        const std::string op = step.op;
        // The operation under test gets no scripted handler, which leaves its result to the Answer
        // below.
        ScriptDriver(stepKit, 2, 1, op != "System::getNumDrivers", op != "System::getDriverCaps");
        stepKit.Answer(step.op, RESULT_INVALID_PARAM, step.nth);
        ScopedAudioManager manager(false);
        CoreTesting::LogCapture log;
        EXPECT_FALSE(manager->InitFMOD());
        EXPECT_EQ(manager->GetLastErrorCode(), RESULT_INVALID_PARAM);
        // The manager keeps both the code and its text, so a caller can ask for them after the log
        // line has gone by.
        EXPECT_EQ(manager->GetLastError(), FMODErrorString(RESULT_INVALID_PARAM));
        EXPECT_EQ(log.Count(std::string(step.prefix) + FMODErrorString(RESULT_INVALID_PARAM)), 1);
        // Nothing after the failing call was asked for.
        EXPECT_EQ(stepKit.calls.back().rfind(step.op, 0), 0u) << stepKit.calls.back();
        // Equal to nth: the failing call is neither retried nor followed by another of its kind.
        EXPECT_EQ(stepKit.Count(step.op), step.nth);
        // What was made before the failure stays: the system exists unless its creation failed.
        EXPECT_EQ((bool)manager->GetFMODSystem(), std::string(step.op) != "System_Create");
        // The fixture's kit takes over again before stepKit is destroyed at the end of the round.
        kit.Install();
    }
}

TEST_F(AudioManagerFake, WithoutADriverTheOutputIsNoSoundAndInitGoesOn)
{
    ScopedAudioManager manager(false);
    ScriptDriver(kit, 2, 0);
    ASSERT_TRUE(manager->InitFMOD());
    // With zero drivers the manager selects output 2 instead of giving up, and System::init still
    // runs once.
    const std::vector<std::string> outputs = kit.CallsOf("System::setOutput");
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0], "System::setOutput(System#0, 2)");
    EXPECT_EQ(kit.Count("System::init"), 1);

    RecordingAudioKit failing;
    failing.Install();
    ScriptDriver(failing, 2, 0);
    // Given without a call number, the answer holds for each call of that operation; with a
    // number, as in the fallback test, it holds for that one call.
    failing.Answer("System::setOutput", RESULT_OUTPUT_INIT);
    ScopedAudioManager second(false);
    CoreTesting::LogCapture log;
    EXPECT_FALSE(second->InitFMOD());
    EXPECT_EQ(log.Count(std::string("FMOD failed to initialize nosound device ... ") + FMODErrorString(RESULT_OUTPUT_INIT)),
              1);
    kit.Install();
}

TEST_F(AudioManagerFake, SpeakerModeFollowsTheDriverUnlessTheDefaultIsSevenOrFits)
{
    struct Case
    {
        int defaultMode, driverMode, requested;
    };
    // The lower of default and driver mode is requested, except that 7 is taken whatever the
    // driver says. Default 6 on a driver of 2 gives 2, and 1 on a driver of 0 gives 0. Defaults
    // outside the range, 9 and -1, count as 2 before the comparison.
    const Case cases[] = {{2, 6, 2}, {6, 2, 2}, {7, 2, 7}, {5, 5, 5}, {1, 0, 0}, {9, 6, 2}, {-1, 6, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "default " << c.defaultMode << " driver " << c.driverMode);
        RecordingAudioKit caseKit;
        caseKit.Install();
        ScriptDriver(caseKit, c.driverMode);
        ScopedAudioManager manager(false);
        manager->SetDefaultSpeakerMode(c.defaultMode);
        ASSERT_TRUE(manager->InitFMOD());
        const std::vector<std::string> modes = caseKit.CallsOf("System::setSpeakerMode");
        // One request means that the first choice was accepted and the stereo fallback was not
        // used.
        ASSERT_EQ(modes.size(), 1u);
        EXPECT_EQ(modes[0], "System::setSpeakerMode(System#0, " + std::to_string(c.requested) + ")");
        kit.Install();
    }
}

TEST_F(AudioManagerFake, ARefusedSpeakerModeFallsBackToStereoWithTheError)
{
    ScriptDriver(kit, 6);
    // Just the first request is refused, so the second one, for mode 2, can succeed and
    // initialisation goes on.
    kit.Answer("System::setSpeakerMode", RESULT_INVALID_PARAM, 1);
    ScopedAudioManager manager(false);
    // 5 fits a driver of mode 6, so it is the mode asked for first and cannot be confused with the
    // fallback of 2.
    manager->SetDefaultSpeakerMode(5);
    CoreTesting::LogCapture log;
    ASSERT_TRUE(manager->InitFMOD());
    const std::vector<std::string> modes = kit.CallsOf("System::setSpeakerMode");
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0], "System::setSpeakerMode(System#0, 5)");
    EXPECT_EQ(modes[1], "System::setSpeakerMode(System#0, 2)");
    EXPECT_EQ(log.Count("FMOD could not set speaker mode to the one specified in the project settings. Falling back "
                        "to stereo."),
              1);

    // Both refused: the second result ends the initialisation.
    RecordingAudioKit both;
    both.Install();
    ScriptDriver(both, 6);
    both.Answer("System::setSpeakerMode", RESULT_INVALID_PARAM);
    ScopedAudioManager second(false);
    EXPECT_FALSE(second->InitFMOD());
    EXPECT_EQ(log.Count(std::string("FMOD failed to set speaker mode ... ") + FMODErrorString(RESULT_INVALID_PARAM)), 1);
    kit.Install();
}

TEST_F(AudioManagerFake, CommandLineSetsDebugLevelAndProfilerAndBufferSizeIsOnlySetWhenGiven)
{
    // flags is the value expected in System::init. The debug level must be a whole number from its
    // first to its last character: "3" gives 3, while "loud" and "3x" both give 0.
    struct Case
    {
        std::vector<const char*> arguments;
        const char* debugCall;
        unsigned flags;
    };
    const Case cases[] = {
        {{"-fmoddebuglevel", "3"}, "Debug_SetLevel(3)", 0},
        {{}, "Debug_SetLevel(0)", 0},
        {{"-fmoddebuglevel", "loud"}, "Debug_SetLevel(0)", 0},
        {{"-fmoddebuglevel", "3x"}, "Debug_SetLevel(0)", 0},
        {{"-fmodprofiler"}, "Debug_SetLevel(0)", 0x20},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.debugCall);
        // The options have to be in place before InitFMOD, which reads them as it runs.
        SetCommandLine(c.arguments);
        RecordingAudioKit caseKit;
        caseKit.Install();
        ScriptDriver(caseKit, 2);
        ScopedAudioManager manager(false);
        ASSERT_TRUE(manager->InitFMOD());
        // The debug level is set before any other call to the kit, even before the memory
        // callbacks and the system.
        EXPECT_EQ(caseKit.calls.front(), c.debugCall);
        EXPECT_EQ(WithoutDriverDataAddress(caseKit.CallsOf("System::init")).front(),
                  "System::init(System#0, 100, " + std::to_string(c.flags) + ", data)");
        EXPECT_EQ(caseKit.Count("System::setDSPBufferSize"), 0) << "m_DSPBufferSize 0 keeps the kit's default";
        kit.Install();
    }
    SetCommandLine({});
}

TEST_F(AudioManagerFake, CloseFMODForgetsTheGroupsKeepsTheSystemAndUpdateStillRunsIt)
{
    ScriptDriver(kit, 2);
    ScopedAudioManager manager(false);
    ASSERT_TRUE(manager->InitFMOD());
    // The record is emptied so that the list below holds the calls of CloseFMOD and nothing from
    // the start-up.
    kit.calls.clear();
    manager->CloseFMOD();
    // Both IgnoreVol groups go first and their UseVol children after them, then the system is
    // closed. It is closed but not released, which is why it can be initialised again below.
    const std::vector<std::string> expected = {
        "ChannelGroup::release(ChannelGroup#2)", "ChannelGroup::release(ChannelGroup#4)",
        "ChannelGroup::release(ChannelGroup#3)", "ChannelGroup::release(ChannelGroup#5)",
        "System::close(System#0)",
    };
    EXPECT_EQ(kit.calls, expected);
    EXPECT_FALSE(manager->GetChannelGroup_FX_IgnoreVolume());
    EXPECT_FALSE(manager->GetChannelGroup_FX_UseVolume());
    EXPECT_FALSE(manager->GetChannelGroup_NoFX_IgnoreVolume());
    EXPECT_FALSE(manager->GetChannelGroup_NoFX_UseVolume());
    EXPECT_FALSE(manager->GetMasterGroup());
    EXPECT_TRUE(manager->GetFMODSystem());
    kit.calls.clear();
    manager->Update();
    // The group handles are empty by now, and the update must cope with that: it makes a single
    // call, on the system.
    EXPECT_EQ(kit.calls, std::vector<std::string>{"System::update(System#0)"});

    // The kept system is initialised again without being made again.
    kit.calls.clear();
    ASSERT_TRUE(manager->InitFMOD());
    // The totals include the first InitFMOD, so 1 means that the second start added none. The
    // memory callbacks are likewise installed once.
    EXPECT_EQ(kit.Count("System_Create"), 1);
    EXPECT_EQ(kit.Count("Memory_Initialize"), 1);
}

TEST_F(AudioManagerFake, AwakeFromLoadInitialisesAppliesVolumeAndThreeDSettingsAndPlayHonoursThePause)
{
    ScriptDriver(kit, 2);
    ScopedAudioManager manager(false);
    std::vector<UInt8> bytes = ManagerTesting::WriteObject(*manager);
    // Loading does the initialisation by itself; InitFMOD is not called by the test.
    manager->OnAfterLoad(0);
    const std::vector<std::string> volumes = kit.CallsOf("ChannelGroup::setVolume");
    // Volume is applied to the two UseVol groups alone. Sounds in the IgnoreVol groups above them
    // keep their level because a group's volume acts on what lies below it.
    const std::vector<std::string> expected = {"ChannelGroup::setVolume(ChannelGroup#3, 1)",
                                               "ChannelGroup::setVolume(ChannelGroup#5, 1)"};
    EXPECT_EQ(volumes, expected);
    EXPECT_EQ(kit.CallsOf("System::set3DSettings").back(), "System::set3DSettings(System#0, 1, 1, 1)");

    manager->SetPause(true);
    // A handle with a number of its own, 7, is enough to recognise the sound in the recorded call.
    Sound sound(&kit, 7, 1);
    manager->PlaySound(sound, false);
    // The caller asks for a sound that is not paused, but the global pause wins and the channel
    // starts paused. The next call, after the pause has ended, passes false.
    EXPECT_EQ(kit.CallsOf("System::playSound").back(), "System::playSound(System#0, -1, Sound#7, true, out)");
    manager->SetPause(false);
    manager->PlaySound(sound, false);
    EXPECT_EQ(kit.CallsOf("System::playSound").back(), "System::playSound(System#0, -1, Sound#7, false, out)");

    kit.Answer("System::playSound", RESULT_CHANNEL_ALLOC);
    // A failed start gives back an empty channel, and the reason stays readable in
    // GetLastErrorCode.
    EXPECT_FALSE(manager->PlaySound(sound, false));
    EXPECT_EQ(manager->GetLastErrorCode(), RESULT_CHANNEL_ALLOC);
}

TEST_F(AudioManagerFake, SettingsThatAreNotFiniteNeverReachTheKit)
{
    ScriptDriver(kit, 2);
    ScopedAudioManager manager(false);
    const float nan = std::nanf("");
    std::vector<UInt8> bytes = ManagerTesting::WriteObject(*manager);
    // These 16 bytes lie over the first four settings in file order: volume, rolloff scale, speed
    // of sound and Doppler factor. The remaining nine bytes stay as the manager wrote them.
    float values[4] = {nan, INFINITY, 347.0f, -INFINITY};
    std::memcpy(bytes.data(), values, sizeof values);
    ASSERT_TRUE(ManagerTesting::ReadObject(*manager, bytes));
    manager->OnAfterLoad(0);
    EXPECT_EQ(kit.CallsOf("ChannelGroup::setVolume").front(), "ChannelGroup::setVolume(ChannelGroup#3, 0)");
    // The Doppler factor is the first number and the rolloff scale the last. Minus infinity became
    // 0 and plus infinity became the default of 1, just as the NaN volume was sent as 0 above.
    EXPECT_EQ(kit.CallsOf("System::set3DSettings").back(), "System::set3DSettings(System#0, 0, 1, 1)");
}

TEST_F(AudioManagerFake, ResultsFromNinetySixUpAreUnknownErrors)
{
    ScopedAudioManager manager(false);
    CoreTesting::LogCapture log;
    EXPECT_TRUE(manager->CheckFMODResult(0, "prefix "));
    // 96 is the first code without a text of its own. It still counts as a failure and is kept as
    // the last error code, while result 0 returns true and writes no log line.
    EXPECT_FALSE(manager->CheckFMODResult(96, "prefix "));
    EXPECT_EQ(manager->GetLastError(), "Unknown error.");
    EXPECT_EQ(manager->GetLastErrorCode(), 96);
    EXPECT_EQ(log.Count("prefix Unknown error."), 1);
    EXPECT_STREQ(FMODErrorString(0), "No errors.");
}

TEST(AudioKitMemory, TheKitsMemoryTypesPickTheirLabels)
{
    struct Case
    {
        unsigned type;
        MemoryLabel label;
    };
    // The type is matched as a whole value and not bit by bit: 3 and 5 get the general label
    // although they share bits with 1, 2 and 4. The upper half is ignored, so 0x10004 is treated
    // as 4 and 0xFFFF0001 as 1.
    const Case cases[] = {{0, kMemFMOD},           {1, kMemFMODStream}, {2, kMemFMODStream},
                          {3, kMemFMOD},           {4, kMemFMODSample}, {5, kMemFMOD},
                          {7, kMemFMOD},           {8, kMemFMODExtraDSP}, {9, kMemFMOD},
                          {0x10004, kMemFMODSample}, {0xFFFF0001, kMemFMODStream}};
    for (const Case& c : cases)
        EXPECT_EQ(AudioKitMemoryLabel(c.type), c.label) << c.type;
    void* block = AudioKitAlloc(100, 4, "test");
    ASSERT_NE(block, nullptr);
    // Blocks start on a 16-byte boundary.
    EXPECT_EQ((uintptr_t)block % 16, 0u);
    std::memset(block, 0x5A, 100);
    block = AudioKitRealloc(block, 400, 4, "test");
    ASSERT_NE(block, nullptr);
    // Index 99 is the last byte of the old block, so this shows that growing from 100 to 400 bytes
    // carried over the full contents. The old pointer is overwritten by the new one and must not
    // be used after the call.
    EXPECT_EQ(static_cast<unsigned char*>(block)[99], 0x5A);
    AudioKitFree(block, 4, "test");
}

namespace
{
// The settings as the binary writer lays them out: floats and ints little-endian, the bool one byte.
std::vector<UInt8> SettingsBytes(float volume, float rolloff, float speed, float doppler, int speaker, int buffer,
                                 bool disable, bool reduced)
{
    std::vector<UInt8> bytes;
    // The bytes are copied as they lie in memory, which gives the little-endian layout on a
    // little-endian host.
    auto put = [&bytes](const void* value, size_t size) {
        const UInt8* b = static_cast<const UInt8*>(value);
        bytes.insert(bytes.end(), b, b + size);
    };
    put(&volume, 4);
    put(&rolloff, 4);
    // The full form has six four-byte fields and the flag, 25 bytes; the reduced form has two
    // fields and the flag, 9 bytes.
    if (!reduced)
    {
        put(&speed, 4);
        put(&doppler, 4);
        put(&speaker, 4);
        put(&buffer, 4);
    }
    const UInt8 flag = disable ? 1 : 0;
    put(&flag, 1);
    return bytes;
}
} // namespace

TEST(AudioManagerLayout, SettingsReadAndWriteInOrderWithAnUnalignedBoolAndTheTypeTreeFlags)
{
    ScopedAudioManager manager(false);
    // No two fields share a value, so a swapped read or write order would show in the getters.
    const std::vector<UInt8> fixture = SettingsBytes(0.25f, 2.0f, 300.0f, 0.5f, 3, 512, true, false);
    ASSERT_TRUE(ManagerTesting::ReadObject(*manager, fixture));
    EXPECT_EQ(manager->GetVolume(), 0.25f);
    EXPECT_EQ(manager->GetRolloffScale(), 2.0f);
    EXPECT_EQ(manager->GetSpeedOfSound(), 300.0f);
    EXPECT_EQ(manager->GetDopplerFactor(), 0.5f);
    EXPECT_EQ(manager->GetDefaultSpeakerMode(), 3);
    EXPECT_EQ(manager->GetDSPBufferSize(), 512);
    EXPECT_TRUE(manager->IsAudioDisabled());
    EXPECT_EQ(ManagerTesting::WriteObject(*manager), fixture) << "25 bytes: nothing aligns after the bool";

    TypeTree tree;
    ManagerTesting::BuildObjectTypeTree(*manager, tree);
    const char* names[] = {"m_Volume", "Rolloff Scale", "m_SpeedOfSound", "Doppler Factor", "Default Speaker Mode",
                           "m_DSPBufferSize", "m_DisableAudio"};
    // The count has to be asserted before the loop, which indexes the children without a check.
    ASSERT_EQ(tree.m_Children.size(), 7u);
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(tree.m_Children[i]->m_Name, names[i]);
    // The volume carries flag 2048 and the rolloff scale, its neighbour of the same type, does
    // not.
    EXPECT_EQ(tree.m_Children[0]->m_MetaFlag & 2048u, 2048u);
    EXPECT_EQ(tree.m_Children[1]->m_MetaFlag & 2048u, 0u);
    EXPECT_EQ(tree.m_Children[6]->m_Type, "bool");
    EXPECT_EQ(tree.m_Children[6]->m_MetaFlag & (UInt32)kMetaAlignBytes, 0u) << "no alignment after the bool";

    // Writing for platform codes 18 and 20 leaves the four middle fields out; other targets keep them.
    for (SInt32 platform : {18, 20, 19, BinaryWriteTransfer::kRunningPlatform})
    {
        dynamic_array<UInt8> buffer;
        {
            MemoryCacheWriter writer(buffer);
            BinaryWriteTransfer transfer(0, platform);
            transfer.GetStream().Init(writer);
            manager->SerializeWrite(transfer);
            // Finish completes the stream before the inner scope ends and the buffer is compared.
            // The buffer is declared outside that scope so that it outlives the writer.
            transfer.GetStream().Finish();
        }
        // Computed from the platform code, so 19 and the running platform are checked against the
        // full 25 bytes. 19 lies between the two reduced codes and shows that they are not a
        // range.
        const bool reduced = platform == 18 || platform == 20;
        EXPECT_EQ(std::vector<UInt8>(buffer.begin(), buffer.end()),
                  SettingsBytes(0.25f, 2.0f, 300.0f, 0.5f, 3, 512, true, reduced))
            << platform;
    }
}

TEST(AudioManagerLayout, SettingsFromFilesAreClampedBeforeTheyReachTheKit)
{
    ScopedAudioManager manager(false);
    const float nan = std::nanf("");
    // Reading stores the values as they are; it is CheckConsistency that corrects them, so the log
    // is captured from here on.
    ASSERT_TRUE(ManagerTesting::ReadObject(
        *manager, SettingsBytes(nan, INFINITY, -INFINITY, nan, 12, -5, false, false)));
    CoreTesting::LogCapture log;
    manager->CheckConsistency();
    EXPECT_EQ(manager->GetVolume(), 0.0f) << "NaN takes the lower bound";
    EXPECT_EQ(manager->GetRolloffScale(), 1.0f) << "+infinity takes the default";
    EXPECT_EQ(manager->GetSpeedOfSound(), 0.0f);
    EXPECT_EQ(manager->GetDopplerFactor(), 0.0f);
    EXPECT_EQ(manager->GetDefaultSpeakerMode(), 2) << "outside 0 .. 8: the stereo fallback";
    EXPECT_EQ(manager->GetDSPBufferSize(), 0);
    EXPECT_EQ(log.Count("m_DSPBufferSize -5"), 1);

    // Finite settings stay as the file gives them.
    ASSERT_TRUE(ManagerTesting::ReadObject(*manager, SettingsBytes(1.5f, 3.0f, 10.0f, 2.0f, 7, 20000, false, false)));
    // A volume of 1.5 is above full level and is still kept, and speaker mode 7 lies inside 0 to
    // 8. The buffer size has an upper limit too: 20000 falls back to 0, and the rejected number is
    // logged as -5 was.
    manager->CheckConsistency();
    EXPECT_EQ(manager->GetVolume(), 1.5f);
    EXPECT_EQ(manager->GetRolloffScale(), 3.0f);
    EXPECT_EQ(manager->GetDefaultSpeakerMode(), 7);
    EXPECT_EQ(manager->GetDSPBufferSize(), 0);
    EXPECT_EQ(log.Count("m_DSPBufferSize 20000"), 1);
}

TEST(AudioModuleLink, TheModuleReplacesTheWeakDefaultAndFillsTheAudioSlot)
{
    // The class records have to be registered before the lookups below can find them.
    AudioTesting::EnsureAudioClassesInitialized();
    // The converse of the managers-from-file binary, which has no audio module.
    EXPECT_NE(GetIAudio(), nullptr);
    EXPECT_EQ(GetGlobalManagerSlots().classIDs[kAudioManagerSlot], AudioManager::ClassID);
    const ClassRecord* record = Object::FindClassRecord(AudioManager::ClassID);
    ASSERT_NE(record, nullptr);
    EXPECT_NE(record->factory, nullptr);
    ScopedAudioManager manager(false);
    // The scoped manager is the one that the global accessor hands out while it lives.
    EXPECT_EQ(GetAudioManagerIfExists(), &*manager);
    EXPECT_EQ(manager->GetDynamicClassID(), 11);
    EXPECT_TRUE(GetIAudio()->IsFormatSupported("a/b.wav"));
    // The extension is compared without regard to case and works for a URL as well as for a path.
    // A name without a dot has no extension and is refused.
    EXPECT_TRUE(GetIAudio()->IsFormatSupported("http://h/x.MP3"));
    EXPECT_FALSE(GetIAudio()->IsFormatSupported("x.ogg"));
    EXPECT_FALSE(GetIAudio()->IsFormatSupported("x.aiff"));
    EXPECT_FALSE(GetIAudio()->IsFormatSupported("noextension"));
    const ClassRecord* filter = Object::FindClassRecord(181);
    ASSERT_NE(filter, nullptr);
    EXPECT_TRUE(filter->isAbstract);
    EXPECT_EQ(Object::GetSuperClassID(181), 8);
    EXPECT_EQ(Object::GetSuperClassID(83), 130);
}

namespace
{
// A filter of the family with one parameter, as the six filters will be.
class OneParameterFilter final : public AudioFilter
{
public:
    // Until SetType is called, m_DSPType keeps the base class's value of 0x10000, for which no
    // unit is made.
    OneParameterFilter() : AudioFilter(kMemAudio, kCreateDeferRegistration) {}
    void SetType(int type) { m_DSPType = type; }

protected:
    // Runs only when there is a unit to write to; its one parameter makes each run visible as a
    // single setParameter call.
    void ApplyParameters(AudioKit::DSP dsp) override { dsp.setParameter(0, 5.0f); }
};
} // namespace

TEST_F(AudioManagerFake, FiltersMakeTheirUnitOnDemandBypassWhenDisabledAndSkipTheNoneType)
{
    ScriptDriver(kit, 2);
    ScopedAudioManager manager(false);
    ASSERT_TRUE(manager->InitFMOD());
    {
        OneParameterFilter none;
        // Cleared after the filter is made, so the empty record below speaks for AddToManager,
        // Update and GetDSP.
        kit.calls.clear();
        none.AddToManager();
        none.Update();
        EXPECT_FALSE(none.GetDSP()) << "type 0x10000 never makes a unit";
        EXPECT_TRUE(kit.calls.empty());
    }
    OneParameterFilter filter;
    filter.SetType(6);
    kit.calls.clear();
    filter.AddToManager();
    // AddToManager makes the unit, which has its bypass set at once, then sends the parameters and
    // sets the bypass again for the enabled state. The second setBypass is therefore expected and
    // not a repeat by accident.
    const std::vector<std::string> added = {"System::createDSPByType(System#0, 6, out)",
                                            "DSP::setBypass(DSP#1, false)", "DSP::setParameter(DSP#1, 0, 5)",
                                            "DSP::setBypass(DSP#1, false)"};
    EXPECT_EQ(kit.calls, added);
    kit.calls.clear();
    // Removing the filter bypasses the unit but keeps it; only ReleaseDSP gives it back. After
    // that, Update must not make a new one.
    filter.RemoveFromManager();
    filter.ReleaseDSP();
    filter.Update();
    const std::vector<std::string> removed = {"DSP::setBypass(DSP#1, true)", "DSP::release(DSP#1)"};
    EXPECT_EQ(kit.calls, removed) << "without a unit the parameters go nowhere";
    // GetDSPIfExists is used because GetDSP would make a unit on demand.
    EXPECT_FALSE(filter.GetDSPIfExists());
}

namespace
{
// Stands in for a source: the manager only hands sources to the member calls, which give back
// its links, channel and flags.
struct FakeSource
{
    // The links store the object's own address, cast to the source type, so that the manager's
    // lists give back a pointer which Fake can turn round. A copy would still point to the
    // original, so these objects must stay where they were made.
    FakeSource(RecordingAudioKit& kit, uint32_t channel)
        : links(reinterpret_cast<AudioSource*>(this)), channel(&kit, channel, 1)
    {
    }
    AudioSourceManagerLinks links;
    AudioKit::Channel channel;
    bool paused = false;
    bool playing = true;
    bool scheduledStart = false;
    UInt64 resumedWithTicks = 0;
    int oneShotsUnpaused = 0;
};

FakeSource& Fake(AudioSource& source)
{
    // Valid just for pointers that came from AsSource. A real source passed here would be read
    // with the wrong layout.
    return *reinterpret_cast<FakeSource*>(&source);
}

// Installs member calls over FakeSource for the scope; the manager's own walks do the rest.
struct ScopedFakeSourceCalls
{
    ScopedFakeSourceCalls()
    {
        AudioMemberCalls& calls = GetAudioMemberCalls();
        // The table of member calls is global, so the old entries are kept by value and put back
        // in the destructor. Otherwise later tests would treat their sources as FakeSource.
        saved = calls;
        calls.sourceLinks = [](AudioSource& s) -> AudioSourceManagerLinks& { return Fake(s).links; };
        calls.sourceMainChannel = [](AudioSource& s) { return Fake(s).channel; };
        calls.sourceIsPaused = [](AudioSource& s) { return Fake(s).paused; };
        calls.sourceIsPlaying = [](AudioSource& s) { return Fake(s).playing; };
        calls.sourceMarkScheduledStart = [](AudioSource& s) { Fake(s).scheduledStart = true; };
        calls.sourcePauseForGlobalPause = [](AudioSource& s) {
            Fake(s).paused = true;
            Fake(s).channel.setPaused(true);
        };
        // The resume call itself returns the source to the playing list: false selects that list
        // instead of the paused one. The manager therefore moves sources between lists while it is
        // walking them.
        calls.sourceResumeFromGlobalPause = [](AudioSource& s, UInt64 ticks) {
            Fake(s).paused = false;
            Fake(s).resumedWithTicks = ticks;
            GetAudioManager().MoveSourceToList(&s, false);
        };
        calls.sourceUnpauseOneShots = [](AudioSource& s) { ++Fake(s).oneShotsUnpaused; };
    }
    ~ScopedFakeSourceCalls() { GetAudioMemberCalls() = saved; }
    AudioMemberCalls saved;
};

AudioSource* AsSource(FakeSource& fake)
{
    return reinterpret_cast<AudioSource*>(&fake);
}
} // namespace

TEST_F(AudioManagerFake, ScheduledStartsUseTheClockAndTheGlobalPauseShiftsThem)
{
    ScriptDriver(kit, 2);
    // Captured by reference, so the test moves time by assigning to it. The kit reports the clock
    // as two 32-bit halves, which the handler splits.
    UInt64 clock = 1000;
    kit.On<System, unsigned*, unsigned*>("System::getDSPClock", [&clock](System, unsigned* hi, unsigned* lo) {
        *hi = (unsigned)(clock >> 32);
        *lo = (unsigned)clock;
        return RESULT_OK;
    });
    kit.On<System, int*, int*, int*, int*, int*, int*>(
        "System::getSoftwareFormat", [](System, int* rate, int*, int*, int*, int*, int*) {
            *rate = 44100;
            return RESULT_OK;
        });
    ScopedAudioManager manager(false);
    ASSERT_TRUE(manager->InitFMOD());
    ScopedFakeSourceCalls calls;
    FakeSource relative(kit, 21), absolute(kit, 22), now(kit, 23);
    // A negative time is a delay counted from now, a positive one is a point on the clock, and
    // zero starts at once.
    manager->ScheduleSource(AsSource(relative), -1.0);
    manager->ScheduleSource(AsSource(absolute), 2.0);
    manager->ScheduleSource(AsSource(now), 0.0);
    // The new time replaces the old one, so -0.5 counts and -1.0 is forgotten. The order is now
    // absolute, now, relative, which is why channel 22 comes before 21 below.
    manager->ScheduleSource(AsSource(relative), -0.5) ;
    EXPECT_EQ(manager->GetScheduledSources().size_slow(), 3) << "scheduling again moves the source to the end";
    kit.calls.clear();
    manager->Update();
    const std::vector<std::string> delays = kit.CallsOf("Channel::setDelay");
    // The absolute start is 2 × 44100 = 88200 and does not add the current clock of 1000. The
    // relative start does: 1000 + 0.5 × 44100 = 23050.
    const std::vector<std::string> expected = {
        "Channel::setDelay(Channel#22, 1, 0, 88200)",         // absolute: 2 s on the pause-free clock
        "Channel::setDelay(Channel#21, 1, 0, 23050)",         // relative: now + 0.5 s
    };
    EXPECT_EQ(delays, expected);
    EXPECT_TRUE(absolute.scheduledStart);
    EXPECT_FALSE(now.scheduledStart) << "no delay, no scheduled start";
    // All three channels get a setPaused call in the update, with or without a delay.
    EXPECT_EQ(kit.CallsOf("Channel::setPaused").size(), 3u);
    EXPECT_TRUE(manager->GetScheduledSources().empty());
    EXPECT_EQ(manager->GetPlayingSources().size_slow(), 3);
    EXPECT_EQ(kit.calls.back(), "System::update(System#0)");

    // A two-second pause: every playing source is held, then resumed with the ticks it spent.
    clock = 5000;
    manager->SetPause(true);
    EXPECT_EQ(manager->GetPausedSources().size_slow(), 3);
    EXPECT_TRUE(manager->GetPlayingSources().empty());
    EXPECT_TRUE(relative.paused);
    // 88200 ticks later is two seconds at 44100. The pause is measured on the kit's clock, not in
    // wall time.
    clock = 5000 + 88200;
    manager->SetPause(false);
    EXPECT_EQ(manager->GetAccumulatedPauseTicks(), 88200u);
    EXPECT_EQ(relative.resumedWithTicks, 88200u);
    EXPECT_EQ(absolute.resumedWithTicks, 88200u);
    EXPECT_EQ(manager->GetPlayingSources().size_slow(), 3);
    EXPECT_EQ(absolute.oneShotsUnpaused, 1);

    // An absolute time keeps its meaning: the pause's ticks are added.
    manager->ScheduleSource(AsSource(absolute), 2.0);
    kit.calls.clear();
    manager->Update();
    // 2 s is 88200 ticks, and the 88200 ticks of the pause are added: 176400.
    EXPECT_EQ(kit.CallsOf("Channel::setDelay"), std::vector<std::string>{"Channel::setDelay(Channel#22, 1, 0, 176400)"});

    // Scheduled during the global pause: started paused, into the paused list.
    manager->SetPause(true);
    FakeSource late(kit, 24);
    late.paused = false;
    manager->ScheduleSource(AsSource(late), 0.0);
    kit.calls.clear();
    manager->Update();
    EXPECT_EQ(kit.CallsOf("Channel::setPaused"), std::vector<std::string>{"Channel::setPaused(Channel#24, true)"});
    EXPECT_TRUE(late.links.node.IsInList());
    manager->RemoveSource(AsSource(late));
    EXPECT_FALSE(late.links.node.IsInList());
    manager->SetPause(false);
    // The manager's lists still link to these local objects, so they are taken out before they go
    // out of scope.
    for (FakeSource* s : {&relative, &absolute, &now})
        manager->RemoveSource(AsSource(*s));
}

TEST_F(AudioManagerFake, AChangedSpeakerModeRebuildsTheKitOnLoadAndListenerAttributesKeepTheirOrder)
{
    // A driver of mode 8 leaves room for the 5 chosen below, so the request is not lowered.
    ScriptDriver(kit, 8);
    ScopedAudioManager manager(false);
    manager->OnAfterLoad(0);
    EXPECT_EQ(kit.Count("System::init"), 1);
    manager->OnAfterLoad(0);
    EXPECT_EQ(kit.Count("System::init"), 1) << "the same mode: nothing is rebuilt";
    // Setting the mode changes nothing in the kit by itself; the next load sees the difference,
    // closes the system and initialises it again.
    manager->SetDefaultSpeakerMode(5);
    manager->OnAfterLoad(0);
    EXPECT_EQ(kit.Count("System::close"), 1);
    EXPECT_EQ(kit.Count("System::init"), 2);
    EXPECT_EQ(kit.CallsOf("System::setSpeakerMode").back(), "System::setSpeakerMode(System#0, 5)");
    EXPECT_EQ(manager->GetActiveSpeakerMode(), 5);

    // The manager takes up before forward, while the kit's call takes forward before up. The two
    // vectors differ so that a mix-up would show.
    manager->UpdateListenerAttributes(Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(0, 1, 0), Vector3f(0, 0, 1));
    EXPECT_EQ(kit.CallsOf("System::set3DListenerAttributes").back(),
              "System::set3DListenerAttributes(System#0, 0, (1, 2, 3), (4, 5, 6), (0, 0, 1), (0, 1, 0))")
        << "position, velocity, forward, up";
}

TEST_F(AudioManagerFake, SoundCreationConvertsPathsRetriesWithTheSoftwareDecoderAndKeepsFailures)
{
    ScriptDriver(kit, 2);
    ScopedAudioManager manager(false);
    ASSERT_TRUE(manager->InitFMOD());
    // Filled by the handler, one entry for each createSound call, to show what changed between the
    // first try and the second.
    std::vector<std::string> names;
    std::vector<int> types;
    std::vector<int> policies;
    kit.On<System, const char*, unsigned, CreateSoundExInfo*, Sound*>(
        "System::createSound", [&](System, const char* name, unsigned mode, CreateSoundExInfo* info, Sound* sound) {
            // In this mode the name is a string of 16-bit units behind a char pointer. Each unit
            // is narrowed to one char, which is enough for the plain ASCII path used here.
            if (mode & MODE_UNICODE)
            {
                std::string text;
                for (const UInt16* c = reinterpret_cast<const UInt16*>(name); *c; ++c)
                    text += (char)*c;
                names.push_back(text);
            }
            types.push_back(info->suggestedSoundType);
            policies.push_back(info->audioQueuePolicy);
            *sound = Sound(&kit, 40 + (int)types.size(), 1);
            // The first try fails with an unsupported format and gets sound 41; the second
            // succeeds with 42, which is the handle that must appear in setMode below.
            return types.size() == 1 ? RESULT_UNSUPPORTED_FORMAT : RESULT_OK;
        });
    CreateSoundExInfo info;
    // The caller asks for MPEG. The manager first swaps in the audio queue type and returns to
    // MPEG after the refusal.
    info.suggestedSoundType = SOUND_TYPE_MPEG;
    Sound sound = manager->CreateFMODSound("Data/clip.resS", info, MODE_CREATESTREAM | MODE_3D, false);
    ASSERT_TRUE(sound);
    EXPECT_EQ(names, (std::vector<std::string>{"Data/clip.resS", "Data/clip.resS"}));
    EXPECT_EQ(types, (std::vector<int>{SOUND_TYPE_AUDIOQUEUE, SOUND_TYPE_MPEG})) << "the hardware decoder, then MPEG";
    EXPECT_EQ(policies, (std::vector<int>{1, 1})) << "software only without use-hardware";
    EXPECT_EQ(kit.CallsOf("Sound::setMode").back(), "Sound::setMode(Sound#42, 1)") << "loop off";

    kit.On<System, const char*, unsigned, CreateSoundExInfo*, Sound*>(
        "System::createSound", [](System, const char*, unsigned, CreateSoundExInfo*, Sound*) { return RESULT_FORMAT; });
    // An error on each try must come back as an empty sound, with the code and text kept in the
    // manager.
    EXPECT_FALSE(manager->CreateFMODSound("x", info, MODE_OPENMEMORY, false));
    EXPECT_EQ(manager->GetLastErrorCode(), RESULT_FORMAT);
    EXPECT_EQ(manager->GetLastError(), FMODErrorString(RESULT_FORMAT));
}

TEST_F(AudioManagerFake, WebSoundsOpenWithTheirTypesModeAndTheRequestsFileCallbacks)
{
    ScriptDriver(kit, 2);
    ScopedAudioManager manager(false);
    ASSERT_TRUE(manager->InitFMOD());
    struct Case
    {
        bool threeD;
        int type;
        bool stream;
        unsigned mode;
    };
    // Bits expected in all four rows. In this table 0x50 and 0x100 go with 3D sounds that do not
    // stream, and 0x48 and 0x80 with streams that are not 3D. The first row adds up to 0x400C152.
    const unsigned base = 0x2 | 0x4000000;
    const Case cases[] = {
        {true, 13, false, base | 0x50 | 0x8000 | 0x100 | 0x4000},
        {false, 13, true, base | 0x48 | 0x8000 | 0x80},
        {true, 20, false, base | 0x50 | 0x2000000 | 0x100},
        {false, 16, true, base | 0x1000 | 0x48 | 0x2000000 | 0x80},
    };
    for (const Case& c : cases)
    {
        kit.calls.clear();
        // One byte gives the request an address of its own to pass along.
        char request[1];
        manager->CreateFMODSoundFromWWW(reinterpret_cast<WWW*>(request), c.threeD, c.type, 2, 22050, 1, c.stream);
        const std::vector<std::string> created = kit.CallsOf("System::createSound");
        ASSERT_EQ(created.size(), 1u);
        char mode[16];
        std::snprintf(mode, sizeof mode, "0x%X", c.mode);
        // The separators on both sides make the mode match as a whole argument and not as part of
        // a longer number.
        EXPECT_NE(created[0].find(std::string(", ") + mode + ", "), std::string::npos) << created[0];
        EXPECT_NE(created[0].find("frequency=22050, format=2, type=" + std::to_string(c.type) + ", decode=16384, pcm=false, files=true"),
                  std::string::npos)
            << created[0];
    }
}

TEST_F(AudioManagerFake, TheDeviceCallbackMovesToTheNewDefaultDeviceAndSaysWhenItCannot)
{
    ScriptDriver(kit, 2);
    SystemCallback callback = nullptr;
    // Keeps the function that InitFMOD registers, so that the test can call it as the kit would
    // when a device changes.
    kit.On<System, SystemCallback>("System::setCallback", [&callback](System, SystemCallback given) {
        callback = given;
        return RESULT_OK;
    });
    ScopedAudioManager manager(false);
    ASSERT_TRUE(manager->InitFMOD());
    ASSERT_NE(callback, nullptr);
    CoreTesting::LogCapture log;
    kit.calls.clear();
    EXPECT_EQ(callback(kit.system(), 1, nullptr, nullptr), RESULT_OK);
    EXPECT_TRUE(kit.calls.empty()) << "other callback types do nothing";

    EXPECT_EQ(callback(kit.system(), 0, nullptr, nullptr), RESULT_OK);
    EXPECT_EQ(kit.CallsOf("System::setDriver"), std::vector<std::string>{"System::setDriver(System#0, 0)"});

    // From here on the move to the new device fails. The callback still returns OK to the kit and
    // reports the failure in the log.
    kit.Answer("System::setDriver", RESULT_OUTPUT_INIT);
    EXPECT_EQ(callback(kit.system(), 0, nullptr, nullptr), RESULT_OK);
    EXPECT_EQ(log.Count(std::string("Default audio device was changed, but the audio system failed to initialize it (") +
                        FMODErrorString(RESULT_OUTPUT_INIT) + ")."),
              1);

    RecordingAudioKit none;
    // The callback is given this kit's system, so it has to work on the system passed in and not
    // on the manager's own.
    none.Install();
    none.Answer("System::getNumDrivers", RESULT_INVALID_PARAM);
    EXPECT_EQ(callback(none.system(), 0, nullptr, nullptr), RESULT_INVALID_PARAM) << "the failure is handed back";
    // The scripted handler takes over from the failing answer, and the call now succeeds with a
    // count of zero.
    none.On<System, int*>("System::getNumDrivers", [](System, int* count) {
        *count = 0;
        return RESULT_OK;
    });
    EXPECT_EQ(callback(none.system(), 0, nullptr, nullptr), RESULT_OK);
    EXPECT_EQ(none.Count("System::setDriver"), 0) << "no driver to move to";
    // The fixture's kit must be in place again before none is destroyed, because the manager was
    // declared earlier and outlives it.
    kit.Install();
}

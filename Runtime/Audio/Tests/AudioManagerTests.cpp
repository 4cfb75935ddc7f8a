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
    if (count)
        kit.On<System, int*>("System::getNumDrivers", [drivers](System, int* count) {
            *count = drivers;
            return RESULT_OK;
        });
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
    for (std::string& call : calls)
    {
        if (call.rfind("System::init(", 0) == 0)
            call = call.substr(0, call.rfind(", ")) + ", data)";
    }
    return calls;
}

void SetCommandLine(std::vector<const char*> arguments)
{
    arguments.insert(arguments.begin(), "corva-arcade");
    ParseCommandLine((int)arguments.size(), arguments.data());
}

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

class AudioManagerFake : public ::testing::Test
{
protected:
    void SetUp() override
    {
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
    kit.On<System, int, unsigned, void*>("System::init", [&seen](System, int, unsigned, void* data) {
        seen = *static_cast<AudioSessionDriverData*>(data);
        return RESULT_OK;
    });
    ASSERT_TRUE(manager->InitFMOD());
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
        RecordingAudioKit stepKit;
        stepKit.Install();
        const std::string op = step.op;
        ScriptDriver(stepKit, 2, 1, op != "System::getNumDrivers", op != "System::getDriverCaps");
        stepKit.Answer(step.op, RESULT_INVALID_PARAM, step.nth);
        ScopedAudioManager manager(false);
        CoreTesting::LogCapture log;
        EXPECT_FALSE(manager->InitFMOD());
        EXPECT_EQ(manager->GetLastErrorCode(), RESULT_INVALID_PARAM);
        EXPECT_EQ(manager->GetLastError(), FMODErrorString(RESULT_INVALID_PARAM));
        EXPECT_EQ(log.Count(std::string(step.prefix) + FMODErrorString(RESULT_INVALID_PARAM)), 1);
        // Nothing after the failing call was asked for.
        EXPECT_EQ(stepKit.calls.back().rfind(step.op, 0), 0u) << stepKit.calls.back();
        EXPECT_EQ(stepKit.Count(step.op), step.nth);
        // What was made before the failure stays: the system exists unless its creation failed.
        EXPECT_EQ((bool)manager->GetFMODSystem(), std::string(step.op) != "System_Create");
        kit.Install();
    }
}

TEST_F(AudioManagerFake, WithoutADriverTheOutputIsNoSoundAndInitGoesOn)
{
    ScopedAudioManager manager(false);
    ScriptDriver(kit, 2, 0);
    ASSERT_TRUE(manager->InitFMOD());
    const std::vector<std::string> outputs = kit.CallsOf("System::setOutput");
    ASSERT_EQ(outputs.size(), 1u);
    EXPECT_EQ(outputs[0], "System::setOutput(System#0, 2)");
    EXPECT_EQ(kit.Count("System::init"), 1);

    RecordingAudioKit failing;
    failing.Install();
    ScriptDriver(failing, 2, 0);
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
        ASSERT_EQ(modes.size(), 1u);
        EXPECT_EQ(modes[0], "System::setSpeakerMode(System#0, " + std::to_string(c.requested) + ")");
        kit.Install();
    }
}

TEST_F(AudioManagerFake, ARefusedSpeakerModeFallsBackToStereoWithTheError)
{
    ScriptDriver(kit, 6);
    kit.Answer("System::setSpeakerMode", RESULT_INVALID_PARAM, 1);
    ScopedAudioManager manager(false);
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
        SetCommandLine(c.arguments);
        RecordingAudioKit caseKit;
        caseKit.Install();
        ScriptDriver(caseKit, 2);
        ScopedAudioManager manager(false);
        ASSERT_TRUE(manager->InitFMOD());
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
    kit.calls.clear();
    manager->CloseFMOD();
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
    EXPECT_EQ(kit.calls, std::vector<std::string>{"System::update(System#0)"});

    // The kept system is initialised again without being made again.
    kit.calls.clear();
    ASSERT_TRUE(manager->InitFMOD());
    EXPECT_EQ(kit.Count("System_Create"), 1);
    EXPECT_EQ(kit.Count("Memory_Initialize"), 1);
}

TEST_F(AudioManagerFake, AwakeFromLoadInitialisesAppliesVolumeAndThreeDSettingsAndPlayHonoursThePause)
{
    ScriptDriver(kit, 2);
    ScopedAudioManager manager(false);
    std::vector<UInt8> bytes = ManagerTesting::WriteObject(*manager);
    manager->OnAfterLoad(0);
    const std::vector<std::string> volumes = kit.CallsOf("ChannelGroup::setVolume");
    const std::vector<std::string> expected = {"ChannelGroup::setVolume(ChannelGroup#3, 1)",
                                               "ChannelGroup::setVolume(ChannelGroup#5, 1)"};
    EXPECT_EQ(volumes, expected);
    EXPECT_EQ(kit.CallsOf("System::set3DSettings").back(), "System::set3DSettings(System#0, 1, 1, 1)");

    manager->SetPause(true);
    Sound sound(&kit, 7, 1);
    manager->PlaySound(sound, false);
    EXPECT_EQ(kit.CallsOf("System::playSound").back(), "System::playSound(System#0, -1, Sound#7, true, out)");
    manager->SetPause(false);
    manager->PlaySound(sound, false);
    EXPECT_EQ(kit.CallsOf("System::playSound").back(), "System::playSound(System#0, -1, Sound#7, false, out)");

    kit.Answer("System::playSound", RESULT_CHANNEL_ALLOC);
    EXPECT_FALSE(manager->PlaySound(sound, false));
    EXPECT_EQ(manager->GetLastErrorCode(), RESULT_CHANNEL_ALLOC);
}

TEST_F(AudioManagerFake, ResultsFromNinetySixUpAreUnknownErrors)
{
    ScopedAudioManager manager(false);
    CoreTesting::LogCapture log;
    EXPECT_TRUE(manager->CheckFMODResult(0, "prefix "));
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
    const Case cases[] = {{0, kMemFMOD},           {1, kMemFMODStream}, {2, kMemFMODStream},
                          {3, kMemFMOD},           {4, kMemFMODSample}, {5, kMemFMOD},
                          {7, kMemFMOD},           {8, kMemFMODExtraDSP}, {9, kMemFMOD},
                          {0x10004, kMemFMODSample}, {0xFFFF0001, kMemFMODStream}};
    for (const Case& c : cases)
        EXPECT_EQ(AudioKitMemoryLabel(c.type), c.label) << c.type;
    void* block = AudioKitAlloc(100, 4, "test");
    ASSERT_NE(block, nullptr);
    EXPECT_EQ((uintptr_t)block % 16, 0u);
    std::memset(block, 0x5A, 100);
    block = AudioKitRealloc(block, 400, 4, "test");
    ASSERT_NE(block, nullptr);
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
    auto put = [&bytes](const void* value, size_t size) {
        const UInt8* b = static_cast<const UInt8*>(value);
        bytes.insert(bytes.end(), b, b + size);
    };
    put(&volume, 4);
    put(&rolloff, 4);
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
    ASSERT_EQ(tree.m_Children.size(), 7u);
    for (size_t i = 0; i < 7; ++i)
        EXPECT_EQ(tree.m_Children[i]->m_Name, names[i]);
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
            transfer.GetStream().Finish();
        }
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
    ASSERT_TRUE(ManagerTesting::ReadObject(
        *manager, SettingsBytes(nan, INFINITY, -INFINITY, nan, 12, -5, false, false)));
    CoreTesting::LogCapture log;
    manager->CheckConsistency();
    EXPECT_EQ(manager->GetVolume(), 0.0f) << "NaN takes the lower bound";
    EXPECT_TRUE(std::isfinite(manager->GetRolloffScale()));
    EXPECT_TRUE(std::isfinite(manager->GetSpeedOfSound()));
    EXPECT_EQ(manager->GetDopplerFactor(), 0.0f);
    EXPECT_EQ(manager->GetDefaultSpeakerMode(), 2) << "outside 0 .. 8: the stereo fallback";
    EXPECT_EQ(manager->GetDSPBufferSize(), 0);
    EXPECT_EQ(log.Count("m_DSPBufferSize -5"), 1);
}

TEST(AudioModuleLink, TheModuleReplacesTheWeakDefaultAndFillsTheAudioSlot)
{
    AudioTesting::EnsureAudioClassesInitialized();
    // The converse of the managers-from-file binary, which has no audio module.
    EXPECT_NE(GetIAudio(), nullptr);
    EXPECT_EQ(GetGlobalManagerSlots().classIDs[kAudioManagerSlot], AudioManager::ClassID);
    const ClassRecord* record = Object::FindClassRecord(AudioManager::ClassID);
    ASSERT_NE(record, nullptr);
    EXPECT_NE(record->factory, nullptr);
    ScopedAudioManager manager(false);
    EXPECT_EQ(GetAudioManagerIfExists(), &*manager);
    EXPECT_EQ(manager->GetDynamicClassID(), 11);
    EXPECT_TRUE(GetIAudio()->IsFormatSupported("a/b.wav"));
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
    OneParameterFilter() : AudioFilter(kMemAudio, kCreateDeferRegistration) {}
    void SetType(int type) { m_DSPType = type; }

protected:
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
    const std::vector<std::string> added = {"System::createDSPByType(System#0, 6, out)",
                                            "DSP::setBypass(DSP#1, false)", "DSP::setParameter(DSP#1, 0, 5)",
                                            "DSP::setBypass(DSP#1, false)"};
    EXPECT_EQ(kit.calls, added);
    kit.calls.clear();
    filter.RemoveFromManager();
    filter.ReleaseDSP();
    filter.Update();
    const std::vector<std::string> removed = {"DSP::setBypass(DSP#1, true)", "DSP::release(DSP#1)"};
    EXPECT_EQ(kit.calls, removed) << "without a unit the parameters go nowhere";
    EXPECT_FALSE(filter.GetDSPIfExists());
}

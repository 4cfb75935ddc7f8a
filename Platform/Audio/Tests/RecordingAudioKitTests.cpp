// The recording fake the engine's call-order tests use: what it logs and how it answers.
#include <gtest/gtest.h>

#include "Platform/Audio/RecordingAudioKit.h"

using namespace AudioKit;

// Drives the fake through the same wrapper classes that real callers use and checks both its text
// log and its answers. The first test installs the kit so that the free functions reach it too,
// then compares the whole log of a fixed call sequence. The second takes its System straight from
// the kit, sets up answers and handlers beforehand, and checks which calls receive them.
TEST(RecordingAudioKit, LogsCallsWithTheirArgumentsAndGivesFreshHandles)
{
    RecordingAudioKit kit;
    kit.Install();
    System system;
    ASSERT_EQ(System_Create(&system), RESULT_OK);
    EXPECT_EQ(system, kit.system());
    ASSERT_EQ(Debug_SetLevel(3), RESULT_OK);
    ASSERT_EQ(system.init(100, 0x20, nullptr), RESULT_OK);
    unsigned char bytes[16] = {};
    CreateSoundExInfo info;
    info.length = 16;
    info.suggestedSoundType = 14;
    Sound sound;
    // The pointer carries no size of its own; the log's data[16] agrees with info.length. The two
    // mode flags together are logged as 0x880.
    ASSERT_EQ(system.createSound(reinterpret_cast<const char*>(bytes), MODE_OPENMEMORY | MODE_CREATESTREAM, &info, &sound),
              RESULT_OK);
    EXPECT_TRUE(sound);
    Channel channel;
    ASSERT_EQ(system.playSound(-1, sound, true, &channel), RESULT_OK);
    ASSERT_EQ(channel.setVolume(0.5f), RESULT_OK);
    Vector position{1, 2, 3};
    ASSERT_EQ(channel.set3DAttributes(&position, nullptr), RESULT_OK);
    // Starts as true so that the false below shows the kit wrote it.
    bool paused = true;
    ASSERT_EQ(channel.getPaused(&paused), RESULT_OK);
    EXPECT_FALSE(paused) << "unscripted outs come back zeroed";
    const std::vector<std::string> expected = {
        "System_Create(out)",
        "Debug_SetLevel(3)",
        "System::init(System#0, 100, 32, null)",
        "System::createSound(System#0, data[16], 0x880, info{length=16, offset=0, channels=0, frequency=0, format=0, "
        "type=14, decode=0, pcm=false, files=false}, out)",
        "System::playSound(System#0, -1, Sound#1, true, out)",
        "Channel::setVolume(Channel#1, 0.5)",
        "Channel::set3DAttributes(Channel#1, (1, 2, 3), null)",
        "Channel::getPaused(Channel#1, out)",
    };
    // Compares the complete list, so an extra, missing or reordered call fails. Calls added to
    // this test above this line must be added to expected as well.
    EXPECT_EQ(kit.calls, expected);
    ChannelGroup a, b;
    ASSERT_EQ(system.createChannelGroup("FX_IgnoreVol", &a), RESULT_OK);
    ASSERT_EQ(system.createChannelGroup("FX_UseVol", &b), RESULT_OK);
    EXPECT_NE(a, b);
    EXPECT_EQ(kit.CallsOf("System::createChannelGroup").back(), "System::createChannelGroup(System#0, \"FX_UseVol\", out)");
}

TEST(RecordingAudioKit, AnswersScriptedResultsByCallCountAndRunsHandlers)
{
    RecordingAudioKit kit;
    System system = kit.system();
    // The last argument limits the answer to one call; the getPaused answer below leaves it out
    // and holds for every call.
    kit.Answer("System::createSound", RESULT_UNSUPPORTED_FORMAT, 1);
    kit.On<System, int*>("System::getNumDrivers", [](System, int* drivers) {
        *drivers = 0;
        return RESULT_OK;
    });
    kit.Answer("Channel::getPaused", RESULT_INVALID_HANDLE);
    Sound sound;
    EXPECT_EQ(system.createSound("clip.mp3", 0, nullptr, &sound), RESULT_UNSUPPORTED_FORMAT);
    EXPECT_EQ(system.createSound("clip.mp3", 0, nullptr, &sound), RESULT_OK) << "only the first call";
    EXPECT_EQ(kit.calls.back(), "System::createSound(System#0, \"clip.mp3\", 0x0, null, out)");
    // Starts at 5 so that 0 can only come from the handler.
    int drivers = 5;
    EXPECT_EQ(system.getNumDrivers(&drivers), RESULT_OK);
    EXPECT_EQ(drivers, 0);
    // A handle can be built directly from the kit and two numbers, without playing a sound first.
    Channel channel(&kit, 7, 1);
    bool paused;
    EXPECT_EQ(channel.getPaused(&paused), RESULT_INVALID_HANDLE);
    EXPECT_EQ(channel.getPaused(&paused), RESULT_INVALID_HANDLE) << "every call";
    EXPECT_EQ(kit.Count("Channel::getPaused"), 2);
    // Registering a handler whose parameters differ from the method's is accepted; the mismatch
    // surfaces as an exception when the call arrives.
    kit.On<System, float>("System::getNumDrivers", [](System, float) { return 0; });
    EXPECT_THROW(system.getNumDrivers(&drivers), std::logic_error) << "a handler of another signature";
}

// The accelerometer through a scripted sensor (remapping, the frequency setting, the motion
// queue's thread against the main thread's reads) and game controllers through SDL virtual
// joysticks that SDL maps as game controllers.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "Classes/EnginePlatform/ConfigurationRecord.h"
#include "Classes/EnginePlatform/DeviceDescription.h"
#include "Classes/EnginePlatform/GameControllers.h"
#include "Classes/EnginePlatform/MotionSensors.h"
#include "Classes/EnginePlatform/TouchInput.h"
#include "Classes/EnginePlatform/Tests/TestInputManager.h"
#include "Platform/Input/FakeMotionSource.h"
#include "Platform/Input/SDLGameControllerSource.h"
#include "Platform/Input/SDLInputPump.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/InputManager.h"
#include "Runtime/Core/Managers/PlayerSettings.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Threads/Thread.h"

namespace
{
PlayerSettings& Settings()
{
    // Made on first use and kept for the rest of the program. It sits in the global manager slot,
    // so a frequency set through this reference is the one that StartMotionSensors reads.
    static PlayerSettings* settings = [] {
        auto* made = new PlayerSettings(kMemBaseObject, kCreateDeferRegistration);
        SetGlobalManager(kPlayerSettingsSlot, made);
        return made;
    }();
    return *settings;
}

// The orientation source is a plain function pointer that can carry no state, so tests choose its
// answer through this global.
int g_ContentOrientation = 1;
int ContentOrientation()
{
    return g_ContentOrientation;
}

class MotionSensorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Settings().accelerometerFrequency = 60;
        g_ContentOrientation = 1;
        SetContentOrientationSource(&ContentOrientation);
        SetMotionSource(&source);
        // The stored acceleration outlives a test; a sample from an earlier one would otherwise be
        // read before the first new one arrives.
        ClearAccelerometerState();
    }
    void TearDown() override
    {
        // The motion thread reads the source, which is a member of this fixture, so it has to end
        // before the source is taken away and destroyed.
        StopMotionSensors();
        SetMotionSource(nullptr);
        SetContentOrientationSource(nullptr);
    }
    static void Acceleration(float& x, float& y, float& z)
    {
        float out[3];
        GetAcceleration(out);
        x = out[0], y = out[1], z = out[2];
    }
    FakeMotionSource source;
};
} // namespace

TEST_F(MotionSensorTest, DeviceVectorsTurnIntoTheContentOrientationsAxes)
{
    struct Case
    {
        int orientation;
        float in[3];
        float out[3];
    };
    // Orientation 2 negates x and y; 3 gives (-y, x, z), so (0, 1, 5) becomes (-1, 0, 5); 4 gives
    // (y, -x, z), so (1, 0, -5) becomes (0, -1, -5). z is kept in all of them, and the values 0
    // and 7 leave the vector as it is, like 1.
    const Case cases[] = {
        {1, {1, 2, 3}, {1, 2, 3}},   {2, {1, 2, 3}, {-1, -2, 3}}, {3, {1, 0, 0}, {0, 1, 0}},
        {3, {0, 1, 5}, {-1, 0, 5}},  {4, {0, 1, 0}, {1, 0, 0}},   {4, {1, 0, -5}, {0, -1, -5}},
        {0, {1, 2, 3}, {1, 2, 3}},   {7, {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        float out[3];
        RemapToContentOrientation(c.orientation, c.in[0], c.in[1], c.in[2], out);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(out[i], c.out[i]) << "orientation " << c.orientation << " axis " << i;
    }

    // The queue's handler applies it to every sample; a sample without data stores zero.
    g_ContentOrientation = 3;
    // With orientation 3 this sample is stored as (0, 1, 0). Calling the handler directly keeps
    // the motion thread out of the test.
    const float sample[3] = {1.0f, 0.0f, 0.0f};
    OnAccelerometerData(sample, 1.0);
    float x, y, z;
    Acceleration(x, y, z);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 1.0f);
    OnAccelerometerData(nullptr, 2.0);
    Acceleration(x, y, z);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(z, 0.0f);
}

TEST_F(MotionSensorTest, TheFrequencySettingStartsTheQueueAtItsRateClampedToTheSensors)
{
    // A frequency of zero or less means that the accelerometer is off: no queue starts, and the
    // read count below stays at zero.
    for (int frequency : {0, -5})
    {
        Settings().accelerometerFrequency = frequency;
        StartMotionSensors();
        EXPECT_FALSE(MotionSensorsRunning()) << frequency;
    }
    EXPECT_EQ(source.Reads(), 0);

    source.hasAccelerometer = false;
    Settings().accelerometerFrequency = 60;
    StartMotionSensors();
    EXPECT_FALSE(MotionSensorsRunning());
    source.hasAccelerometer = true;

    Settings().accelerometerFrequency = 50;
    StartMotionSensors();
    ASSERT_TRUE(MotionSensorsRunning());
    // The interval is worked out in float and then widened. 1.0 / 50.0 in double is a slightly
    // different number and would fail this comparison.
    EXPECT_DOUBLE_EQ(GetMotionSensorsInterval(), (double)(1.0f / 50.0f));
    StopMotionSensors();
    EXPECT_FALSE(MotionSensorsRunning());

    Settings().accelerometerFrequency = 400;
    StartMotionSensors();
    // 400 is cut to the source's rate of 100, so the interval is 0.01 and not 0.0025. The queue is
    // left running here and stopped by TearDown.
    EXPECT_DOUBLE_EQ(GetMotionSensorsInterval(), (double)(1.0f / 100.0f));
}

TEST_F(MotionSensorTest, TheMotionThreadWritesWholeSamplesWhileTheMainThreadReads)
{
    // Every reading n is (n, 2n, 3n): a read that mixed two samples would break the ratios.
    source.GenerateSamples();
    // Raised from the default that the test above clamps to, so that the queue really runs at 1000
    // and twenty samples come quickly. The fixture's content orientation 1 leaves the axes alone,
    // which the ratios checked below need.
    source.maximumRate = 1000.0f;
    Settings().accelerometerFrequency = 1000;
    StartMotionSensors();
    ASSERT_TRUE(MotionSensorsRunning());
    // Reads until the thread has written twenty samples and this thread has seen one of them (on a
    // loaded machine the twenty can all land while this thread sleeps); the wait is only bounded
    // so that a dead thread fails the test instead of hanging it.
    int nonZero = 0;
    for (int round = 0; round < 100000 && (source.Reads() < 20 || nonZero == 0); ++round)
    {
        for (int i = 0; i < 100; ++i)
        {
            float x, y, z;
            Acceleration(x, y, z);
            // Exact comparison is right here, as small whole numbers and their doubles and triples
            // have no rounding in float. The zeros stored before the first sample pass as well,
            // which is why nonzero reads are counted separately.
            ASSERT_EQ(y, 2.0f * x);
            ASSERT_EQ(z, 3.0f * x);
            nonZero += x != 0.0f;
        }
        Thread::Sleep(0.0001);
    }
    StopMotionSensors();
    // Without this the test could pass on nothing but zeros, which fulfil both ratios.
    EXPECT_GT(nonZero, 0);
    EXPECT_GE(source.Reads(), 20);
}

TEST_F(MotionSensorTest, TheDeviceOrientationStartsItsNotificationsAndTheTouchResetEndsThem)
{
    source.orientation = 4;
    EXPECT_FALSE(source.OrientationNotificationsActive());
    // Asking for the orientation is what starts the notifications; nothing was active before the
    // first call.
    EXPECT_EQ(GetDeviceOrientation(), 4);
    EXPECT_TRUE(source.OrientationNotificationsActive());
    // The second call has to give the new value, so the first answer is not remembered.
    source.orientation = 5;
    EXPECT_EQ(GetDeviceOrientation(), 5);
    // Stores something for the reset to clear: if the sample survived, the sum below would be 6.
    AddAccelerometerSample(1.0f, 2.0f, 3.0f);
    ResetTouches();
    EXPECT_FALSE(source.OrientationNotificationsActive());
    float x, y, z;
    Acceleration(x, y, z);
    EXPECT_EQ(x + y + z, 0.0f);
}

namespace
{
// SDL's virtual game-controller buttons and axes, in the mapping SDL gives virtual joysticks.
enum VirtualButton
{
    kVirtualA = 0,
    kVirtualB = 1,
    kVirtualX = 2,
    kVirtualY = 3,
    kVirtualStart = 6,
    kVirtualLeftShoulder = 9,
    kVirtualRightShoulder = 10,
    kVirtualUp = 11,
    kVirtualDown = 12,
    kVirtualLeft = 13,
    kVirtualRight = 14,
};

bool Key(const std::string& name)
{
    const int code = NameToKeyCode(name);
    // Code 0 stands for an unknown name. Without this check a misspelt name would read as a
    // released key and let an EXPECT_FALSE pass.
    EXPECT_NE(code, 0) << name;
    return TestInputManager().GetKey(code);
}

// Detaches a second virtual controller as soon as the first one's state has been read.
class DetachingSource final : public GameControllerSource
{
public:
    // Keeps only a reference, so the wrapped source has to outlive this one.
    explicit DetachingSource(SDLGameControllerSource& inner) : m_Inner(inner) {}
    bool Probe() override { return m_Inner.Probe(); }
    int GetControllerCount() override { return m_Inner.GetControllerCount(); }
    bool GetControllerState(int index, GameControllerState& state) override
    {
        // Read before the detach, so the first controller's answer is complete and the device list
        // changes between two steps of the same pump.
        const bool read = m_Inner.GetControllerState(index, state);
        if (index == 0 && detachDevice >= 0)
        {
            SDL_JoystickDetachVirtual(detachDevice);
            // Makes the detach happen once; later frames read the first controller without
            // touching the devices.
            detachDevice = -1;
        }
        return read;
    }
    bool HasPauseHandler(int index) override { return m_Inner.HasPauseHandler(index); }
    void SetPauseHandler(int index, PauseHandler handler) override { m_Inner.SetPauseHandler(index, handler); }
    // An SDL device index, or -1 when there is nothing left to detach.
    int detachDevice = -1;

private:
    SDLGameControllerSource& m_Inner;
};

class ControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        TestInputManager().ResetToDefaults();
        controllers = new SDLGameControllerSource();
        SetGameControllerSource(controllers);
        // The outcome of a probe is remembered, so it has to be forgotten before the load below
        // can probe the source just installed.
        ResetGameControllerProbe();
        LoadGameControllerFramework();
        ASSERT_TRUE(GameControllerFrameworkLoaded());
        pump.SetGameControllers(controllers);
    }
    void TearDown() override
    {
        ResetGameControllerProbe();
        // Uninstalled before it is deleted, so that the global does not point at freed memory.
        SetGameControllerSource(nullptr);
        delete controllers;
        SDL_Quit();
    }

    // Attaches a virtual controller; with axes it has both sticks and triggers (the extended profile).
    SDL_Joystick* Attach(const char* name, bool withAxes)
    {
        SDL_VirtualJoystickDesc desc;
        // SDL reads the whole description, so the fields that are not set below have to be zero
        // and not stack contents.
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // Six axes are two for each stick and one for each trigger; with none, the controller
        // counts as one of the standard profile.
        desc.naxes = withAxes ? 6 : 0;
        // Fifteen buttons make kVirtualRight, index 14, the last valid one.
        desc.nbuttons = 15;
        desc.name = name;
        const int device = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(device, 0) << SDL_GetError();
        // This handle is for the test to set inputs with, and the test has to close it.
        SDL_Joystick* joystick = SDL_JoystickOpen(device);
        EXPECT_NE(joystick, nullptr) << SDL_GetError();
        return joystick;
    }

    // One frame: the window system's events, then the controller pump of the touch frame.
    void Frame()
    {
        SDL_PumpEvents();
        pump.Pump();
        // Edges of the last frame are dropped before the controllers write, so that key changes
        // made by this frame's pump are still there for the checks.
        TestInputManager().ClearFrameState();
        PumpGameControllers();
    }

    // Setting a button down and up between two SDL updates would leave it as it was, and SDL would
    // report neither change; pause presses would then be lost.
    static void Press(SDL_Joystick* joystick, int button, bool down)
    {
        SDL_JoystickSetVirtualButton(joystick, button, down ? 1 : 0);
        // Each change must be seen by SDL's update to become an event of its own.
        SDL_JoystickUpdate();
        SDL_PumpEvents();
    }

    SDLGameControllerSource* controllers = nullptr;
    SDLInputPump pump;
};
} // namespace

TEST_F(ControllerTest, TheExtendedProfileWritesSticksPadAndButtonsUnderBothKeyNames)
{
    SDL_Joystick* pad = Attach("extended", true);
    Frame(); // the controller is opened and settles at its resting values
    SDL_JoystickSetVirtualAxis(pad, 0, 16384);  // left x
    SDL_JoystickSetVirtualAxis(pad, 1, 8192);   // left y, downwards
    SDL_JoystickSetVirtualAxis(pad, 2, -32768); // right x
    SDL_JoystickSetVirtualAxis(pad, 3, -16384); // right y, upwards
    SDL_JoystickSetVirtualAxis(pad, 4, 32767);  // left trigger fully in
    SDL_JoystickSetVirtualButton(pad, kVirtualA, 1);
    SDL_JoystickSetVirtualButton(pad, kVirtualLeft, 1);
    SDL_JoystickSetVirtualButton(pad, kVirtualRightShoulder, 1);
    Frame();

    // SDL axes run from -32768 to 32767. Values above zero are divided by 32767 and those below by
    // 32768, so both ends reach exactly 1 and -1; 16384 comes out just over 0.5, while -16384
    // below is exactly -0.5.
    EXPECT_FLOAT_EQ(TestInputManager().GetJoystickAxis(1, 0), 16384.0f / 32767.0f);
    // The profile's y grows upwards and the engine stores minus that: SDL's downward value.
    EXPECT_FLOAT_EQ(TestInputManager().GetJoystickAxis(1, 1), 8192.0f / 32767.0f);
    EXPECT_FLOAT_EQ(TestInputManager().GetJoystickAxis(1, 2), -1.0f);
    EXPECT_FLOAT_EQ(TestInputManager().GetJoystickAxis(1, 3), -16384.0f / 32768.0f);
    // The four inputs held down arrive as these buttons: A is 14, left on the pad is 7, the right
    // shoulder is 9 and the left trigger is 10. Each is also written to a key without a joystick
    // number.
    EXPECT_TRUE(Key("joystick 1 button 14"));
    EXPECT_TRUE(Key("joystick button 14"));
    EXPECT_TRUE(Key("joystick 1 button 7"));
    EXPECT_TRUE(Key("joystick 1 button 9"));
    EXPECT_TRUE(Key("joystick 1 button 10"));
    for (const char* released : {"joystick 1 button 13", "joystick 1 button 12", "joystick 1 button 15",
                                 "joystick 1 button 4", "joystick 1 button 5", "joystick 1 button 6",
                                 "joystick 1 button 8", "joystick 1 button 11", "joystick 1 button 0"})
        EXPECT_FALSE(Key(released)) << released;

    SDL_JoystickSetVirtualButton(pad, kVirtualA, 0);
    Frame();
    EXPECT_FALSE(Key("joystick 1 button 14"));
    EXPECT_FALSE(Key("joystick button 14"));
    SDL_JoystickClose(pad);
}

TEST_F(ControllerTest, AStandardProfileWritesNoRightStickAndNoTriggers)
{
    SDL_Joystick* pad = Attach("standard", false);
    // Seeds values that a pump would overwrite if it wrote the right stick or the triggers.
    // Starting from zero and released keys, a wrong write of the resting state could not be seen.
    TestInputManager().SetJoystickAxis(1, 2, 0.25f);
    TestInputManager().SetJoystickAxis(1, 3, 0.25f);
    TestInputManager().SetKeyState(NameToKeyCode("joystick 1 button 10"), true);
    TestInputManager().SetKeyState(NameToKeyCode("joystick 1 button 11"), true);
    SDL_JoystickSetVirtualButton(pad, kVirtualRight, 1);
    SDL_JoystickSetVirtualButton(pad, kVirtualUp, 1);
    Frame();
    // The pad is the axes: right is +1 on axis 0; up is +1 in the profile, stored as -1.
    EXPECT_FLOAT_EQ(TestInputManager().GetJoystickAxis(1, 0), 1.0f);
    EXPECT_FLOAT_EQ(TestInputManager().GetJoystickAxis(1, 1), -1.0f);
    EXPECT_FLOAT_EQ(TestInputManager().GetJoystickAxis(1, 2), 0.25f);
    EXPECT_FLOAT_EQ(TestInputManager().GetJoystickAxis(1, 3), 0.25f);
    EXPECT_TRUE(Key("joystick 1 button 10"));
    EXPECT_TRUE(Key("joystick 1 button 11"));
    // The pad is written as buttons too, not just as axes: right is button 5 and up is button 4.
    EXPECT_TRUE(Key("joystick 1 button 5"));
    EXPECT_TRUE(Key("joystick 1 button 4"));
    SDL_JoystickClose(pad);
}

TEST_F(ControllerTest, PauseIsButtonZeroForOneFramePerPressAndTwoPressesCancel)
{
    SDL_Joystick* pad = Attach("pausing", true);
    Frame(); // the pump installs the pause handler
    // Press and release both happen before the frame, so the button is up again when the pump
    // runs; only the pause handler can have noted the press.
    Press(pad, kVirtualStart, true);
    Press(pad, kVirtualStart, false);
    Frame();
    EXPECT_TRUE(Key("joystick 1 button 0"));
    EXPECT_TRUE(Key("joystick button 0"));
    // No new press came in, so this frame releases button 0 by itself.
    Frame();
    EXPECT_FALSE(Key("joystick 1 button 0"));

    // Two whole presses between frames cancel each other: button 0 is not held, and there is no
    // key-down edge either.
    Press(pad, kVirtualStart, true);
    Press(pad, kVirtualStart, false);
    Press(pad, kVirtualStart, true);
    Press(pad, kVirtualStart, false);
    Frame();
    EXPECT_FALSE(Key("joystick 1 button 0"));
    EXPECT_FALSE(TestInputManager().GetKeyDown(NameToKeyCode("joystick 1 button 0")));
    SDL_JoystickClose(pad);
}

TEST_F(ControllerTest, WithTwoControllersTheAnyJoystickKeyHoldsTheSecondsState)
{
    SDL_Joystick* first = Attach("first", true);
    SDL_Joystick* second = Attach("second", true);
    // The controllers are written in index order, and the key without a number is shared by both.
    // The first writes it as up, then the second writes it as down, so the second's state is what
    // remains.
    SDL_JoystickSetVirtualButton(second, kVirtualA, 1);
    Frame();
    EXPECT_FALSE(Key("joystick 1 button 14"));
    EXPECT_TRUE(Key("joystick 2 button 14"));
    EXPECT_TRUE(Key("joystick button 14"));

    SDL_JoystickSetVirtualButton(second, kVirtualA, 0);
    SDL_JoystickSetVirtualButton(first, kVirtualA, 1);
    Frame();
    EXPECT_TRUE(Key("joystick 1 button 14"));
    EXPECT_FALSE(Key("joystick 2 button 14"));
    // In this frame the first controller presses the shared key and the second releases it again
    // within the same pump. A held reading is accepted if the key also went down in this frame; a
    // key held without such an edge would mean that the second's release was lost.
    EXPECT_FALSE(TestInputManager().GetKey(NameToKeyCode("joystick button 14")) &&
                 !TestInputManager().GetKeyDown(NameToKeyCode("joystick button 14")));
    SDL_JoystickClose(first);
    SDL_JoystickClose(second);
}

TEST_F(ControllerTest, AControllerDetachedInTheMiddleOfAPumpEndsItCleanly)
{
    SDL_Joystick* first = Attach("staying", true);
    // Device indexes count from zero, so the number of joysticks before the next attach is the
    // index the new one gets.
    const int secondDevice = SDL_NumJoysticks();
    SDL_Joystick* second = Attach("leaving", true);
    // B is held on the controller that is about to vanish. If its state were still read in the
    // pump, button 13 of joystick 2 would go down.
    SDL_JoystickSetVirtualButton(second, kVirtualB, 1);
    SDL_JoystickClose(second);
    DetachingSource detaching(*controllers);
    detaching.detachDevice = secondDevice;
    SetGameControllerSource(&detaching);
    // The new source needs a probe of its own, so the remembered outcome is cleared before loading
    // again.
    ResetGameControllerProbe();
    LoadGameControllerFramework();
    SDL_JoystickSetVirtualButton(first, kVirtualB, 1);
    Frame();
    EXPECT_TRUE(Key("joystick 1 button 13"));
    EXPECT_FALSE(Key("joystick 2 button 13"));
    EXPECT_EQ(controllers->GetControllerCount(), 1);
    // A further frame with the one remaining controller shows that the interrupted pump left
    // nothing behind that stops the next.
    Frame();
    EXPECT_TRUE(Key("joystick 1 button 13"));
    SDL_JoystickClose(first);
}

TEST(ControllerProbeTest, WithoutTheFrameworkNothingIsProbedAndThePumpWritesNothing)
{
    // The device description is global, so the real one is kept and put back within the test.
    DeviceDescription saved = GetDeviceDescription();
    DeviceDescription none = saved;
    none.hasGameControllerFramework = false;
    SetDeviceDescription(none);
    ResetGameControllerProbe();
    SDLGameControllerSource source;
    SetGameControllerSource(&source);
    LoadGameControllerFramework();
    EXPECT_FALSE(GameControllerFrameworkLoaded());
    // The probe is not repeated once the device says it has the framework again.
    SetDeviceDescription(saved);
    LoadGameControllerFramework();
    EXPECT_FALSE(GameControllerFrameworkLoaded());
    PumpGameControllers();
    // Forgets the remembered failure, so that a later test can load the framework, and the next
    // line uninstalls the source before this local object goes away.
    ResetGameControllerProbe();
    SetGameControllerSource(nullptr);
}

TEST(PlatformMotionSourceTest, TheDeviceOrientationComesFromTheConfigurationRecord)
{
    ConfigurationRecord record;
    std::string error;
    ASSERT_TRUE(ParseConfigurationRecord(R"({"device": {"deviceOrientation": 3}})", "Configuration.json", record, error))
        << error;
    EXPECT_EQ(record.device.deviceOrientation, 3);
    ConfigurationRecord refused;
    // The record accepts 3 but refuses 9, and the error text names the field, so that whoever
    // edits the configuration can find it.
    EXPECT_FALSE(ParseConfigurationRecord(R"({"device": {"deviceOrientation": 9}})", "Configuration.json", refused,
                                          error));
    EXPECT_NE(error.find("deviceOrientation"), std::string::npos) << error;

    // Without an installed source the platform's answers, as the device description says.
    const DeviceDescription saved = GetDeviceDescription();
    SetDeviceDescription(record.device);
    SetMotionSource(nullptr);
    EXPECT_EQ(GetDeviceOrientation(), 3);
    // Asking for the orientation above also started the notifications, so they are ended here and
    // not left active for the tests that follow.
    StopOrientationNotifications();
    SetDeviceDescription(saved);
}

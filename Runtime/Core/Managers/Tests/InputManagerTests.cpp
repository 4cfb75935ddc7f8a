/*
 * Drives the input manager as a platform shell would: key, joystick and mouse state is set first,
 * ProcessInput turns it into axis values, and ClearFrameState ends the frame. The tests cover the
 * key name table, the 15 default axes, the stepping of key, joystick and mouse axes, buttons and
 * key transitions, the reset, and the stored form of the axes. Each fixture test starts from a
 * newly created manager that already holds the default axes. GetAxis combines entries with the
 * same name, while AxisValue looks at one entry by index.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/InputManager.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Managers/Tests/ManagerTestSupport.h"
#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/TypeTree/TypeTree.h"

namespace
{
using namespace ManagerTesting;

// With the default key axes at 3 units per second, one such frame moves a value by 0.05.
const float kFrame = 1.0f / 60.0f;

class InputManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureClassesInitialized();
        DestroyAllManagers();
        input = static_cast<InputManager*>(CreateGameManagerFromCode(InputManager::ClassID));
        ASSERT_NE(input, nullptr);
        SetGlobalManager(kInputManagerSlot, input);
    }
    void TearDown() override { DestroyAllManagers(); }

    // One frame: the shell's transitions happened before; axes step; the frame ends.
    void Frame(float dt = kFrame)
    {
        // Axes step before the transitions and the mouse delta are cleared. The other way round, a
        // key pressed and released within one frame would never reach its axis.
        input->ProcessInput(dt);
        input->ClearFrameState();
    }
    // The value of the n-th configured axis (0-based).
    float AxisValue(int index) { return input->GetAxes()[index].value; }

    InputManager* input = nullptr;
};

TEST(KeyCodeNames, Table)
{
    // Samples the ends of each block and the gaps between them. Joystick buttons come 20 to a
    // joystick: 330 to 349 for any joystick, then joystick n from 350 + 20 * (n - 1). So 373 is
    // 350 + 20 + 3, joystick 2 button 3, and 569 is 350 + 200 + 19, joystick 11 button 19.
    const struct
    {
        int code;
        const char* name;
    } rows[] = {
        {0, ""},          {8, "backspace"},       {9, "tab"},          {12, "clear"},       {13, "return"},
        {19, "pause"},    {27, "escape"},         {32, "space"},       {33, "!"},           {36, "$"},
        {37, ""},         {38, "&"},              {48, "0"},           {64, "@"},           {65, ""},
        {90, ""},         {91, "["},              {96, "`"},           {97, "a"},           {122, "z"},
        {123, ""},        {127, "delete"},        {159, ""},           {160, "world 0"},    {255, "world 95"},
        {256, "[0]"},     {265, "[9]"},           {266, "[.]"},        {267, "[/]"},        {268, "[*]"},
        {269, "[-]"},     {270, "[+]"},           {271, "enter"},      {272, "equals"},     {273, "up"},
        {274, "down"},    {275, "right"},         {276, "left"},       {277, "insert"},     {278, "home"},
        {279, "end"},     {280, "page up"},       {281, "page down"},  {282, "f1"},         {296, "f15"},
        {297, ""},        {299, ""},              {300, "numlock"},    {303, "right shift"}, {306, "left ctrl"},
        {308, "left alt"}, {310, "left cmd"},     {311, "left super"}, {313, "alt gr"},     {316, "print screen"},
        {318, "break"},   {321, "euro"},          {322, "undo"},       {323, "mouse 0"},    {329, "mouse 6"},
        {330, "joystick button 0"}, {349, "joystick button 19"}, {350, "joystick 1 button 0"},
        {373, "joystick 2 button 3"}, {569, "joystick 11 button 19"}, {570, ""}, {-1, ""},
    };
    for (const auto& row : rows)
    {
        EXPECT_EQ(KeyCodeToName(row.code), row.name) << row.code;
        // Codes without a name cannot be mapped back: the empty name gives 0, whichever code it
        // came from.
        if (*row.name)
        {
            EXPECT_EQ(NameToKeyCode(row.name), row.code) << row.name;
        }
    }
    EXPECT_EQ(NameToKeyCode("Right"), 0) << "names are case-sensitive";
    // Unknown names give 0 too, the code that stands for no key.
    EXPECT_EQ(NameToKeyCode("A"), 0);
    EXPECT_EQ(NameToKeyCode(""), 0);
}

TEST_F(InputManagerTest, DefaultAxes)
{
    const struct
    {
        const char* name;
        int type;
        const char* keys[4];  // positive, negative, alt positive, alt negative
        int axis;
        float gravity, dead, sensitivity;
        bool snap, invert;
    } rows[] = {
        {"Horizontal", 0, {"right", "left", "d", "a"}, 0, 3, 0.001f, 3, true, false},
        {"Vertical", 0, {"up", "down", "w", "s"}, 0, 3, 0.001f, 3, true, false},
        {"Fire1", 0, {"left ctrl", "", "mouse 0", ""}, 0, 1000, 0.001f, 1000, false, false},
        {"Fire2", 0, {"left alt", "", "mouse 1", ""}, 0, 1000, 0.001f, 1000, false, false},
        {"Fire3", 0, {"left cmd", "", "mouse 2", ""}, 0, 1000, 0.001f, 1000, false, false},
        {"Jump", 0, {"space", "", "", ""}, 0, 1000, 0.001f, 1000, false, false},
        {"Mouse X", 1, {"", "", "", ""}, 0, 0, 0, 0.1f, false, false},
        {"Mouse Y", 1, {"", "", "", ""}, 1, 0, 0, 0.1f, false, false},
        {"Mouse ScrollWheel", 1, {"", "", "", ""}, 2, 0, 0, 0.1f, false, false},
        {"Horizontal", 2, {"", "", "", ""}, 0, 0, 0.19f, 1, false, false},
        {"Vertical", 2, {"", "", "", ""}, 1, 0, 0.19f, 1, false, true},
        {"Fire1", 0, {"joystick button 0", "", "", ""}, 0, 1000, 0.001f, 1000, false, false},
        {"Fire2", 0, {"joystick button 1", "", "", ""}, 0, 1000, 0.001f, 1000, false, false},
        {"Fire3", 0, {"joystick button 2", "", "", ""}, 0, 1000, 0.001f, 1000, false, false},
        {"Jump", 0, {"joystick button 3", "", "", ""}, 0, 1000, 0.001f, 1000, false, false},
    };
    // A new manager already has the default axes. Clearing them first proves that ResetToDefaults
    // builds the list itself.
    input->GetAxes().clear();
    input->ResetToDefaults();
    const std::vector<InputAxis>& axes = input->GetAxes();
    ASSERT_EQ(axes.size(), 15u);
    // Compared by position and not by name, since Horizontal, Vertical, Fire1 to Fire3 and Jump
    // occur twice, and other tests rely on the indices.
    for (size_t i = 0; i < 15; ++i)
    {
        const auto& row = rows[i];
        const InputAxis& axis = axes[i];
        EXPECT_EQ(axis.m_Name, row.name) << i;
        EXPECT_EQ(axis.type, row.type) << i;
        EXPECT_EQ(KeyCodeToName(axis.positiveKey), row.keys[0]) << i;
        EXPECT_EQ(KeyCodeToName(axis.negativeKey), row.keys[1]) << i;
        EXPECT_EQ(KeyCodeToName(axis.altPositiveKey), row.keys[2]) << i;
        EXPECT_EQ(KeyCodeToName(axis.altNegativeKey), row.keys[3]) << i;
        EXPECT_EQ(axis.axis, row.axis) << i;
        EXPECT_EQ(axis.gravity, row.gravity) << i;
        EXPECT_EQ(axis.dead, row.dead) << i;
        EXPECT_EQ(axis.sensitivity, row.sensitivity) << i;
        EXPECT_EQ(axis.snap, row.snap) << i;
        EXPECT_EQ(axis.invert, row.invert) << i;
        // 0 means any joystick: such an entry reads row 0, which combines the others.
        EXPECT_EQ(axis.joyNum, 0);
        EXPECT_EQ(axis.descriptiveName, "");
    }
    EXPECT_TRUE(input->GetSimulateMouseWithTouches());
    EXPECT_FALSE(input->ShouldQuit());
}

TEST_F(InputManagerTest, KeyAxisSensitivityGravityAndSnap)
{
    const int right = NameToKeyCode("right"), left = NameToKeyCode("left");
    // Held for 0.1 s at 60 frames per second: 3 units per second up to 0.3.
    input->SetKeyState(right, true);
    for (int frame = 1; frame <= 6; ++frame)
    {
        Frame();
        // Each frame adds 3 / 60 = 0.05, so the sixth ends at 0.3. The tolerance allows for the
        // rounding of repeated additions.
        EXPECT_NEAR(input->GetAxis("Horizontal"), frame * 3.0f / 60.0f, 1e-6f) << frame;
    }
    // Released: back at 3 units per second, stopping at 0.
    input->SetKeyState(right, false);
    for (int frame = 1; frame <= 5; ++frame)
    {
        Frame();
        EXPECT_NEAR(AxisValue(0), 0.3f - frame * 3.0f / 60.0f, 1e-6f) << frame;
    }
    // Five frames leave about 0.05. The sixth may miss 0 by a rounding error, so a seventh makes
    // sure the value has stopped at exactly 0 and does not swing to the other side.
    Frame();
    Frame();
    EXPECT_EQ(AxisValue(0), 0.0f);

    // Up to 0.15, then the opposite direction: snap to 0 in that frame, below 0 from the next.
    input->SetKeyState(right, true);
    Frame();
    Frame();
    Frame();
    EXPECT_NEAR(AxisValue(0), 0.15f, 1e-6f);
    input->SetKeyState(right, false);
    input->SetKeyState(left, true);
    // Snap uses up this whole frame: the value goes from 0.15 to 0, and the step of -0.05 comes
    // with the next one.
    Frame();
    EXPECT_EQ(AxisValue(0), 0.0f);
    Frame();
    EXPECT_NEAR(AxisValue(0), -0.05f, 1e-6f);

    // Both directions: the value stays.
    input->SetKeyState(right, true);
    // left is still held as well, so the two directions cancel out. Gravity does not pull the
    // value back either, as it would with no key held.
    Frame();
    Frame();
    EXPECT_NEAR(AxisValue(0), -0.05f, 1e-6f);

    // Held long enough, the value stops at -1 / 1.
    input->SetKeyState(right, false);
    // From -0.05 at 0.05 per frame, -1 is reached after 19 frames. The rest show that the value
    // stays there.
    for (int frame = 0; frame < 40; ++frame)
        Frame();
    EXPECT_EQ(AxisValue(0), -1.0f);
}

TEST_F(InputManagerTest, KeyAxisWithoutSnapAddsGravityWhileOnTheWrongSide)
{
    InputAxis axis = InputAxis::MakeKeyAxis("Slide", NameToKeyCode("x"), NameToKeyCode("z"), 0, 0);
    // The default key axes for movement have snap on, so this path needs an axis of its own. It
    // starts on the negative side with the positive key held.
    axis.snap = false;
    axis.gravity = 2.0f;
    axis.sensitivity = 1.0f;
    axis.value = -0.5f;
    // Replaces the default list, so index 0 is now this axis.
    input->GetAxes() = {axis};
    input->SetKeyState(NameToKeyCode("x"), true);
    Frame(0.1f);
    // -0.5 + 0.1 * 1 is still below 0, so 0.1 * 2 more.
    EXPECT_FLOAT_EQ(AxisValue(0), -0.5f + 0.1f + 0.2f);
    Frame(0.1f);
    // The second frame starts at -0.2. Adding 0.1 gives -0.1, still below 0, so gravity adds
    // another 0.2 and the value ends at 0.1.
    EXPECT_FLOAT_EQ(AxisValue(0), -0.5f + 0.1f + 0.2f + 0.1f + 0.2f);
    Frame(0.1f);
    EXPECT_FLOAT_EQ(AxisValue(0), 0.1f + 0.1f) << "once above 0 only the sensitivity counts";
}

TEST_F(InputManagerTest, JoystickAxes)
{
    // Axis 0 of joystick 2 inside the dead zone: the joystick entry gives 0 and the key entry wins.
    input->SetJoystickAxis(2, 0, 0.1f);
    input->SetKeyState(NameToKeyCode("d"), true);
    Frame();
    EXPECT_EQ(AxisValue(9), 0.0f);
    // Both entries named Horizontal are looked at, and the one that moved wins over the one at 0.
    // "d" is the alternative positive key of the key entry.
    EXPECT_FLOAT_EQ(input->GetAxis("Horizontal"), 3.0f / 60.0f);

    // 0.6 on axis 1: the inverted vertical entry gives -((0.6 - 0.19) / 0.81).
    input->SetJoystickAxis(1, 1, 0.6f);
    Frame();
    // 0.41 / 0.81 is about 0.50617. Subtracting the dead zone and dividing by what remains lets
    // the value start from 0 at its edge and still reach 1 at full deflection.
    EXPECT_NEAR(AxisValue(10), -0.50617f, 1e-5f);
    EXPECT_FLOAT_EQ(AxisValue(10), -((0.6f - 0.19f) / (1.0f - 0.19f)));
    EXPECT_FLOAT_EQ(input->GetAxis("Vertical"), AxisValue(10));

    // Past full deflection: exactly 1, no dead-zone scaling.
    input->SetJoystickAxis(1, 0, 2.0f);
    input->SetJoystickAxis(1, 1, -0.19f);
    Frame();
    EXPECT_EQ(AxisValue(9), 1.0f);
    EXPECT_FLOAT_EQ(AxisValue(10), 0.0f) << "-0.19 is on the edge of the dead zone: scaled to 0";

    // Row 0 holds the value of largest magnitude; on ties the lower row wins.
    input->SetJoystickAxis(1, 0, 0.0f);
    input->SetJoystickAxis(3, 5, -0.5f);
    input->SetJoystickAxis(5, 5, 0.5f);
    input->SetJoystickAxis(4, 6, 0.25f);
    input->SetJoystickAxis(7, 6, -0.75f);
    // Axis 5 is a tie in magnitude between joysticks 3 and 5, so the -0.5 of joystick 3 is taken.
    // On axis 6 joystick 7 wins with -0.75 over 0.25: the sign does not count, but it is kept.
    Frame();
    EXPECT_EQ(input->GetJoystickAxis(0, 5), -0.5f);
    EXPECT_EQ(input->GetJoystickAxis(0, 6), -0.75f);
    // The 0.1 of joystick 2 from the start of the test: joystick values last until they are set
    // again, and ending a frame does not clear them.
    EXPECT_EQ(input->GetJoystickAxis(0, 0), 0.1f);

    // A given joystick only.
    InputAxis second = InputAxis::MakeJoystickAxis("Second", 6);
    second.joyNum = 4;
    input->GetAxes().push_back(second);
    Frame();
    // Joystick 4 has 0.25 on this axis, which gives about 0.074. Row 0 holds -0.75 from joystick
    // 7, so reading the combined row would show up at once.
    EXPECT_FLOAT_EQ(input->GetAxis("Second"), (0.25f - 0.19f) / 0.81f);

    // Outside 12 x 20: writes ignored, reads 0.
    input->SetJoystickAxis(12, 0, 1.0f);
    input->SetJoystickAxis(0, 20, 1.0f);
    input->SetJoystickAxis(-1, 0, 1.0f);
    EXPECT_EQ(input->GetJoystickAxis(12, 0), 0.0f);
    EXPECT_EQ(input->GetJoystickAxis(0, 20), 0.0f);
    EXPECT_EQ(input->GetJoystickAxis(1, -1), 0.0f);
}

TEST_F(InputManagerTest, MouseAxes)
{
    input->SetMouseDelta(12.0f, -4.0f, 2.5f);
    input->ProcessInput(kFrame);
    // A mouse axis is the delta times the sensitivity of 0.1, here 12 * 0.1. The frame time plays
    // no part, because the delta already covers the whole frame.
    EXPECT_FLOAT_EQ(input->GetAxis("Mouse X"), 1.2f);
    EXPECT_FLOAT_EQ(input->GetAxis("Mouse Y"), -0.4f);
    EXPECT_FLOAT_EQ(input->GetAxis("Mouse ScrollWheel"), 0.25f);
    input->ClearFrameState();
    // Clearing the delta leaves the axis value as it was. It falls to 0 when this frame's
    // ProcessInput works it out again.
    Frame();
    EXPECT_EQ(input->GetAxis("Mouse X"), 0.0f) << "the delta is cleared at the end of the frame";
}

TEST_F(InputManagerTest, ButtonsAndKeyTransitions)
{
    const struct
    {
        const char* key;
    } fire1Keys[] = {{"left ctrl"}, {"mouse 0"}, {"joystick button 0"}};
    // The three keys cover both entries named Fire1: the positive and alternative key of the first
    // and the joystick button of the second.
    for (const auto& row : fire1Keys)
    {
        const int code = NameToKeyCode(row.key);
        EXPECT_FALSE(input->GetButton("Fire1"));
        input->SetKeyState(code, true);
        // True without ProcessInput: buttons are read from the key state, not from the stepped
        // axis value.
        EXPECT_TRUE(input->GetButton("Fire1")) << row.key;
        EXPECT_FALSE(input->GetButton("Fire2"));
        input->SetKeyState(code, false);
        // A key pressed and released in the same frame still reads as down until the frame ends.
        // Without this, the check at the top of the next round would fail.
        Frame();
    }

    // Mouse button 0 is key 323: down only in the frame it went down.
    input->SetKeyState(323, true);
    EXPECT_TRUE(input->GetKeyDown(323));
    EXPECT_TRUE(input->GetMouseButton(0));
    Frame();
    EXPECT_FALSE(input->GetKeyDown(323));
    EXPECT_TRUE(input->GetKey(323));
    input->SetKeyState(323, true);
    // The key was already held, so a repeat from the platform changes nothing.
    EXPECT_FALSE(input->GetKeyDown(323)) << "a repeated down is no new press";
    input->SetKeyState(323, false);
    EXPECT_TRUE(input->GetKeyUp(323));
    Frame();
    EXPECT_FALSE(input->GetKeyUp(323));

    // Down and up within one frame: reads as down, pressed and released in that frame.
    const int space = NameToKeyCode("space");
    input->SetKeyState(space, true);
    input->SetKeyState(space, false);
    EXPECT_TRUE(input->GetKey(space));
    EXPECT_TRUE(input->GetKeyDown(space));
    EXPECT_TRUE(input->GetKeyUp(space));
    // Called on its own so that the step can be checked before the frame state is cleared. The key
    // is already up again, yet its axis still gets the press.
    input->ProcessInput(kFrame);
    // 1000 / 60 is about 16.7, which is cut to 1.
    EXPECT_EQ(input->GetAxis("Jump"), 1.0f) << "1000 units per second reach 1 in one frame";
    input->ClearFrameState();
    EXPECT_FALSE(input->GetKey(space));

    // Code 0 and codes past the table are never down.
    input->SetKeyState(0, true);
    input->SetKeyState(570, true);
    EXPECT_FALSE(input->GetKey(0));
    EXPECT_FALSE(input->GetKey(570));
}

// Fills every kind of state first, including a held key, a key released in the same frame and a
// value on a single joystick, so that anything left over shows up.
TEST_F(InputManagerTest, ResetInputAxes)
{
    input->SetKeyState(NameToKeyCode("right"), true);
    input->SetKeyState(NameToKeyCode("w"), true);
    input->SetJoystickAxis(3, 1, 0.9f);
    input->SetMouseDelta(5, 5, 5);
    input->SetMousePosition(100, 200);
    input->ProcessInput(kFrame);
    input->SetKeyState(NameToKeyCode("w"), false);
    // This is the call that resets: axis values, held keys, both transitions, joystick values and
    // the mouse delta all read as 0 or up afterwards.
    input->CheckConsistency();
    for (const InputAxis& axis : input->GetAxes())
        EXPECT_EQ(axis.value, 0.0f) << axis.m_Name;
    for (int code = 0; code < kKeyCodeCount; ++code)
    {
        // ASSERT stops at the first code that fails, where EXPECT could report hundreds of them.
        ASSERT_FALSE(input->GetKey(code));
        ASSERT_FALSE(input->GetKeyDown(code));
        ASSERT_FALSE(input->GetKeyUp(code));
    }
    EXPECT_EQ(input->GetJoystickAxis(3, 1), 0.0f);
    EXPECT_EQ(input->GetMouseDelta()[0], 0.0f);
    EXPECT_EQ(input->GetMousePosition()[1], 200.0f) << "the mouse position stays";
}

TEST_F(InputManagerTest, StepsWithTheTimeManagersDelta)
{
    TimeManager* time = static_cast<TimeManager*>(CreateGameManagerFromCode(TimeManager::ClassID));
    SetGlobalManager(kTimeManagerSlot, time);
    ASSERT_EQ(time->GetDeltaTime(), 0.02f);
    input->SetKeyState(NameToKeyCode("up"), true);
    // Without an argument the step comes from the time manager in the global slot, which has to be
    // set before. Its first delta is 0.02, so the axis moves by 0.02 * 3 = 0.06.
    input->ProcessInput();
    EXPECT_FLOAT_EQ(input->GetAxis("Vertical"), 0.02f * 3.0f);
}

// One axis as a settings file holds it.
struct StoredAxis
{
    std::string name, positive, negative = "", descriptive = "Go", descriptiveNegative = "";
    std::string negativeButton, positiveButton, altNegativeButton, altPositiveButton;
    float gravity = 0, dead = 0, sensitivity = 0;
    bool snap = false, invert = false;
    int type = 0, axis = 0, joyNum = 0;

    static const char* GetTypeString() { return "InputAxis"; }
    template <class T>
    void Transfer(T& transfer)
    {
        // The one-letter names do not matter: the bytes carry no names, so the order and types of
        // the fields are all that has to match. Negative buttons come before positive ones.
        transfer.Transfer(name, "a");
        transfer.Transfer(descriptive, "b");
        transfer.Transfer(descriptiveNegative, "c");
        transfer.Transfer(negativeButton, "d");
        transfer.Transfer(positiveButton, "e");
        transfer.Transfer(altNegativeButton, "f");
        transfer.Transfer(altPositiveButton, "g");
        transfer.Transfer(gravity, "h");
        transfer.Transfer(dead, "i");
        transfer.Transfer(sensitivity, "j");
        transfer.Transfer(snap, "k");
        transfer.Transfer(invert, "l");
        // The two bools take one byte each. The padding brings the following ints back to a
        // multiple of 4, and without it everything after this would be read from the wrong place.
        transfer.Align();
        transfer.Transfer(type, "m");
        transfer.Transfer(axis, "n");
        transfer.Transfer(joyNum, "o");
    }
};

// The list as the manager stores it, with nothing before or after it.
struct StoredAxes
{
    std::vector<StoredAxis> axes;
    template <class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(axes, "m_Axes");
    }
};

TEST_F(InputManagerTest, ReadsStoredAxesByKeyName)
{
    StoredAxes file;
    StoredAxis walk;
    walk.name = "Walk";
    walk.positiveButton = "Right";  // not a table name: code 0, never down
    walk.negativeButton = "left";
    walk.altPositiveButton = "joystick 3 button 7";
    walk.gravity = 2;
    walk.dead = 0.5f;
    walk.sensitivity = 4;
    walk.snap = true;
    walk.invert = true;
    walk.type = 0;
    walk.axis = 1;
    walk.joyNum = 3;
    file.axes.push_back(walk);
    // Replaces the default axes with the one from the bytes, turning its key names into codes on
    // the way.
    ASSERT_TRUE(ReadObject(*input, SerializeTesting::WriteToBytes(file)));
    ASSERT_EQ(input->GetAxes().size(), 1u);
    const InputAxis& axis = input->GetAxes()[0];
    EXPECT_EQ(axis.m_Name, "Walk");
    EXPECT_EQ(axis.descriptiveName, "Go");
    EXPECT_EQ(axis.positiveKey, 0);
    EXPECT_EQ(axis.negativeKey, 276);
    // The block for joystick 3 starts at 350 + 2 * 20 = 390, and button 7 makes it 397, the same
    // as this sum.
    EXPECT_EQ(axis.altPositiveKey, 330 + 60 + 7);
    EXPECT_EQ(axis.altNegativeKey, 0);
    EXPECT_EQ(axis.gravity, 2.0f);
    EXPECT_EQ(axis.dead, 0.5f);
    EXPECT_EQ(axis.sensitivity, 4.0f);
    EXPECT_TRUE(axis.snap);
    EXPECT_TRUE(axis.invert);
    EXPECT_EQ(axis.axis, 1);
    EXPECT_EQ(axis.joyNum, 3);

    // Written back, the unknown name becomes an empty one.
    StoredAxes expected = file;
    // Only the code is kept, and 0 has no name to write, so "Right" is lost once the settings are
    // read and saved.
    expected.axes[0].positiveButton = "";
    EXPECT_EQ(WriteObject(*input), SerializeTesting::WriteToBytes(expected));

    // Inverted key axis: pressing the negative key moves the value up.
    input->SetKeyState(276, true);
    input->ProcessInput(0.1f);
    // 0.1 s at 4 units per second towards the negative side is -0.4, turned to 0.4 by invert. The
    // dead value of 0.5 does not hold back a key axis that is being pressed.
    EXPECT_FLOAT_EQ(input->GetAxis("Walk"), 0.4f);
}

TEST_F(InputManagerTest, DefaultAxesRoundTripAndTypeTree)
{
    const std::vector<UInt8> bytes = WriteObject(*input);
    InputManager* other = static_cast<InputManager*>(CreateGameManagerFromCode(InputManager::ClassID));
    // The new manager has the same defaults as the bytes, so without clearing them a read that did
    // nothing would pass.
    other->GetAxes().clear();
    ASSERT_TRUE(ReadObject(*other, bytes));
    ASSERT_EQ(other->GetAxes().size(), 15u);
    EXPECT_EQ(other->GetAxes()[10].invert, true);
    EXPECT_EQ(WriteObject(*other), bytes);

    // Half the data ends inside the list, and the read has to report that instead of returning a
    // shortened list as good.
    std::vector<UInt8> truncated(bytes.begin(), bytes.begin() + bytes.size() / 2);
    ScopedConsoleCapture capture;
    EXPECT_FALSE(ReadObject(*other, truncated));

    TypeTree tree;
    BuildObjectTypeTree(*input, tree);
    EXPECT_EQ(tree.m_Type, "InputManager");
    ASSERT_EQ(tree.m_Children.size(), 1u);
    const TypeTree& axes = *tree.m_Children[0];
    EXPECT_EQ(axes.m_Name, "m_Axes");
    EXPECT_EQ(axes.m_Type, "vector");
    EXPECT_EQ(axes.m_MetaFlag & 0x800u, 0x800u);
    // The element type hangs one level deeper: the vector's child is the array, and "data" below
    // it describes one axis.
    const TypeTree* data = FindChild(*axes.m_Children[0], "data");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_Type, "InputAxis");
    EXPECT_EQ(data->m_Version, 3);
    const char* names[] = {"m_Name",      "descriptiveName", "descriptiveNegativeName", "negativeButton",
                           "positiveButton", "altNegativeButton", "altPositiveButton",  "gravity",
                           "dead",        "sensitivity",     "snap",                    "invert",
                           "type",        "axis",            "joyNum"};
    // ASSERT, because the loop and the checks below index into the children.
    ASSERT_EQ(data->m_Children.size(), 15u);
    for (size_t i = 0; i < 15; ++i)
        EXPECT_EQ(data->m_Children[i]->m_Name, names[i]);
    // By the names above, 4 is positiveButton, 9 sensitivity, 10 snap and 12 type, the first field
    // after the two bools and their padding.
    EXPECT_EQ(data->m_Children[4]->m_MetaFlag & 0x800u, 0x800u);
    EXPECT_EQ(data->m_Children[9]->m_MetaFlag & 0x800u, 0x800u);
    EXPECT_EQ(data->m_Children[10]->m_Type, "bool");
    EXPECT_EQ(data->m_Children[12]->m_Type, "int");
    EXPECT_EQ(data->m_Children[12]->m_MetaFlag & 0x800u, 0x800u);
}
} // namespace

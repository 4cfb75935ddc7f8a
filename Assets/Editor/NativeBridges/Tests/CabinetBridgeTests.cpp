// The cabinet bridge driven as on the device: the letters the cabinet types arrive as SDL text
// events (offscreen driver) and go through the shell's real input pump to the decoder, which holds
// the text focus while the bridge is on; the table is read through the flat entry point.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "Assets/Editor/NativeBridges/iCadeManager.h"
#include "Classes/EnginePlatform/InputPump.h"
#include "Classes/EnginePlatform/KeyboardDelegate.h"
#include "Classes/EnginePlatform/TextInputFocus.h"
#include "Classes/ShellViewCollaborators.h"
#include "Platform/AppHost/Application.h"
#include "Platform/AppHost/RunLoop.h"

extern "C" {
// Zero switches the bridge off and the tests use 1 for on. Repeating either call is allowed: a
// second switch-on keeps the decoder there is, and a switch-off while off changes nothing, which
// lets TearDown switch off without asking.
void _iCadeSetActive(int active);
void iCadeUpdateState(iCadePluginState* state);
}

namespace
{
// Only the address counts: it stands in for the root view, and a test compares it with the
// decoder's Superview().
int g_RootController = 0;
void* RootController()
{
    return &g_RootController;
}

// The state is filled with 0xAB before the call, so a word the entry point failed to write would
// read 0xABABABAB and match neither 0 nor 1. The table is then read as consecutive 32-bit words
// from iCadeJoystickUp, which holds only while that field comes first and the others follow
// without gaps.
std::vector<uint32_t> Poll()
{
    iCadePluginState state;
    std::memset(&state, 0xAB, sizeof(state));
    iCadeUpdateState(&state);
    const uint32_t* words = &state.iCadeJoystickUp;
    return std::vector<uint32_t>(words, words + kiCadeWordCount);
}

// Builds the table expected from Poll. Held({3, 4}) has ones at 3 and 4 and ten zeros; Held({}) is
// all zeros. The indexes are not checked, so each must be below kiCadeWordCount.
std::vector<uint32_t> Held(std::initializer_list<int> words)
{
    std::vector<uint32_t> table(kiCadeWordCount, 0);
    for (int word : words)
        table[word] = 1;
    return table;
}

class CabinetBridgeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Events left in the queue would otherwise be taken by the first loop turn of the test and
        // could change its table.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        // SDL is started and shut down for each test, but the loop is static and keeps its pump
        // for the whole process. The flag makes sure the pump is installed only once.
        static bool installed = false;
        static RunLoop loop;
        static const PlatformView gameView{0.0f, 0.0f, 480.0f, 320.0f};
        if (!installed)
            InstallInputPump(loop, gameView);
        installed = true;
        runLoop = &loop;
        operations.rootViewController = &RootController;
        // The operations are a member of the fixture and are handed over by address, so TearDown
        // takes them back before the fixture goes.
        SetShellViewOperations(&operations);
    }
    void TearDown() override
    {
        // The order matters: switching off keeps the held words, and the notification after it
        // clears them. The manager is shared by the whole process, so without both steps a word
        // held at the end of one test would show in the next.
        _iCadeSetActive(0);
        GetDefaultNotificationCenter().Post(kApplicationDidBecomeActiveNotification, nullptr);
        ShellKeyboardHide();
        SetShellViewOperations(nullptr);
        SDL_Quit();
    }
    // Types the text as the cabinet does and lets the loop turn once.
    void Type(const std::string& text)
    {
        // The event's text is a fixed array: SDL_strlcpy keeps what fits, terminator included, and
        // cuts the rest. A test must therefore type short texts or count on the cut.
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        SDL_strlcpy(event.text.text, text.c_str(), sizeof(event.text.text));
        // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a
        // negative number on error. A failed ASSERT here leaves only this helper; the test itself
        // goes on.
        ASSERT_EQ(SDL_PushEvent(&event), 1);
        runLoop->RunTurn(1.0);
    }
    RunLoop* runLoop = nullptr;
    ShellViewOperations operations;
};
} // namespace

TEST_F(CabinetBridgeTest, BeforeAnySwitchTheTableIsTwelveZeros)
{
    EXPECT_EQ(Poll(), Held({}));
    EXPECT_EQ(iCadeManager::sharedManager().iCade(), nullptr);
}

TEST_F(CabinetBridgeTest, EveryPressAndReleaseLetterDrivesItsOwnWord)
{
    // Input i: bit 1 << i, typed as letter i of each alphabet.
    const char* press = "wdxayhujikol";
    // Press and release letters pair up by position: for word 4, button A, the press is 'y' and
    // the release is 't'. Both strings must keep the order of the words in the table.
    const char* release = "eczqtrfnmpgv";
    const char* names[kiCadeWordCount] = {"up", "right", "down", "left", "A", "B", "C", "D", "E", "F", "G", "H"};
    _iCadeSetActive(1);
    for (int word = 0; word < kiCadeWordCount; ++word)
    {
        SCOPED_TRACE(names[word]);
        // The button code is a single bit and its position is the word: 1 << 4 is 0x10 and gives
        // word 4.
        EXPECT_EQ(iCadeManager::WordOfButton(1 << word), word);
        Type(std::string(1, press[word]));
        // The whole table is compared, so this also shows that the other eleven words stayed 0.
        EXPECT_EQ(Poll(), Held({word}));
        Type(std::string(1, release[word]));
        EXPECT_EQ(Poll(), Held({}));
    }
}

TEST_F(CabinetBridgeTest, HeldTogetherAndPressReleasedBetweenPolls)
{
    _iCadeSetActive(1);
    // Button A and joystick left.
    Type("ya");
    EXPECT_EQ(Poll(), Held({3, 4}));
    // B pressed and released before the poll: no trace.
    Type("hr");
    EXPECT_EQ(Poll(), Held({3, 4}));
    // These are the release letters of A and left, typed in the opposite order to the names above:
    // 't' frees word 4 and 'q' frees word 3.
    Type("tq");
    EXPECT_EQ(Poll(), Held({}));
}

TEST_F(CabinetBridgeTest, OtherLettersAndAnyBytesAreIgnored)
{
    _iCadeSetActive(1);
    // Capitals, digits, other letters, non-ASCII text (whose bytes are all above 0x7f), controls.
    Type("WDXAY 0123 bs \xc3\xa9\xe2\x82\xac\x01\x7f");
    EXPECT_EQ(Poll(), Held({}));
    // A long event full of noise with one press inside.
    std::string noise(SDL_TEXTINPUTEVENT_TEXT_SIZE - 2, 'b');
    // 'l' is the press letter of word 11. It sits in the middle of the text, so the decoder has to
    // go through the whole event and not just its first letter.
    noise[10] = 'l';
    Type(noise);
    EXPECT_EQ(Poll(), Held({11}));
}

TEST_F(CabinetBridgeTest, ButtonCodesOtherThanOneBitChangeNothing)
{
    iCadeManager& manager = iCadeManager::sharedManager();
    // 0 has no bit, 3 and 0x810 have two, 0x1000 is one bit but lies just past the last word's
    // 0x800, and the last two have nearly all bits set. None of them may be taken for a word.
    for (int code : {0, 3, 0x1000, 0x810, -1, 0x7fffffff})
    {
        SCOPED_TRACE(code);
        manager.SetStateForButton(1, code);
        EXPECT_EQ(Poll(), Held({}));
    }
    // 0x800 is 1 << 11, the highest code that names a word. The bridge is off in this test, so the
    // state can be set without a decoder.
    manager.SetStateForButton(1, 0x800);
    EXPECT_EQ(Poll(), Held({11}));
}

TEST_F(CabinetBridgeTest, SwitchingOnTwiceLeavesOneDecoderInTheRootView)
{
    // The count is compared with its value at the start, so the test does not depend on what else
    // is in the view tree.
    const int before = CabinetKeyDecoder::CountInViewTree();
    _iCadeSetActive(1);
    CabinetKeyDecoder* decoder = iCadeManager::sharedManager().iCade();
    ASSERT_NE(decoder, nullptr);
    _iCadeSetActive(1);
    EXPECT_EQ(iCadeManager::sharedManager().iCade(), decoder);
    EXPECT_EQ(CabinetKeyDecoder::CountInViewTree(), before + 1);
    EXPECT_EQ(decoder->Superview(), &g_RootController);
    EXPECT_TRUE(decoder->HasFocus());
    _iCadeSetActive(0);
    // From here the manager has no decoder, so the pointer taken above is not followed again.
    EXPECT_EQ(iCadeManager::sharedManager().iCade(), nullptr);
    EXPECT_EQ(CabinetKeyDecoder::CountInViewTree(), before);
    // Off while off changes nothing.
    _iCadeSetActive(0);
    EXPECT_EQ(CabinetKeyDecoder::CountInViewTree(), before);
}

TEST_F(CabinetBridgeTest, SwitchingOffKeepsHeldWordsUntilBecomingActiveOrSwitchingOn)
{
    _iCadeSetActive(1);
    Type("y");
    _iCadeSetActive(0);
    EXPECT_EQ(Poll(), Held({4}));
    // Typing while off reaches no table.
    Type("t");
    EXPECT_EQ(Poll(), Held({4}));
    GetDefaultNotificationCenter().Post(kApplicationDidBecomeActiveNotification, nullptr);
    EXPECT_EQ(Poll(), Held({}));

    // Held at a switch-off, a word no longer reads as held once the bridge is on again.
    _iCadeSetActive(1);
    Type("o");
    _iCadeSetActive(0);
    EXPECT_EQ(Poll(), Held({10}));
    // Switching on clears the table by itself; unlike the case above, no notification is posted in
    // between.
    _iCadeSetActive(1);
    EXPECT_EQ(Poll(), Held({}));
}

TEST_F(CabinetBridgeTest, BackgroundDropsTheFocusAndBecomingActiveClearsAndTakesItBack)
{
    _iCadeSetActive(1);
    Type("wl");
    EXPECT_EQ(Poll(), Held({0, 11}));
    CabinetKeyDecoder* decoder = iCadeManager::sharedManager().iCade();
    GetDefaultNotificationCenter().Post(kApplicationDidEnterBackgroundNotification, nullptr);
    // Going to the background takes only the focus: the decoder itself stays, so the same pointer
    // is asked again after the return.
    EXPECT_FALSE(decoder->HasFocus());
    // Without the focus the text goes elsewhere.
    Type("d");
    EXPECT_EQ(Poll(), Held({0, 11}));
    GetDefaultNotificationCenter().Post(kApplicationDidBecomeActiveNotification, nullptr);
    EXPECT_EQ(Poll(), Held({}));
    EXPECT_TRUE(decoder->HasFocus());
    Type("d");
    EXPECT_EQ(Poll(), Held({1}));
}

TEST_F(CabinetBridgeTest, TextGoesToTheKeyboardWhileTheDecoderIsOffAndToTheDecoderWhileOn)
{
    ShellKeyboardShow(0, true, false, false, false, "", "");
    // The queued keyboard calls are run before anything is typed, so that the keyboard is up to
    // take the first text.
    RunQueuedKeyboardCalls();
    Type("ya");
    EXPECT_EQ(ShellKeyboardGetText(), "ya");
    EXPECT_EQ(Poll(), Held({}));
    _iCadeSetActive(1);
    Type("hu");
    EXPECT_EQ(ShellKeyboardGetText(), "ya");
    EXPECT_EQ(Poll(), Held({5, 6}));
    _iCadeSetActive(0);
    // 'x' is also the press letter of word 2, but with the bridge off it is plain text and is
    // added to what the keyboard held before.
    Type("x");
    EXPECT_EQ(ShellKeyboardGetText(), "yax");
}

TEST_F(CabinetBridgeTest, ANullTableIsRefused)
{
    iCadeUpdateState(nullptr);
    EXPECT_EQ(Poll(), Held({}));
}

namespace
{
// A key as SDL sends it, through the loop's input pump.
void PushKey(RunLoop& loop, SDL_Keycode key, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    // The scancode is looked up from the key code, so both fields of the event describe the same
    // key.
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    loop.RunTurn(1.0);
}

// A virtual game controller as SDL makes one for tests: every standard button and axis.
SDL_Joystick* AttachPad()
{
    // The zeroed description leaves out the optional parts, such as the name and the callbacks;
    // the version field tells SDL which layout of the struct it is given.
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    if (device < 0)
        return nullptr;
    return SDL_JoystickOpen(device);
}

void Detach(SDL_Joystick* pad)
{
    // A device index can shift when controllers come or go, while the instance id stays, so the
    // index is searched for afresh. The id is read first because the handle cannot be asked once
    // it is closed.
    const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
    for (int device = 0; device < SDL_NumJoysticks(); ++device)
        if (SDL_JoystickGetDeviceInstanceID(device) == id)
        {
            SDL_JoystickClose(pad);
            SDL_JoystickDetachVirtual(device);
            // The list has just changed, so the loop must not go on with its old indexes.
            return;
        }
}
} // namespace

TEST_F(CabinetBridgeTest, TheMappedKeysHoldTheirInputsWithTheDecoderOffOrOn)
{
    struct Key
    {
        SDL_Keycode key;
        int word;
    };
    const Key keys[] = {{SDLK_UP, 0},     {SDLK_RIGHT, 1},  {SDLK_DOWN, 2},   {SDLK_LEFT, 3},
                        {SDLK_LCTRL, 4},  {SDLK_LALT, 5},   {SDLK_SPACE, 6},  {SDLK_LSHIFT, 7},
                        {SDLK_RCTRL, 8},  {SDLK_RSHIFT, 9}, {SDLK_5, 10},     {SDLK_ESCAPE, 11}};
    // The last round leaves the bridge on, which the letter typed at the end of this test needs.
    for (int on = 0; on < 2; ++on)
    {
        _iCadeSetActive(on);
        for (const Key& k : keys)
        {
            SCOPED_TRACE(std::string(SDL_GetKeyName(k.key)) + (on ? ", decoder on" : ", decoder off"));
            PushKey(*runLoop, k.key, true);
            EXPECT_EQ(Poll(), Held({k.word}));
            PushKey(*runLoop, k.key, false);
            EXPECT_EQ(Poll(), Held({}));
        }
    }
    // Letters and other keys hold nothing; a key and a cabinet letter hold together.
    for (SDL_Keycode other : {SDLK_a, SDLK_w, SDLK_RETURN, SDLK_4, SDLK_RALT})
    {
        // 'a' and 'w' are cabinet letters only as text. A key event alone brings no text event
        // here, so they hold nothing even with the decoder on.
        PushKey(*runLoop, other, true);
        EXPECT_EQ(Poll(), Held({})) << SDL_GetKeyName(other);
        PushKey(*runLoop, other, false);
    }
    PushKey(*runLoop, SDLK_UP, true);
    Type("y");
    EXPECT_EQ(Poll(), Held({0, 4}));
    Type("t");
    PushKey(*runLoop, SDLK_UP, false);
}

TEST_F(CabinetBridgeTest, LosingTheFocusReleasesEveryHeldKey)
{
    PushKey(*runLoop, SDLK_RIGHT, true);
    PushKey(*runLoop, SDLK_SPACE, true);
    EXPECT_EQ(Poll(), Held({1, 6}));
    // No key-up has been sent for either key, so the words can only be cleared by the
    // notification.
    GetDefaultNotificationCenter().Post(kApplicationWillResignActiveNotification, nullptr);
    EXPECT_EQ(Poll(), Held({})) << "keys held as the focus went never see their release";
    // Their releases when the focus is back change nothing; a new press holds again.
    PushKey(*runLoop, SDLK_RIGHT, false);
    PushKey(*runLoop, SDLK_SPACE, false);
    PushKey(*runLoop, SDLK_LEFT, true);
    EXPECT_EQ(Poll(), Held({3}));
    PushKey(*runLoop, SDLK_LEFT, false);
}

TEST_F(CabinetBridgeTest, TheFirstControllersButtonsAndStickHoldInputsAndUnpluggingReleasesThem)
{
    // SetUp starts only video and events, so this test adds the controller part itself. If an
    // ASSERT ends the test early, SDL_Quit in TearDown still shuts it down.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SDL_Joystick* pad = AttachPad();
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    struct Button
    {
        SDL_GameControllerButton button;
        int word;
    };
    const Button buttons[] = {{SDL_CONTROLLER_BUTTON_DPAD_UP, 0},   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1},
                              {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 2}, {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 3},
                              {SDL_CONTROLLER_BUTTON_A, 4},         {SDL_CONTROLLER_BUTTON_B, 5},
                              {SDL_CONTROLLER_BUTTON_X, 6},         {SDL_CONTROLLER_BUTTON_Y, 7},
                              {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 8}, {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 9},
                              {SDL_CONTROLLER_BUTTON_BACK, 10},     {SDL_CONTROLLER_BUTTON_START, 11}};
    for (const Button& b : buttons)
    {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(b.button));
        // No loop turn comes between this and the poll, so the entry point has to fetch the
        // controller's new state itself.
        SDL_JoystickSetVirtualButton(pad, b.button, 1);
        EXPECT_EQ(Poll(), Held({b.word}));
        SDL_JoystickSetVirtualButton(pad, b.button, 0);
        EXPECT_EQ(Poll(), Held({}));
    }
    // The left stick past half its travel; SDL's y grows downwards.
    struct Stick
    {
        Sint16 x, y;
        std::vector<uint32_t> held;
    };
    // Half the travel is about 16384: 20000 holds a direction and 15000 does not. Two axes past it
    // hold two words, so 20000, 20000 gives right and down. -32768 is the end of the range, whose
    // positive counterpart does not fit in 16 bits.
    const Stick sticks[] = {{20000, 0, Held({1})},      {-20000, 0, Held({3})},  {0, -20000, Held({0})},
                            {0, 20000, Held({2})},      {15000, 0, Held({})},    {20000, 20000, Held({1, 2})},
                            {-32768, -32768, Held({0, 3})}};
    for (const Stick& s : sticks)
    {
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, s.x);
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, s.y);
        EXPECT_EQ(Poll(), s.held) << "stick at " << s.x << ", " << s.y;
    }
    // The stick is centred again, or its last position would keep up and left held in the polls
    // below.
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);

    // A second controller is not read while the first is there.
    SDL_Joystick* second = AttachPad();
    ASSERT_NE(second, nullptr) << SDL_GetError();
    // Button B would show as word 5 if this controller were read; the poll below finds only the
    // first one's A, word 4.
    SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_B, 1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    EXPECT_EQ(Poll(), Held({4}));
    Detach(second);
    // Unplugged with A held: released at once.
    EXPECT_EQ(Poll(), Held({4}));
    Detach(pad);
    EXPECT_EQ(Poll(), Held({}));
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

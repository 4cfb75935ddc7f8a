// The run loop's input pump: SDL events pushed under the offscreen driver reach the touch table,
// the GUI's event queue and the on-screen keyboard on the next turn of the loop.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "Classes/EnginePlatform/GUIEventPush.h"
#include "Classes/EnginePlatform/InputPump.h"
#include "Classes/EnginePlatform/IOSScreenState.h"
#include "Classes/EnginePlatform/KeyboardDelegate.h"
#include "Classes/EnginePlatform/ScreenManager.h"
#include "Classes/EnginePlatform/TouchInput.h"
#include "Classes/EnginePlatform/Tests/TestInputManager.h"
#include "Platform/AppHost/RunLoop.h"
#include "Platform/Input/SDLKeyTranslator.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/InputManager.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/IMGUI/InputEvent.h"

namespace
{
// SDL's events under the offscreen driver, a 320 x 480 game view at scale 2 and the pump on a loop.
class InputPumpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        ResetIOSScreenState();
        InitScreenManager();
        SetRenderingSize(640, 960);
        static const PlatformView gameView{0.0f, 0.0f, 320.0f, 480.0f};
        InstallInputPump(runLoop, gameView);
        InitTouchInput();
    }
    void TearDown() override
    {
        ShellKeyboardHide();
        ResetTouches();
        SetTouchGameView(nullptr);
        ReleaseScreenManager();
        ResetIOSScreenState();
        SDL_Quit();
    }
    RunLoop runLoop;
};
} // namespace

TEST_F(InputPumpTest, EventsReachTheTouchTableAndTheKeyboardOnTheNextTurn)
{
    ShellKeyboardShow(0, true, false, false, false, "abc", "");
    RunQueuedKeyboardCalls();

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 5;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.75f;
    ASSERT_EQ(SDL_PushEvent(&finger), 1);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "d", sizeof(text.text.text));
    ASSERT_EQ(SDL_PushEvent(&text), 1);

    // Nothing until the loop turns.
    AdvanceTouchFrame();
    EXPECT_EQ(GetActiveTouchCount(), 0u);
    runLoop.RunTurn(1.0);
    AdvanceTouchFrame();
    TouchRecord record;
    ASSERT_TRUE(GetTouch(0, record));
    EXPECT_FLOAT_EQ(record.positionX, 320.0f);
    EXPECT_FLOAT_EQ(record.positionY, 960.0f - 720.0f);
    EXPECT_EQ(ShellKeyboardGetText(), "abcd");
}

namespace
{
std::vector<InputEvent> g_Pushed;

void CapturePush(const InputEvent& event)
{
    g_Pushed.push_back(event);
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint16 mod)
{
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.mod = mod;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

SDL_Event TextEvent(const char* utf8)
{
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, utf8, sizeof(event.text.text));
    return event;
}

SDL_Event WheelEvent(int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.x = x;
    event.wheel.y = y;
    event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return event;
}
} // namespace

TEST_F(InputPumpTest, KeysAndTheWheelBecomeGUIEventsWithTheTextThatFollowsAKeyPress)
{
    ShellKeyboardShow(0, true, false, false, false, "", "");
    RunQueuedKeyboardCalls();
    g_Pushed.clear();
    SetGUIEventQueuePush(&CapturePush);

    const SDL_Event queued[] = {
        KeyEvent(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT), TextEvent("A"),
        KeyEvent(SDL_KEYUP, SDLK_a, KMOD_LSHIFT),
        KeyEvent(SDL_KEYDOWN, SDLK_UP, KMOD_NONE),
        KeyEvent(SDL_KEYDOWN, SDLK_KP_5, KMOD_NUM), TextEvent("5"),
        KeyEvent(SDL_KEYDOWN, 0xE9, KMOD_NONE), TextEvent("\xC3\xA9"),
        KeyEvent(SDL_KEYDOWN, SDLK_x, KMOD_LCTRL | KMOD_RALT),
        // A press whose next event is not its text takes no character.
        KeyEvent(SDL_KEYDOWN, SDLK_b, KMOD_NONE), KeyEvent(SDL_KEYUP, SDLK_b, KMOD_NONE), TextEvent("\xF0\x9F\x98\x80"),
        KeyEvent(SDL_KEYDOWN, SDLK_F15, KMOD_LGUI | KMOD_CAPS),
        WheelEvent(0, 1), WheelEvent(2, -2),
    };
    for (SDL_Event event : queued)
        ASSERT_EQ(SDL_PushEvent(&event), 1);
    runLoop.RunTurn(1.0);
    SetGUIEventQueuePush(nullptr);

    struct Expected
    {
        int type, keyCode, modifiers, character;
        float deltaX, deltaY;
    };
    // Key codes of the engine's table; modifier bits 1 shift, 2 control, 4 alt, 8 command,
    // 0x10 keypad, 0x20 caps lock, 0x40 function key; one wheel notch is 3, positive down.
    const Expected expected[] = {
        {4, 97, 0x01, 'A', 0, 0},   {5, 97, 0x01, 0, 0, 0},   {4, 273, 0x40, 0, 0, 0},
        {4, 261, 0x10, '5', 0, 0},  {4, 0, 0, 0xE9, 0, 0},    {4, 120, 0x06, 0, 0, 0},
        {4, 98, 0, 0, 0, 0},        {5, 98, 0, 0, 0, 0},      {4, 290 + 6, 0x68, 0, 0, 0},
        {6, 0, 0, 0, 0.0f, -3.0f},  {6, 0, 0, 0, 6.0f, 6.0f},
    };
    ASSERT_EQ(g_Pushed.size(), sizeof(expected) / sizeof(expected[0]));
    for (size_t i = 0; i < g_Pushed.size(); ++i)
    {
        const InputEvent& got = g_Pushed[i];
        const Expected& want = expected[i];
        EXPECT_EQ(got.type, want.type) << i;
        EXPECT_EQ(got.keyCode, want.keyCode) << i;
        EXPECT_EQ(got.modifiers, want.modifiers) << i;
        EXPECT_EQ(got.character, want.character) << i;
        EXPECT_FLOAT_EQ(got.deltaX, want.deltaX) << i;
        EXPECT_FLOAT_EQ(got.deltaY, want.deltaY) << i;
    }
    // The text still reaches the on-screen keyboard.
    EXPECT_EQ(ShellKeyboardGetText(), "A5\xC3\xA9\xF0\x9F\x98\x80");

    g_Pushed.clear();
}

TEST(SDLKeyTranslatorTest, SDLKeysTakeTheEnginesKeyCodes)
{
    const struct
    {
        int sdl;
        int engine;
    } cases[] = {
        {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9},      {SDLK_RETURN, 13},   {SDLK_ESCAPE, 27},     {SDLK_SPACE, 32},
        {SDLK_0, 48},        {SDLK_z, 122},      {SDLK_DELETE, 127},  {SDLK_KP_0, 256},      {SDLK_KP_EQUALS, 272},
        {SDLK_RIGHT, 275},   {SDLK_LEFT, 276},   {SDLK_PAGEDOWN, 281}, {SDLK_F1, 282},       {SDLK_LSHIFT, 304},
        {SDLK_RGUI, 309},    {SDLK_PAUSE, 19},   {SDLK_CLEAR, 12},    {SDLK_PERCENT, 0},     {'{', 0},
        {SDLK_AUDIOPLAY, 0}, {0xE9, 0},          {-1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SDLKeyTranslator::EngineKeyCode(c.sdl), c.engine) << c.sdl;
}

// What the touch table does not carry of the mouse: the wheel's turns add to the mouse delta's z
// for the frame, and a motion without the button moves the mouse position, in screen pixels as a
// touch at the same window point (the view is 320 x 480 points at scale 2).
TEST_F(InputPumpTest, TheWheelAndAHoveringMouseReachTheInputManager)
{
    InputManager& input = TestInputManager();
    input.ClearFrameState();
    input.SetMousePosition(1.0f, 2.0f);
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    ASSERT_EQ(SDL_PushEvent(&wheel), 1);
    wheel.wheel.y = 1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    ASSERT_EQ(SDL_PushEvent(&wheel), 1);
    SDL_Event hover{};
    hover.type = SDL_MOUSEMOTION;
    hover.motion.x = 80;
    hover.motion.y = 120;
    hover.motion.state = 0;
    ASSERT_EQ(SDL_PushEvent(&hover), 1);
    runLoop.RunTurn(1.0);
    EXPECT_FLOAT_EQ(input.GetMouseDelta()[2], 2.0f - 1.0f);
    EXPECT_FLOAT_EQ(input.GetMousePosition()[0], 160.0f);
    EXPECT_FLOAT_EQ(input.GetMousePosition()[1], 960.0f - 240.0f);

    // A motion with the button held is the mouse finger's: the table moves it, not this path.
    SDL_Event drag = hover;
    drag.motion.x = 10;
    drag.motion.state = SDL_BUTTON_LMASK;
    ASSERT_EQ(SDL_PushEvent(&drag), 1);
    // Fingers' synthetic mouse events are not the mouse.
    SDL_Event fingerMouse = hover;
    fingerMouse.motion.which = SDL_TOUCH_MOUSEID;
    fingerMouse.motion.x = 20;
    ASSERT_EQ(SDL_PushEvent(&fingerMouse), 1);
    runLoop.RunTurn(2.0);
    EXPECT_FLOAT_EQ(input.GetMousePosition()[0], 160.0f);
    // The frame's close ends the wheel's turn.
    input.ClearFrameState();
    EXPECT_FLOAT_EQ(input.GetMouseDelta()[2], 0.0f);
}

// The machine's keys edit, confirm and cancel the on-screen keyboard's model through the pump.
TEST_F(InputPumpTest, KeysConfirmBreakEditAndCancelTheKeyboardModel)
{
    KeyboardDelegate& keyboard = KeyboardDelegate::Instance();
    auto press = [this](SDL_Keycode key) {
        SDL_Event down = KeyEvent(SDL_KEYDOWN, key, 0), up = KeyEvent(SDL_KEYUP, key, 0);
        ASSERT_EQ(SDL_PushEvent(&down), 1);
        ASSERT_EQ(SDL_PushEvent(&up), 1);
        runLoop.RunTurn(1.0);
    };

    // Not shown: the keys reach only the GUI.
    ShellKeyboardHide();
    press(SDLK_ESCAPE);
    EXPECT_FALSE(keyboard.Canceled());

    // Single line: Backspace takes a whole character, Return confirms (done, not cancelled).
    ShellKeyboardShow(0, false, false, false, false, "h\xc3\xa9", "");
    RunQueuedKeyboardCalls();
    press(SDLK_BACKSPACE);
    EXPECT_EQ(ShellKeyboardGetText(), "h");
    press(SDLK_BACKSPACE);
    press(SDLK_BACKSPACE);
    EXPECT_EQ(ShellKeyboardGetText(), "");
    SDL_Event typed = TextEvent("ok");
    ASSERT_EQ(SDL_PushEvent(&typed), 1);
    press(SDLK_RETURN);
    EXPECT_EQ(ShellKeyboardGetText(), "ok");
    EXPECT_TRUE(ShellKeyboardIsDone());
    EXPECT_FALSE(ShellKeyboardWasCanceled());

    // Multi-line: Return and keypad Enter break the line and leave the keyboard open.
    ShellKeyboardShow(0, false, true, false, false, "a", "");
    RunQueuedKeyboardCalls();
    press(SDLK_RETURN);
    press(SDLK_KP_ENTER);
    EXPECT_EQ(ShellKeyboardGetText(), "a\n\n");
    EXPECT_FALSE(ShellKeyboardIsDone());

    // Escape cancels.
    press(SDLK_ESCAPE);
    EXPECT_TRUE(ShellKeyboardWasCanceled());
    EXPECT_TRUE(ShellKeyboardIsDone());

    // Keypad Enter confirms a single-line one too.
    ShellKeyboardShow(0, false, false, false, false, "b", "");
    RunQueuedKeyboardCalls();
    press(SDLK_KP_ENTER);
    EXPECT_TRUE(ShellKeyboardIsDone());
    EXPECT_FALSE(ShellKeyboardWasCanceled());
    EXPECT_EQ(ShellKeyboardGetText(), "b");
}

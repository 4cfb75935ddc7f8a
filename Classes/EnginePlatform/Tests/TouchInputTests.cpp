// The touch table through a scripted touch screen and through SDL's own finger and mouse events:
// slots, phases over frames, positions in screen pixels from the bottom left, ignored and
// redirected views, the stale-touch error, and the simulated mouse with its GUI events.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "Classes/EnginePlatform/GUIEventPush.h"
#include "Classes/EnginePlatform/GUIEventQueueHooks.h"
#include "Classes/EnginePlatform/IOSScreenState.h"
#include "Classes/EnginePlatform/InputPump.h"
#include "Classes/EnginePlatform/ScreenManager.h"
#include "Classes/EnginePlatform/TouchInput.h"
#include "Classes/EnginePlatform/Tests/TestInputManager.h"
#include "Platform/Input/FakeTouchScreen.h"
#include "Platform/Input/SDLInputPump.h"
#include "Platform/Input/SDLTouchTranslator.h"
#include "Platform/Input/WindowPointer.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Managers/InputManager.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/IMGUI/GUIEventQueue.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"

namespace
{
// A 320 x 480 point view on a 640 x 960 pixel screen: a point (x, y) is pixel (2x, 960 - 2y).
constexpr float kScreenWidth = 640.0f;
constexpr float kScreenHeight = 960.0f;
PlatformView g_GameView{0.0f, 0.0f, 320.0f, 480.0f};

std::vector<InputEvent>& GUIEvents()
{
    static std::vector<InputEvent> events;
    return events;
}

void RecordGUIEvent(const InputEvent& event)
{
    GUIEvents().push_back(event);
}

struct LoggedError
{
    std::string message;
    std::string file;
    int line;
    int modeFlags;
};
std::vector<LoggedError>& LoggedErrors()
{
    static std::vector<LoggedError> errors;
    return errors;
}

void RecordLog(const std::string& message, std::string&, std::string&, int, std::string& file, int& line, int modeFlags,
               int)
{
    LoggedErrors().push_back(LoggedError{message, file, line, modeFlags});
}

int SilenceConsole(int, const char*, va_list)
{
    return 0;
}

class TouchInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetIOSScreenState();
        InitScreenManager();
        SetRenderingSize((uint32_t)kScreenWidth, (uint32_t)kScreenHeight);
        ASSERT_EQ(GetScreenManager().GetWidth(), 640);
        TestInputManager().ResetToDefaults();
        TestInputManager().SetMousePosition(0.0f, 0.0f);
        TestInputManager().SetMouseDelta(0.0f, 0.0f, 0.0f);
        SetTouchGameView(&g_GameView);
        InitTouchInput();
        // The simulated mouse's memory of the previous frame starts released and at the origin.
        AdvanceTouchFrame();
        GUIEvents().clear();
        SetGUIEventQueuePush(&RecordGUIEvent);
        LoggedErrors().clear();
        SetLogPreprocessCallback(&RecordLog);
        SetConsoleOutputHook(&SilenceConsole);
    }
    void TearDown() override
    {
        ResetTouches();
        AdvanceTouchFrame();
        SetGUIEventQueuePush(nullptr);
        SetLogPreprocessCallback(nullptr);
        SetConsoleOutputHook(nullptr);
        ReleaseScreenManager();
        ResetIOSScreenState();
    }

    // The player loop's frame: last frame's key edges are forgotten, then the touch frame closes.
    static std::vector<TouchRecord> Frame()
    {
        TestInputManager().ClearFrameState();
        AdvanceTouchFrame();
        std::vector<TouchRecord> touches;
        TouchRecord record;
        for (unsigned i = 0; i < GetActiveTouchCount(); ++i)
        {
            EXPECT_TRUE(GetTouch(i, record));
            touches.push_back(record);
        }
        EXPECT_FALSE(GetTouch(GetActiveTouchCount(), record));
        return touches;
    }

    FakeTouchScreen screen{&ProcessTouchEvent};
};
} // namespace

TEST_F(TouchInputTest, PositionsAreScreenPixelsFromTheBottomLeftAndPhasesFollowTheFrames)
{
    screen.Began(101, 80.0f, 120.0f, 10.0);
    std::vector<TouchRecord> touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].fingerId, 0);
    EXPECT_EQ(touches[0].phase, kTouchBegan);
    EXPECT_FLOAT_EQ(touches[0].positionX, 160.0f);
    EXPECT_FLOAT_EQ(touches[0].positionY, 960.0f - 240.0f);
    EXPECT_FLOAT_EQ(touches[0].rawPositionX, 80.0f);
    EXPECT_FLOAT_EQ(touches[0].rawPositionY, 120.0f);

    // Two moves in one frame: the deltas and the gaps add up, the phase stays moved.
    screen.Moved(101, 90.0f, 120.0f, 10.25);
    screen.Moved(101, 90.0f, 100.0f, 10.75);
    touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, kTouchMoved);
    EXPECT_FLOAT_EQ(touches[0].positionDeltaX, 20.0f);
    EXPECT_FLOAT_EQ(touches[0].positionDeltaY, 40.0f);
    EXPECT_FLOAT_EQ(touches[0].timeDelta, 0.75f);

    // No event: stationary, no movement, the time delta of its last event.
    touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, kTouchStationary);
    EXPECT_FLOAT_EQ(touches[0].positionDeltaX, 0.0f);
    EXPECT_FLOAT_EQ(touches[0].positionDeltaY, 0.0f);
    EXPECT_FLOAT_EQ(touches[0].timeDelta, 0.75f);

    // Began earlier, ends now: the end phase this frame, then gone.
    screen.Ended(101, 11.0);
    touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, kTouchEnded);
    EXPECT_TRUE(Frame().empty());
}

TEST_F(TouchInputTest, ATouchThatBeginsAndEndsBetweenTwoFramesIsReportedInBoth)
{
    screen.Began(7, 10.0f, 10.0f, 1.0);
    screen.Ended(7, 1.01);
    std::vector<TouchRecord> touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, kTouchBegan);
    touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, kTouchEnded);
    EXPECT_FLOAT_EQ(touches[0].positionDeltaX, 0.0f);
    EXPECT_TRUE(Frame().empty());
}

TEST_F(TouchInputTest, NewTouchesTakeTheLowestFreeSlotAndASeventeenthIsNotTracked)
{
    std::vector<FakeTouchScreen::Change> downs;
    for (int i = 0; i < 17; ++i)
        downs.push_back({(uintptr_t)(1000 + i), kTouchBegan, (float)i, 5.0f, 2.0});
    screen.Send(downs);
    std::vector<TouchRecord> touches = Frame();
    ASSERT_EQ(touches.size(), 16u);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(touches[(size_t)i].fingerId, i);
        EXPECT_FLOAT_EQ(touches[(size_t)i].positionX, 2.0f * (float)i);
    }
    EXPECT_EQ(GetLiveTouchCount(), 16u);

    // Lift fingers 2 and 5; after their end frame the next new touch takes slot 2.
    screen.Ended(1002, 3.0);
    screen.Ended(1005, 3.0);
    Frame();
    screen.Began(2000, 300.0f, 5.0f, 4.0);
    touches = Frame();
    ASSERT_EQ(touches.size(), 15u);
    EXPECT_EQ(touches[2].fingerId, 2);
    EXPECT_EQ(touches[2].phase, kTouchBegan);
    EXPECT_FLOAT_EQ(touches[2].positionX, 600.0f);
}

TEST_F(TouchInputTest, ATouchMissingFromTheEventIsCancelledWithTheStaleError)
{
    screen.Began(1, 10.0f, 10.0f, 1.0);
    screen.Began(2, 20.0f, 10.0f, 1.0);
    Frame();
    screen.Lose(1);
    screen.Moved(2, 25.0f, 10.0f, 1.1);
    ASSERT_EQ(LoggedErrors().size(), 1u);
    EXPECT_EQ(LoggedErrors()[0].message, "Stale touch detected!");
    EXPECT_EQ(LoggedErrors()[0].file, "");
    EXPECT_EQ(LoggedErrors()[0].line, 311);
    EXPECT_EQ(LoggedErrors()[0].modeFlags & kLogModeError, kLogModeError);
    // The cancelled slot keeps its last frame: only the live touch is reported, and the next event
    // frees the slot for a new touch.
    EXPECT_EQ(GetLiveTouchCount(), 1u);
    std::vector<TouchRecord> touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].fingerId, 1);
    EXPECT_EQ(touches[0].phase, kTouchMoved);
    screen.Began(3, 1.0f, 1.0f, 1.2);
    touches = Frame();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].fingerId, 0);
    EXPECT_EQ(touches[0].phase, kTouchBegan);
    EXPECT_EQ(LoggedErrors().size(), 1u);
}

TEST_F(TouchInputTest, IgnoredViewsNeverAppearAndRedirectedOnesAreMeasuredInTheGameView)
{
    // A banner 100 points down the game view, 320 x 50.
    PlatformView banner{0.0f, 100.0f, 320.0f, 50.0f};
    PlatformView toolbar{0.0f, 400.0f, 320.0f, 40.0f};
    EngineSetTouchViewMode(&toolbar, 0);
    EngineSetTouchViewMode(&banner, 1);
    screen.Began(1, 40.0f, 410.0f, 1.0, &toolbar);
    screen.Began(2, 40.0f, 110.0f, 1.0, &banner);
    std::vector<TouchRecord> touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_FLOAT_EQ(touches[0].rawPositionY, 110.0f);
    EXPECT_FLOAT_EQ(touches[0].positionY, 960.0f - 220.0f);

    // Not registered any more: measured in the banner's own points.
    EngineRemoveTouchView(&banner);
    EngineRemoveTouchView(&toolbar);
    screen.Began(3, 40.0f, 110.0f, 2.0, &banner);
    screen.Began(4, 40.0f, 410.0f, 2.0, &toolbar);
    touches = Frame();
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_FLOAT_EQ(touches[1].rawPositionY, 10.0f);
    EXPECT_FLOAT_EQ(touches[1].positionY, (1.0f - 10.0f / 50.0f) * 960.0f);
    EXPECT_FLOAT_EQ(touches[2].rawPositionY, 10.0f);
}

TEST_F(TouchInputTest, TheSimulatedMouseFollowsTheTouchesAndReleasesFarAway)
{
    screen.Began(1, 100.0f, 100.0f, 1.0, nullptr, 2);
    Frame();
    EXPECT_TRUE(TestInputManager().GetKey(323)); // "mouse 0"
    EXPECT_FALSE(TestInputManager().GetKey(324));
    EXPECT_FLOAT_EQ(TestInputManager().GetMousePosition()[0], 200.0f);
    EXPECT_FLOAT_EQ(TestInputManager().GetMousePosition()[1], 760.0f);
    ASSERT_EQ(GUIEvents().size(), 2u);
    // The mean moved from the origin: a move, then the button press; GUI y runs from the top.
    EXPECT_EQ(GUIEvents()[0].type, 2);
    EXPECT_EQ(GUIEvents()[1].type, 0);
    EXPECT_EQ(GUIEvents()[1].button, 0);
    EXPECT_FLOAT_EQ(GUIEvents()[1].mousePositionX, 200.0f);
    EXPECT_FLOAT_EQ(GUIEvents()[1].mousePositionY, 200.0f);
    EXPECT_FLOAT_EQ(GUIEvents()[1].pressure, 1.0f);
    EXPECT_EQ(GUIEvents()[1].clickCount, 2);
    GUIEvents().clear();

    // A drag.
    screen.Moved(1, 110.0f, 100.0f, 1.1);
    Frame();
    ASSERT_EQ(GUIEvents().size(), 1u);
    EXPECT_EQ(GUIEvents()[0].type, 3);
    EXPECT_FLOAT_EQ(GUIEvents()[0].deltaX, 20.0f);
    GUIEvents().clear();

    screen.Ended(1, 1.2);
    Frame();
    EXPECT_FALSE(TestInputManager().GetKey(323));
    ASSERT_EQ(GUIEvents().size(), 2u);
    EXPECT_EQ(GUIEvents()[0].type, 1);
    EXPECT_FLOAT_EQ(GUIEvents()[0].mousePositionX, 220.0f);
    EXPECT_EQ(GUIEvents()[1].type, 1);
    EXPECT_EQ(GUIEvents()[1].mousePositionX, 3.4028235e38f);
    EXPECT_EQ(GUIEvents()[1].mousePositionY, 3.4028235e38f);
    EXPECT_EQ(GUIEvents()[1].button, 0);
    EXPECT_EQ(GUIEvents()[1].pressure, 0.0f);
    GUIEvents().clear();

    // With no touch the mouse stays where the touches left it.
    Frame();
    Frame();
    EXPECT_FLOAT_EQ(TestInputManager().GetMousePosition()[0], 220.0f);
    EXPECT_FLOAT_EQ(TestInputManager().GetMousePosition()[1], 760.0f);
    EXPECT_TRUE(GUIEvents().empty() || GUIEvents()[0].type != 0);
}

TEST_F(TouchInputTest, TheShellsHooksQueueTheSynthesisedEventsUntilTheFramesEnd)
{
    PlayerLoopServices saved = GetPlayerLoopServices();
    InstallGUIEventQueueHooks(GetPlayerLoopServices());
    GUIEventQueue& queue = GetGUIEventQueue();
    queue.Clear();
    screen.Began(1, 100.0f, 100.0f, 1.0, nullptr, 1);
    Frame();
    // The move to the touch, then the press, in the order the synthesis made them.
    ASSERT_EQ(queue.Count(), 2);
    EXPECT_EQ(queue.At(0).type, 2);
    EXPECT_EQ(queue.At(1).type, 0);
    EXPECT_FLOAT_EQ(queue.At(1).mousePositionX, 200.0f);
    EXPECT_FLOAT_EQ(queue.At(1).mousePositionY, 200.0f);
    ASSERT_NE(GetPlayerLoopServices().guiEventQueueEndFrame, nullptr);
    GetPlayerLoopServices().guiEventQueueEndFrame();
    EXPECT_EQ(queue.Count(), 0);
    GetPlayerLoopServices() = saved;
}

TEST_F(TouchInputTest, TwoTouchesPressTwoButtonsAndPutTheMouseAtTheirMean)
{
    screen.Send({{1, kTouchBegan, 10.0f, 10.0f, 1.0}, {2, kTouchBegan, 30.0f, 50.0f, 1.0}});
    Frame();
    EXPECT_TRUE(TestInputManager().GetKey(323));
    EXPECT_TRUE(TestInputManager().GetKey(324));
    EXPECT_FALSE(TestInputManager().GetKey(325));
    EXPECT_FLOAT_EQ(TestInputManager().GetMousePosition()[0], 40.0f);
    EXPECT_FLOAT_EQ(TestInputManager().GetMousePosition()[1], 960.0f - 60.0f);
    screen.Ended(2, 1.1);
    Frame();
    EXPECT_TRUE(TestInputManager().GetKey(323));
    EXPECT_FALSE(TestInputManager().GetKey(324));
}

TEST_F(TouchInputTest, BadCoordinatesAndTimestampsKeepEveryValueFinite)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    screen.Began(1, nan, infinity, 5.0);
    screen.Moved(1, -infinity, 5000.0f, 4.0); // outside the view, and back in time
    std::vector<TouchRecord> touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    for (float value : {touches[0].positionX, touches[0].positionY, touches[0].rawPositionX, touches[0].rawPositionY,
                        touches[0].positionDeltaX, touches[0].positionDeltaY, touches[0].timeDelta})
        EXPECT_TRUE(std::isfinite(value)) << value;
    EXPECT_FLOAT_EQ(touches[0].timeDelta, 0.0f);
    EXPECT_TRUE(std::isfinite(TestInputManager().GetMousePosition()[0]));
    EXPECT_TRUE(std::isfinite(TestInputManager().GetMousePosition()[1]));
    for (const InputEvent& event : GUIEvents())
        EXPECT_TRUE(std::isfinite(event.mousePositionX) && std::isfinite(event.deltaX));

    // A negative timestamp is kept as zero, and the next gap is measured from there.
    screen.Began(2, 1.0f, 1.0f, -3.0);
    screen.Moved(2, 2.0f, 1.0f, 0.5);
    touches = Frame();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_FLOAT_EQ(touches[1].timeDelta, 0.5f);

    // A view with no area puts its touches at the screen's bottom left, not at a division by zero.
    PlatformView empty{0.0f, 0.0f, 0.0f, 0.0f};
    screen.Began(3, 1.0f, 1.0f, 6.0, &empty);
    touches = Frame();
    ASSERT_EQ(touches.size(), 3u);
    EXPECT_FLOAT_EQ(touches[2].positionX, 0.0f);
    EXPECT_FLOAT_EQ(touches[2].positionY, 0.0f);
}

namespace
{
void DeliverToEngine(const PlatformTouchEvent& event, void*)
{
    ProcessTouchEvent(event);
}

void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y, Uint32 timestamp)
{
    SDL_Event event{};
    event.type = type;
    event.tfinger.type = type;
    event.tfinger.timestamp = timestamp;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushMouseButton(Uint32 type, int x, int y, int clicks, Uint32 timestamp)
{
    SDL_Event event{};
    event.type = type;
    event.button.type = type;
    event.button.timestamp = timestamp;
    event.button.which = 0;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = (Uint8)clicks;
    event.button.x = x;
    event.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

class SDLTouchTest : public TouchInputTest
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        TouchInputTest::SetUp();
        pump.SetTouchTranslator(&translator);
    }
    void TearDown() override
    {
        TouchInputTest::TearDown();
        SDL_Quit();
    }
    SDLTouchTranslator translator{g_GameView, &DeliverToEngine, nullptr};
    SDLInputPump pump;
};
} // namespace

TEST_F(SDLTouchTest, SDLFingersGiveTheSameTableAsTheScriptedScreen)
{
    // SDL's finger positions are fractions of the window: (0.25, 0.25) is point (80, 120).
    PushFinger(SDL_FINGERDOWN, 42, 0.25f, 0.25f, 10000);
    PushFinger(SDL_FINGERDOWN, 43, 0.5f, 0.5f, 10000);
    PushFinger(SDL_FINGERUP, 43, 0.5f, 0.5f, 10010);
    pump.Pump();
    std::vector<TouchRecord> touches = Frame();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].fingerId, 0);
    EXPECT_EQ(touches[0].phase, kTouchBegan);
    EXPECT_FLOAT_EQ(touches[0].positionX, 160.0f);
    EXPECT_FLOAT_EQ(touches[0].positionY, 720.0f);
    EXPECT_EQ(touches[1].phase, kTouchBegan);

    PushFinger(SDL_FINGERMOTION, 42, 0.28125f, 0.25f, 10250);
    PushFinger(SDL_FINGERMOTION, 42, 0.28125f, 0.208333333f, 10750);
    pump.Pump();
    touches = Frame();
    ASSERT_EQ(touches.size(), 2u);
    EXPECT_EQ(touches[0].phase, kTouchMoved);
    EXPECT_FLOAT_EQ(touches[0].positionDeltaX, 20.0f);
    EXPECT_NEAR(touches[0].positionDeltaY, 40.0f, 1e-3);
    // SDL stamps pushed events with its own clock: only the sign of the gaps is known.
    EXPECT_GE(touches[0].timeDelta, 0.0f);
    EXPECT_EQ(touches[1].phase, kTouchEnded);
    EXPECT_TRUE(TestInputManager().GetKey(323));

    PushFinger(SDL_FINGERUP, 42, 0.28125f, 0.208333333f, 11000);
    pump.Pump();
    touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, kTouchEnded);
    EXPECT_FALSE(TestInputManager().GetKey(323));
    EXPECT_TRUE(Frame().empty());
}

TEST_F(SDLTouchTest, TheMouseIsFingerZeroWithSDLsClickCountAsItsTaps)
{
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 80, 120, 2, 5000);
    pump.Pump();
    std::vector<TouchRecord> touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].fingerId, 0);
    EXPECT_EQ(touches[0].tapCount, 2);
    EXPECT_FLOAT_EQ(touches[0].positionX, 160.0f);
    EXPECT_FLOAT_EQ(touches[0].positionY, 720.0f);

    // A drag with the button held: a moved touch with the press's click count.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.which = 0;
    motion.motion.state = SDL_BUTTON_LMASK;
    motion.motion.x = 90;
    motion.motion.y = 120;
    ASSERT_EQ(SDL_PushEvent(&motion), 1) << SDL_GetError();
    pump.Pump();
    touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, kTouchMoved);
    EXPECT_EQ(touches[0].tapCount, 2);
    EXPECT_FLOAT_EQ(touches[0].positionDeltaX, 20.0f);

    PushMouseButton(SDL_MOUSEBUTTONUP, 90, 120, 2, 5100);
    pump.Pump();
    touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, kTouchEnded);
}

// The windowed application drains SDL's queue in the window's pump and hands on each event it does
// not read: through the router it lands in the same table as through the input pump's own drain.
TEST_F(SDLTouchTest, AnEventTheWindowsDrainTookReachesTheTouchTableThroughTheRouter)
{
    void* router = CreateInputEventRouter(g_GameView);
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.type = SDL_MOUSEBUTTONDOWN;
    event.button.which = 0;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = SDL_PRESSED;
    event.button.clicks = 1;
    event.button.x = 80;
    event.button.y = 120;
    RouteInputEvent(event, router);
    std::vector<TouchRecord> touches = Frame();
    ASSERT_EQ(touches.size(), 1u);
    EXPECT_EQ(touches[0].phase, kTouchBegan);
    EXPECT_FLOAT_EQ(touches[0].positionX, 160.0f);
    EXPECT_FLOAT_EQ(touches[0].positionY, 720.0f);
}

namespace
{
// A window 1000 x 960 showing the view's 640 x 960 pixel picture 180 pixels in from its left: window
// pixel (x, y) is point ((x - 180) / 2, y / 2).
struct LetterboxedWindow : WindowPointer
{
    uint32_t PointerWindowID() const override { return 7; }
    void WindowToView(float windowX, float windowY, float, float, float& x, float& y) const override
    {
        x = (windowX - 180.0f) / 2.0f;
        y = windowY / 2.0f;
    }
    void PointerWindowSize(float& width, float& height) const override
    {
        width = 1000.0f;
        height = 960.0f;
    }
};

SDL_Event MouseEvent(Uint32 type, Uint32 windowID, int x, int y)
{
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION)
    {
        event.motion.windowID = windowID;
        event.motion.x = x;
        event.motion.y = y;
        return event;
    }
    event.button.windowID = windowID;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    return event;
}
} // namespace

// In a window that shows the picture at another size, the window's own mouse and fingers reach the
// table through the window's mapping, while scripted input (no window) is in the view's points as
// it stands: both land on point (80, 120), pixel (160, 720).
TEST_F(SDLTouchTest, TheWindowsPointerIsMappedToTheViewAndScriptedInputIsNot)
{
    static LetterboxedWindow window;
    void* router = CreateInputEventRouter(g_GameView, &window);
    struct Case
    {
        const char* what;
        SDL_Event down;
        SDL_Event up;
    };
    SDL_Event fingerDown{}, fingerUp{};
    fingerDown.type = SDL_FINGERDOWN;
    fingerDown.tfinger.windowID = 7;
    fingerDown.tfinger.fingerId = 3;
    fingerDown.tfinger.x = 0.34f; // window pixel 340
    fingerDown.tfinger.y = 0.25f; // window pixel 240
    fingerUp = fingerDown;
    fingerUp.type = SDL_FINGERUP;
    const Case cases[] = {
        {"the window's mouse", MouseEvent(SDL_MOUSEBUTTONDOWN, 7, 340, 240), MouseEvent(SDL_MOUSEBUTTONUP, 7, 340, 240)},
        {"scripted mouse", MouseEvent(SDL_MOUSEBUTTONDOWN, 0, 80, 120), MouseEvent(SDL_MOUSEBUTTONUP, 0, 80, 120)},
        {"another window's mouse", MouseEvent(SDL_MOUSEBUTTONDOWN, 9, 80, 120), MouseEvent(SDL_MOUSEBUTTONUP, 9, 80, 120)},
        {"the window's finger", fingerDown, fingerUp},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RouteInputEvent(c.down, router);
        std::vector<TouchRecord> touches = Frame();
        ASSERT_EQ(touches.size(), 1u);
        EXPECT_FLOAT_EQ(touches[0].positionX, 160.0f);
        EXPECT_FLOAT_EQ(touches[0].positionY, 720.0f);
        RouteInputEvent(c.up, router);
        touches = Frame();
        ASSERT_EQ(touches.size(), 1u);
        EXPECT_EQ(touches[0].phase, kTouchEnded);
    }
    // The mouse moving without its button: the engine's mouse position, mapped the same way.
    RouteInputEvent(MouseEvent(SDL_MOUSEMOTION, 7, 380, 100), router);
    EXPECT_FLOAT_EQ(TestInputManager().GetMousePosition()[0], 200.0f);
    EXPECT_FLOAT_EQ(TestInputManager().GetMousePosition()[1], 860.0f);
}

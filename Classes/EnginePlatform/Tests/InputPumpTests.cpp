// The run loop's input pump: SDL events pushed under the offscreen driver reach the touch table
// and the on-screen keyboard on the next turn of the loop.
#include <gtest/gtest.h>

#include <SDL.h>

#include "Classes/EnginePlatform/InputPump.h"
#include "Classes/EnginePlatform/IOSScreenState.h"
#include "Classes/EnginePlatform/KeyboardDelegate.h"
#include "Classes/EnginePlatform/ScreenManager.h"
#include "Classes/EnginePlatform/TouchInput.h"
#include "Platform/AppHost/RunLoop.h"

TEST(InputPumpTest, EventsReachTheTouchTableAndTheKeyboardOnTheNextTurn)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    ResetIOSScreenState();
    InitScreenManager();
    SetRenderingSize(640, 960);
    static const PlatformView gameView{0.0f, 0.0f, 320.0f, 480.0f};
    RunLoop runLoop;
    InstallInputPump(runLoop, gameView);
    InitTouchInput();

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

    ShellKeyboardHide();
    ResetTouches();
    SetTouchGameView(nullptr);
    ReleaseScreenManager();
    ResetIOSScreenState();
    SDL_Quit();
}

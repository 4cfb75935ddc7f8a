#include "Classes/EnginePlatform/InputPump.h"

#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

#include "Classes/EnginePlatform/GameControllers.h"
#include "Classes/EnginePlatform/KeyInput.h"
#include "Classes/EnginePlatform/KeyboardDelegate.h"
#include "Classes/EnginePlatform/TextInputFocus.h"
#include "Classes/EnginePlatform/TouchInput.h"
#include "Platform/AppHost/RunLoop.h"
#include "Platform/Input/SDLInputPump.h"
#include "Platform/Input/SDLKeyTranslator.h"
#include "Platform/Input/SDLTouchTranslator.h"
#include "Runtime/Core/Managers/InputManager.h"
#include "Runtime/Core/Memory/LabelledNew.h"

namespace
{
void DeliverTouches(const PlatformTouchEvent& event, void*)
{
    ProcessTouchEvent(event);
}

// The GUI sees every key; the on-screen keyboard's model, while it takes text, also takes the
// keys that edit, confirm or cancel it (a reader holding the text focus types its own way).
void DeliverKey(const PlatformKeyEvent& key, void*)
{
    QueueGUIKeyEvent(key);
    if (key.kind != kPlatformKeyDown || TextInputFocusHeld())
        return;
    if (KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfExists())
        keyboard->PressKey(key.keyCode);
}

// A reader holding the focus (the cabinet's decoder) takes the text before the keyboard.
void DeliverText(const std::string& utf8, void*)
{
    if (DeliverTextToFocus(utf8))
        return;
    if (KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfExists())
        keyboard->InsertText(utf8);
}

// What the touch table does not carry of the mouse: the wheel's turn as the mouse delta's z for
// the frame (the wheel axis reads it; the frame's close clears it), and the position of a mouse
// that moves without the button, in screen pixels as the touches are.
void NoteMouse(const SDL_Event& event, const PlatformView& view, const SDLTouchTranslator& touches)
{
    InputManager* input = GetInputManager();
    if (!input)
        return;
    if (event.type == SDL_MOUSEWHEEL && event.wheel.which != SDL_TOUCH_MOUSEID)
    {
        const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
        const bool precise = event.wheel.preciseY != 0.0f;
        const float turn = flip * (precise ? event.wheel.preciseY : float(event.wheel.y));
        const float* delta = input->GetMouseDelta();
        input->SetMouseDelta(delta[0], delta[1], delta[2] + turn);
    }
    else if (event.type == SDL_MOUSEMOTION && event.motion.which != SDL_TOUCH_MOUSEID &&
             (event.motion.state & SDL_BUTTON_LMASK) == 0)
    {
        float x = 0.0f, y = 0.0f;
        touches.MouseInWindowPoints(event.motion.windowID, float(event.motion.x), float(event.motion.y), x, y);
        WindowPointInView(view, x, y, x, y);
        ViewPointToScreen(x, y, view, x, y);
        input->SetMousePosition(x, y);
    }
}

// Made on first use: observers may be added from static initialisers of other libraries.
std::vector<std::pair<InputEventObserver, void*>>& Observers()
{
    static std::vector<std::pair<InputEventObserver, void*>> observers;
    return observers;
}

struct InstalledPump
{
    InstalledPump(const PlatformView& view, const WindowPointer* pointer)
        : view(view), touches(view, &DeliverTouches, nullptr), keys(&DeliverKey, nullptr)
    {
        touches.SetWindowPointer(pointer);
        pump.SetTouchTranslator(&touches);
        pump.SetKeyTranslator(&keys);
        pump.SetGameControllers(&GetPlatformGameControllers());
        pump.SetTextHandler(&DeliverText, nullptr);
    }
    void Handle(const SDL_Event& event)
    {
        for (const auto& observer : Observers())
            observer.first(event, observer.second);
        NoteMouse(event, view, touches);
        pump.HandleEvent(event);
    }
    const PlatformView& view;
    SDLTouchTranslator touches;
    SDLKeyTranslator keys;
    SDLInputPump pump;
};
} // namespace

void InstallInputPump(RunLoop& runLoop, const PlatformView& gameView)
{
    // Lives as long as the run loop's hooks, which are never removed.
    InstalledPump* installed = static_cast<InstalledPump*>(CreateInputEventRouter(gameView, nullptr));
    runLoop.AddPumpHook([installed] {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            installed->Handle(event);
    });
}

void* CreateInputEventRouter(const PlatformView& gameView, const WindowPointer* pointer)
{
    SetTouchGameView(&gameView);
    return NewObjectWithLabel<InstalledPump>(kMemInput, gameView, pointer);
}

void RouteInputEvent(const SDL_Event& event, void* router)
{
    static_cast<InstalledPump*>(router)->Handle(event);
}

void AddInputEventObserver(InputEventObserver observer, void* userData)
{
    if (observer)
        Observers().emplace_back(observer, userData);
}

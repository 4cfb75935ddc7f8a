#include "Classes/EnginePlatform/InputPump.h"

#include <string>

#include "Classes/EnginePlatform/GameControllers.h"
#include "Classes/EnginePlatform/KeyInput.h"
#include "Classes/EnginePlatform/KeyboardDelegate.h"
#include "Classes/EnginePlatform/TouchInput.h"
#include "Platform/AppHost/RunLoop.h"
#include "Platform/Input/SDLInputPump.h"
#include "Platform/Input/SDLKeyTranslator.h"
#include "Platform/Input/SDLTouchTranslator.h"
#include "Runtime/Core/Memory/LabelledNew.h"

namespace
{
void DeliverTouches(const PlatformTouchEvent& event, void*)
{
    ProcessTouchEvent(event);
}

void DeliverKey(const PlatformKeyEvent& key, void*)
{
    QueueGUIKeyEvent(key);
}

void DeliverText(const std::string& utf8, void*)
{
    if (KeyboardDelegate* keyboard = KeyboardDelegate::InstanceIfExists())
        keyboard->InsertText(utf8);
}

struct InstalledPump
{
    explicit InstalledPump(const PlatformView& view) : touches(view, &DeliverTouches, nullptr), keys(&DeliverKey, nullptr)
    {
        pump.SetTouchTranslator(&touches);
        pump.SetKeyTranslator(&keys);
        pump.SetGameControllers(&GetPlatformGameControllers());
        pump.SetTextHandler(&DeliverText, nullptr);
    }
    SDLTouchTranslator touches;
    SDLKeyTranslator keys;
    SDLInputPump pump;
};
} // namespace

void InstallInputPump(RunLoop& runLoop, const PlatformView& gameView)
{
    // Lives as long as the run loop's hooks, which are never removed.
    InstalledPump* installed = static_cast<InstalledPump*>(CreateInputEventRouter(gameView));
    runLoop.AddPumpHook([installed] { installed->pump.Pump(); });
}

void* CreateInputEventRouter(const PlatformView& gameView)
{
    SetTouchGameView(&gameView);
    return NewObjectWithLabel<InstalledPump>(kMemInput, gameView);
}

void RouteInputEvent(const SDL_Event& event, void* router)
{
    static_cast<InstalledPump*>(router)->pump.HandleEvent(event);
}

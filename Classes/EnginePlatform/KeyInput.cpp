#include "Classes/EnginePlatform/KeyInput.h"

#include "Classes/EnginePlatform/GUIEventPush.h"
#include "Classes/EnginePlatform/TouchInput.h"
#include "Runtime/IMGUI/InputEvent.h"

namespace
{
constexpr int kKeyDown = 4;
constexpr int kKeyUp = 5;
constexpr int kScrollWheel = 6;
} // namespace

void QueueGUIKeyEvent(const PlatformKeyEvent& key)
{
    InputEvent event;
    InitMouseEventFromTouches(event);
    event.modifiers = key.modifiers;
    // Keys and the wheel click nothing.
    event.clickCount = 0;
    if (key.kind == kPlatformWheel)
    {
        event.type = kScrollWheel;
        // The window system's wheel turns away from the user for positive y; the GUI scrolls down
        // for positive y.
        event.deltaX = key.wheelX * kGUIWheelNotchDelta;
        event.deltaY = -key.wheelY * kGUIWheelNotchDelta;
    }
    else
    {
        event.type = key.kind == kPlatformKeyDown ? kKeyDown : kKeyUp;
        event.deltaX = 0.0f;
        event.deltaY = 0.0f;
        event.keyCode = UInt16(key.keyCode);
        event.character = key.character;
    }
    PushGUIEvent(event);
}

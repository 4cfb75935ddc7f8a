/*
 * Holds one replaceable function pointer, null at start, so senders of events need not know the
 * queue behind it.
 */
#include "Classes/EnginePlatform/GUIEventPush.h"

#include "Runtime/IMGUI/InputEvent.h"

namespace
{
GUIEventPushFunction g_Push = nullptr;
constexpr int kIgnoreEventType = 11;
} // namespace

void SetGUIEventQueuePush(GUIEventPushFunction push)
{
    g_Push = push;
}

void PushGUIEvent(const InputEvent& event)
{
    if (g_Push && event.type != kIgnoreEventType)
        g_Push(event);
}

/*
 * Fills one shared queue through the installed push and empties it through the frame-end service,
 * so an event unread by the frame's end is gone.
 */
#include "Classes/EnginePlatform/GUIEventQueueHooks.h"

#include "Classes/EnginePlatform/GUIEventPush.h"
#include "Runtime/IMGUI/GUIEventQueue.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"

namespace
{
void PushToGUIEventQueue(const InputEvent& event)
{
    GetGUIEventQueue().Push(event);
}

void ClearGUIEventQueue()
{
    GetGUIEventQueue().Clear();
}
} // namespace

void InstallGUIEventQueueHooks(PlayerLoopServices& services)
{
    SetGUIEventQueuePush(&PushToGUIEventQueue);
    services.guiEventQueueEndFrame = &ClearGUIEventQueue;
}

#pragma once
// Where the simulated mouse's GUI events go: the GUI event queue's push. The queue belongs to the
// GUI; until it installs its push the events are dropped. Ignore-typed events never reach it.

struct InputEvent;

using GUIEventPushFunction = void (*)(const InputEvent& event);
void SetGUIEventQueuePush(GUIEventPushFunction push);
void PushGUIEvent(const InputEvent& event);

/*
 * Keeps the one global draw listener as a plain pointer, null until set.
 */
#include "Runtime/IMGUI/GUIStyleDrawObserver.h"

namespace
{
GUIStyleDrawObserver g_Observer = nullptr;
}

void SetGUIStyleDrawObserver(GUIStyleDrawObserver observer) { g_Observer = observer; }

GUIStyleDrawObserver GetGUIStyleDrawObserver() { return g_Observer; }

#pragma once
// The window system's keys and wheel as GUI events: a key press or release becomes a key event with
// its key code, modifiers and typed character, a wheel turn a scroll-wheel event with its delta,
// each at the simulated mouse's position, through the GUI event queue's push.

#include "Platform/Input/PlatformKey.h"

// The delta of one wheel notch in the GUI (positive down, as the scroll views read it).
constexpr float kGUIWheelNotchDelta = 3.0f;

void QueueGUIKeyEvent(const PlatformKeyEvent& key);

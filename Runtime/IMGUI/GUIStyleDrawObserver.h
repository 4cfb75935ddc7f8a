#pragma once
// One listener told of every style draw a repaint asks for, before the draw culls or clips: the
// style, the rectangle in screen pixels, the content and the four look flags. Tests capture a
// pass's draws through it; with none set, a draw costs one pointer test.

#include "Runtime/Core/Math/Rect.h"

struct GUIContent;
class GUIStyle;

using GUIStyleDrawObserver = void (*)(const GUIStyle& style, const Rectf& screenRect, const GUIContent& content,
                                      bool isHover, bool isActive, bool on, bool hasKeyboardFocus);

// Null removes the listener.
void SetGUIStyleDrawObserver(GUIStyleDrawObserver observer);
GUIStyleDrawObserver GetGUIStyleDrawObserver();

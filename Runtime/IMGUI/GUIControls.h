#pragma once
// The three controls whose logic lives in the engine: a button pressed and released inside (or hit
// with space while it has the keyboard), a toggle that flips the same way, and a label.

#include "Runtime/Core/Math/Rect.h"

struct GUIContent;
class GUIStyle;

constexpr int kGUIButtonHint = 0x77471352;

bool DoButton(const Rectf& rect, const GUIContent& content, const GUIStyle& style);
bool DoToggle(const Rectf& rect, int id, bool value, const GUIContent& content, const GUIStyle& style);
void DoLabel(const Rectf& rect, const GUIContent& content, const GUIStyle& style);

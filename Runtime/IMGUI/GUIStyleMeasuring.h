#pragma once
// What automatic layout and text fields ask of a style besides drawing: how large content is, how
// tall it gets at a width, how narrow it may get, where a string index's caret is and which index
// lies under a point; and what text fields draw over a style: the caret, the selection and the
// underline of an input-method composition.

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"

struct GUIContent;
class GUIStyle;

// The font's line height at the style's size (its line spacing scaled, or as it is without a size).
float GetGUIStyleLineHeight(const GUIStyle& style);
Vector2f CalcGUIStyleSize(const GUIStyle& style, const GUIContent& content);
float CalcGUIStyleHeight(const GUIStyle& style, const GUIContent& content, float width);
void CalcGUIStyleMinMaxWidth(const GUIStyle& style, const GUIContent& content, float& minWidth, float& maxWidth);

// The caret of a string index in the content rectangle of rect, with the content and clip offsets;
// (0, 0) without text.
Vector2f GetGUIStyleCursorPixelPosition(const GUIStyle& style, const Rectf& rect, const GUIContent& content,
                                        int index);
// The index under a point; 0 without text.
int GetGUIStyleCursorStringIndex(const GUIStyle& style, const Rectf& rect, const GUIContent& content,
                                 const Vector2f& point);

struct GUITextSelectionDraw
{
    bool isHover = false;
    bool isActive = false;
    bool on = false;
    bool hasKeyboardFocus = false;
    bool drawSelectionAsComposition = false;
    int firstSelected = 0;
    int lastSelected = 0;
    ColorRGBAf cursorColor{1.0f, 1.0f, 1.0f, 1.0f};
    ColorRGBAf selectionColor{1.0f, 1.0f, 1.0f, 1.0f};
};
void DrawGUIStyleWithTextSelection(const GUIStyle& style, const Rectf& rect, const GUIContent& content,
                                   const GUITextSelectionDraw& how);
// The caret alone, unclipped; nothing while the GUI is disabled.
void DrawGUIStyleCursor(const GUIStyle& style, const Rectf& rect, const GUIContent& content, int position,
                        const ColorRGBAf& cursorColor);

#pragma once
// A style drawing content on repaint: the state look chosen by hover, active, on and focus, the
// background nine-sliced through the clip material, the image and text placed by the content
// layout inside the padding, clipped to the group.

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/IMGUI/GUIStyle.h"

struct GUIContent;
class Font;
class Texture;

enum GUIStyleStateIndex
{
    kGUIStyleNormal = 0,
    kGUIStyleHover,
    kGUIStyleActive,
    kGUIStyleFocused,
    kGUIStyleOnNormal,
    kGUIStyleOnHover,
    kGUIStyleOnActive,
    kGUIStyleOnFocused
};

// The texture an instance ID names, null when none resolves.
Texture* ResolveGUITexture(int instanceID);

// The state whose look is drawn; the fallbacks follow which states have a background.
const GUIStyleState& SelectGUIStyleState(const GUIStyle& style, bool isHover, bool isActive, bool on,
                                         bool hasKeyboardFocus, bool guiEnabled);

// Where the image and the text go inside the content rectangle; a rectangle not set is empty.
struct GUIContentPlacement
{
    Rectf imageRect{0, 0, 0, 0};
    Rectf textRect{0, 0, 0, 0};
    float neededWidth = 0;
    float neededHeight = 0;
};
GUIContentPlacement LayoutGUIContent(const GUIStyle& style, const Rectf& contentRect, float imageWidth,
                                     float imageHeight, float textWidth, float textHeight);
// Horizontal and vertical alignment factors; alignments above 8 (or below 0) use 0, 0.
float GUIAlignmentFactorX(int alignment);
float GUIAlignmentFactorY(int alignment);
Rectf GUIStyleContentRect(const GUIStyle& style, const Rectf& rect);

// The style's font when it resolves, else the default font, else the built-in one.
Font* GetGUIStyleFont(const GUIStyle& style);
void SetGUIDefaultFont(int fontInstanceID);

void DrawGUIStyle(const GUIStyle& style, const Rectf& rect, const GUIContent& content, bool isHover, bool isActive,
                  bool on, bool hasKeyboardFocus);
void DrawGUIStyleForControl(const GUIStyle& style, const Rectf& rect, const GUIContent& content, int controlID,
                            bool on);

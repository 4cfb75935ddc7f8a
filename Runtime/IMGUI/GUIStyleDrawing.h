#pragma once
// A style drawing content on repaint: the state look chosen by hover, active, on and focus, the
// background nine-sliced through the clip material, the image and text placed by the content
// layout inside the padding, clipped to the group.

#include "Runtime/Core/Math/Rect.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Text/GUITextMeshCache.h"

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

// The style's text mesh for content in rect (the content rectangle's width as the wrap width,
// less a left image's displayed width); null without text to lay out.
GUITextMeshCache::Entry* GetGUIStyleTextMesh(const GUIStyle& style, const Rectf& rect, const GUIContent& content,
                                             const ColorRGBAf& colour, float imageDisplayWidth);

// The steps of a draw, shared with the text field's drawing: the rectangle snapped to pixels (the
// fixed sizes in place of the rectangle's), the background, then the content with its clip.
Rectf SnapGUIStyleRect(const GUIStyle& style, const Rectf& rect);
void DrawGUIStyleBackground(const GUIStyle& style, const Rectf& drawRect, const GUIStyleState& look);
struct GUIStyleContentDraw
{
    GUITextMeshCache::Entry* mesh = nullptr;
    Texture* image = nullptr;
    ColorRGBAf imageTint{1.0f, 1.0f, 1.0f, 1.0f};
    GUIContentPlacement placement;
    bool clipped = false;
    // False when the clip left nothing to draw.
    bool visible = true;
};
// Lays the content out and sets its clip; EndGUIStyleContent draws it and restores the clip.
GUIStyleContentDraw BeginGUIStyleContent(const GUIStyle& style, const Rectf& drawRect, const GUIContent& content,
                                         const GUIStyleState& look);
void EndGUIStyleContent(const GUIStyleContentDraw& draw);

void DrawGUIStyle(const GUIStyle& style, const Rectf& rect, const GUIContent& content, bool isHover, bool isActive,
                  bool on, bool hasKeyboardFocus);
void DrawGUIStyleForControl(const GUIStyle& style, const Rectf& rect, const GUIContent& content, int controlID,
                            bool on);

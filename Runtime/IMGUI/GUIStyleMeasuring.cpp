/*
 * Measures styled content for layout, converts between text indices and pixel positions, and draws
 * text with a caret, selection or composition underline. Meshes come from the same cache as the
 * drawing code, so the font, size and colour passed here decide whether a mesh is shared with a
 * draw. Caret and selection drawing goes through GetGUIStyleCursorPixelPosition, and the bars are
 * placed from its results. DrawGUIStyleWithTextSelection puts them between BeginGUIStyleContent
 * and EndGUIStyleContent, which keeps them inside the content's clip and under the text.
 */
#include "Runtime/IMGUI/GUIStyleMeasuring.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIClipDevice.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/IMGUI/GUITextureDrawing.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/GUITextMeshCache.h"
#include "Runtime/Text/TextLayoutContext.h"

namespace
{
constexpr int kImageLeft = 0;
constexpr int kImageAbove = 1;
constexpr int kImageOnly = 2;
constexpr int kTextOnly = 3;
// Below this a wrapping style's narrowest width is its widest.
constexpr float kMinimumWrapWidth = 32.0f;
// Height of the rectangle used when only a width is known, tall enough that the width usually
// decides how an image is scaled.
constexpr float kMeasureHeight = 1000.0f;
// No text the layout takes has more lines than characters.
constexpr int kMaxCompositionLines = TextLayoutContext::kMaxCharacters + 1;

ColorRGBAf Multiply(const ColorRGBAf& a, const ColorRGBAf& b)
{
    return ColorRGBAf(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

// The colour a style measures and finds carets with: the GUI's tints times the normal text colour,
// half alpha while disabled (the cache keys meshes by colour, so measuring reuses drawn meshes).
ColorRGBAf MeasureColour(const GUIStyle& style)
{
    const GUIState& state = GetGUIState();
    ColorRGBAf colour = Multiply(Multiply(state.color, state.contentColor), style.m_States[0].textColor);
    if (state.enabled == 0)
        colour.a *= 0.5f;
    return colour;
}

struct ImageSize
{
    float width = 0.0f;
    float height = 0.0f;
};

// The image's full size in pixels, unscaled. It is 0 by 0 for a text-only style or an image that
// does not resolve, so callers can add it without a check.
ImageSize ContentImage(const GUIStyle& style, const GUIContent& content)
{
    ImageSize size;
    if (style.m_ImagePosition == kTextOnly)
        return size;
    if (Texture* image = ResolveGUITexture(content.image))
    {
        size.width = (float)image->GetDataWidth();
        size.height = (float)image->GetDataHeight();
    }
    return size;
}

bool HasText(const GUIStyle& style, const GUIContent& content)
{
    return style.m_ImagePosition != kImageOnly && content.text.GetLength() > 0;
}

// Laid out on one line, whatever the style's wrapping.
GUITextMeshCache::Entry* UnwrappedMesh(const GUIStyle& style, const GUIContent& content, const ColorRGBAf& colour,
                                       int fontSize, int fontStyle)
{
    return GUITextMeshCache::Get(content.text, GetGUIStyleFont(style), style.m_Alignment, 3, 0.0f, 16.0f, 1.0f,
                                 style.m_RichText, true, GUIColorToBytes(colour), fontSize, fontStyle);
}

// Same test as the first step of GetGUIStyleFont: false means the style will be drawn with a
// fallback font.
bool HasOwnFont(const GUIStyle& style)
{
    Object* object = ResolveInstanceID(style.m_Font.instanceID);
    return object && Object::IsDerivedFrom(object->GetClassID(), Font::ClassID);
}

// The mesh carets are looked up in: laid out for the content in rect.
GUITextMeshCache::Entry* CaretMesh(const GUIStyle& style, const Rectf& rect, const GUIContent& content)
{
    if (!HasText(style, content))
        return nullptr;
    return GetGUIStyleTextMesh(style, rect, content, MeasureColour(style), 0.0f);
}

void DrawBar(const Rectf& rect, const ColorRGBAf& colour)
{
    Texture2D* white = GetWhiteTexture();
    // The negated tests refuse zero, negative and NaN sizes alike. DrawSelection relies on this
    // when its middle block has no height.
    if (!white || !(rect.width > 0.0f) || !(rect.height > 0.0f))
        return;
    DrawGUITexture(rect, white, Rectf(0, 0, 1, 1), 0, 0, 0, 0, GUIColorToBytes(colour), GetGUIClipMaterial());
}

// A caret position as drawn: the clip offset taken back out.
Vector2f DrawnCaret(const GUIStyle& style, const Rectf& rect, const GUIContent& content, int index)
{
    const Vector2f p = GetGUIStyleCursorPixelPosition(style, rect, content, index);
    return Vector2f(p.x - style.clipOffset.x, p.y - style.clipOffset.y);
}

void DrawCaretAt(const GUIStyle& style, const Rectf& rect, const GUIContent& content, int index,
                 const ColorRGBAf& cursorColor, bool atEndInsideRect)
{
    const GUIState& state = GetGUIState();
    Vector2f p = DrawnCaret(style, rect, content, index);
    // A caret at the end of the text that lands on the right edge moves one pixel in, or the bar
    // would lie outside the rectangle: with edge 100, x 100 becomes 99.
    if (atEndInsideRect && index == content.text.GetLength() && p.x >= rect.x + rect.width)
        p.x -= 1.0f;
    DrawBar(Rectf(p.x, p.y, 1.0f, GetGUIStyleLineHeight(style)), Multiply(state.color, cursorColor));
}

// The two indices may come in either order. A selection over several lines is drawn as up to three
// bars: the rest of the first line, a block for the full lines between, and the start of the last
// line.
void DrawSelection(const GUIStyle& style, const Rectf& rect, const GUIContent& content, int first, int last,
                   const ColorRGBAf& selectionColor)
{
    const GUIState& state = GetGUIState();
    const ColorRGBAf colour = Multiply(state.color, selectionColor);
    const float lineHeight = GetGUIStyleLineHeight(style);
    const Rectf area = GUIStyleContentRect(style, rect);
    const Vector2f a = DrawnCaret(style, rect, content, std::min(first, last));
    const Vector2f b = DrawnCaret(style, rect, content, std::max(first, last));
    // The extra pixel covers the caret's own width, so carets at x 10 and 40 give a bar 31 wide.
    if (a.y == b.y)
    {
        DrawBar(Rectf(a.x, a.y, b.x - a.x + 1.0f, lineHeight), colour);
        return;
    }
    DrawBar(Rectf(a.x, a.y, area.x + area.width - a.x, lineHeight), colour);
    // With line height 15 and carets at y 0 and 45, this block starts at 15 and is 30 high. On
    // neighbouring lines its height is 0 and DrawBar skips it.
    DrawBar(Rectf(area.x, a.y + lineHeight, area.width, b.y - a.y - lineHeight), colour);
    // A selection that ends at the very start of a line would otherwise leave a one-pixel sliver
    // there.
    if (b.x != area.x)
        DrawBar(Rectf(area.x, b.y, b.x - area.x + 1.0f, lineHeight), colour);
}

void DrawCompositionUnderline(const GUIStyle& style, const Rectf& rect, const GUIContent& content, int first, int last,
                              const GUIStyleState& look)
{
    const GUIState& state = GetGUIState();
    const ColorRGBAf colour = Multiply(Multiply(look.textColor, state.color), state.contentColor);
    const float lineHeight = GetGUIStyleLineHeight(style);
    // 3% of the line height but at least one pixel: a height of 20 gives 1, a height of 50 gives
    // 1.5.
    const float thickness = std::max(1.0f, 0.03f * lineHeight);
    const Rectf area = GUIStyleContentRect(style, rect);
    const Vector2f a = DrawnCaret(style, rect, content, first);
    // Unlike the selection, a reversed range is not swapped: it collapses to a one-pixel mark at
    // first.
    const Vector2f b = DrawnCaret(style, rect, content, std::max(first, last));
    float lineTop = a.y;
    float x = a.x;
    // Puts the bottom of the bar at 95% of the line height; for a height of 20 it starts 18 below
    // the line's top.
    const float below = 0.95f * lineHeight - thickness;
    // Each bar moves at least a pixel down, and no more bars are drawn than a text has lines: with
    // offsets from scripts so large that a step no longer changes the float, the loop still ends.
    const float lineStep = std::max(1.0f, std::ceil(lineHeight));
    for (int line = 0; line < kMaxCompositionLines && lineTop < b.y - 0.01f; ++line)
    {
        DrawBar(Rectf(x, lineTop + below, area.x + area.width - x + 1.0f, thickness), colour);
        lineTop += lineStep;
        x = area.x;
    }
    DrawBar(Rectf(x, lineTop + below, b.x - x + 1.0f, thickness), colour);
}
} // namespace

float GetGUIStyleLineHeight(const GUIStyle& style)
{
    Font* font = GetGUIStyleFont(style);
    return font ? font->GetLineSpacing(style.m_FontSize) : 0.0f;
}

// The natural size, with text on one line even for a wrapping style. Text 80 by 15 beside a 32 by
// 32 left image with padding 4 on all sides gives 80 + 32 + 8 = 120 by 32 + 8 = 40.
Vector2f CalcGUIStyleSize(const GUIStyle& style, const GUIContent& content)
{
    const bool fixedWidth = style.m_FixedWidth != 0.0f, fixedHeight = style.m_FixedHeight != 0.0f;
    // Nothing has to be measured when both sizes are fixed, so no mesh is requested.
    if (fixedWidth && fixedHeight)
        return Vector2f(style.m_FixedWidth, style.m_FixedHeight);
    float tw = 0.0f, th = 0.0f;
    const bool text = HasText(style, content);
    if (text)
        if (GUITextMeshCache::Entry* mesh =
                UnwrappedMesh(style, content, MeasureColour(style), style.m_FontSize, style.m_FontStyle))
        {
            tw = mesh->bounds.width;
            th = mesh->bounds.height;
        }
    const ImageSize image = ContentImage(style, content);
    Vector2f size(0.0f, 0.0f);
    switch (style.m_ImagePosition)
    {
    case kImageLeft: size = Vector2f(tw + image.width, std::max(th, image.height)); break;
    case kImageAbove: size = Vector2f(std::max(tw, image.width), th + image.height); break;
    case kImageOnly: size = Vector2f(image.width, image.height); break;
    case kTextOnly: size = Vector2f(tw, th); break;
    default: break;
    }
    // Content with neither text nor image still gets one line of height, so an empty field does
    // not collapse to its padding.
    if (style.m_ImagePosition != kImageOnly && !text && image.width == 0.0f)
        size.y = GetGUIStyleLineHeight(style);
    const RectOffset& padding = style.m_Padding;
    // A fixed size is the outer size and already final; padding is added only to a measured one.
    size.x = fixedWidth ? style.m_FixedWidth : size.x + (float)(padding.left + padding.right);
    size.y = fixedHeight ? style.m_FixedHeight : size.y + (float)(padding.top + padding.bottom);
    return size;
}

// The height needed at a given outer width, wrapping included. A fixed height wins and is returned
// without padding.
float CalcGUIStyleHeight(const GUIStyle& style, const GUIContent& content, float width)
{
    if (style.m_FixedHeight != 0.0f)
        return style.m_FixedHeight;
    float th = 0.0f;
    const ImageSize image = ContentImage(style, content);
    if (HasText(style, content))
    {
        const Rectf rect(0.0f, 0.0f, width, kMeasureHeight);
        float imageDisplayWidth = 0.0f;
        if (image.width > 0.0f && image.height > 0.0f)
        {
            // Repeats the image estimate in BeginGUIStyleContent so that text wraps here as it
            // will when drawn. At width 100 without padding, a 32 by 32 image keeps scale 1 and
            // leaves 68 for the text of a left-image style.
            const Rectf area = GUIStyleContentRect(style, rect);
            float s = std::min(area.height / image.height, area.width / image.width);
            s = s < 0.0f ? 0.0f : std::min(s, 1.0f);
            imageDisplayWidth = std::floor(image.width * s + 0.5f);
        }
        if (GUITextMeshCache::Entry* mesh = GetGUIStyleTextMesh(style, rect, content, MeasureColour(style), imageDisplayWidth))
            th = mesh->bounds.height;
    }
    float height = 0.0f;
    switch (style.m_ImagePosition)
    {
    case kImageLeft: height = std::max(image.height, th); break;
    case kImageAbove: height = image.height + th; break;
    case kImageOnly: height = image.height; break;
    case kTextOnly: height = th; break;
    default: break;
    }
    return height + (float)(style.m_Padding.top + style.m_Padding.bottom);
}

// Gives layout the range a width may take. Text 150 wide in a wrapping style gives 32 to 150; with
// a 16 pixel left image and 10 of horizontal padding that becomes 58 to 176.
void CalcGUIStyleMinMaxWidth(const GUIStyle& style, const GUIContent& content, float& minWidth, float& maxWidth)
{
    if (style.m_FixedWidth != 0.0f)
    {
        minWidth = maxWidth = style.m_FixedWidth;
        return;
    }
    float widest = 0.0f;
    if (HasText(style, content))
    {
        // Size and style overrides count only with the style's own font; with a fallback font 0 is
        // passed for both.
        const bool own = HasOwnFont(style);
        if (GUITextMeshCache::Entry* mesh = UnwrappedMesh(style, content, ColorRGBAf(1, 1, 1, 1),
                                                          own ? style.m_FontSize : 0, own ? style.m_FontStyle : 0))
            widest = mesh->bounds.width;
    }
    maxWidth = widest;
    // Text that cannot wrap cannot get narrower, so both ends are equal. Wrapping text narrower
    // than the minimum keeps its own width: 20 gives 20, not 32.
    minWidth = !style.m_WordWrap || widest < kMinimumWrapWidth ? widest : kMinimumWrapWidth;
    const ImageSize image = ContentImage(style, content);
    if (image.width > 0.0f)
    {
        // A left image adds to both ends because it sits beside the text, while one above only
        // sets a lower limit.
        switch (style.m_ImagePosition)
        {
        case kImageOnly: minWidth = maxWidth = image.width; break;
        case kImageAbove:
            minWidth = std::max(minWidth, image.width);
            maxWidth = std::max(maxWidth, image.width);
            break;
        case kImageLeft:
            minWidth += image.width;
            maxWidth += image.width;
            break;
        default: break;
        }
    }
    const float horizontal = (float)(style.m_Padding.left + style.m_Padding.right);
    minWidth += horizontal;
    maxWidth += horizontal;
}

// The result includes the content offset and the clip offset; DrawnCaret removes the latter before
// drawing. Without text the result is (0, 0), not the corner of rect.
Vector2f GetGUIStyleCursorPixelPosition(const GUIStyle& style, const Rectf& rect, const GUIContent& content, int index)
{
    GUITextMeshCache::Scope scope;
    GUITextMeshCache::Entry* mesh = CaretMesh(style, rect, content);
    if (!mesh)
        return Vector2f(0.0f, 0.0f);
    const Vector2f p = GUITextMeshCache::GetCursorPosition(*mesh, GUIStyleContentRect(style, rect), index);
    return Vector2f(p.x + style.m_ContentOffset.x + style.clipOffset.x, p.y + style.m_ContentOffset.y + style.clipOffset.y);
}

// The inverse of GetGUIStyleCursorPixelPosition, so it must take off exactly the offsets that one
// adds. With a content offset of 4 and a clip offset of -10, a point at x 50 is looked up at 56.
// Without text the index is 0.
int GetGUIStyleCursorStringIndex(const GUIStyle& style, const Rectf& rect, const GUIContent& content,
                                 const Vector2f& point)
{
    GUITextMeshCache::Scope scope;
    GUITextMeshCache::Entry* mesh = CaretMesh(style, rect, content);
    if (!mesh)
        return 0;
    const Vector2f local(point.x - (style.m_ContentOffset.x + style.clipOffset.x),
                         point.y - (style.m_ContentOffset.y + style.clipOffset.y));
    return GUITextMeshCache::GetCursorIndex(*mesh, GUIStyleContentRect(style, rect), local);
}

void DrawGUIStyleWithTextSelection(const GUIStyle& style, const Rectf& rect, const GUIContent& content,
                                   const GUITextSelectionDraw& how)
{
    GUITextMeshCache::Scope scope;
    GUIState& state = GetGUIState();
    // Everything below uses the snapped rectangle, so carets are found in the same area the text
    // is laid out in.
    const Rectf drawRect = SnapGUIStyleRect(style, rect);
    const bool enabled = state.enabled != 0;
    const GUIStyleState& look =
        SelectGUIStyleState(style, how.isHover, how.isActive, how.on, how.hasKeyboardFocus, enabled);
    DrawGUIStyleBackground(style, drawRect, look);
    // May narrow the clip, which then also cuts the selection and caret bars. EndGUIStyleContent
    // must follow on every path to restore it.
    const GUIStyleContentDraw draw = BeginGUIStyleContent(style, drawRect, content, look);
    // An unfocused or disabled field shows its text with no caret or selection.
    if (draw.visible && how.hasKeyboardFocus && enabled)
    {
        if (how.drawSelectionAsComposition)
        {
            // During composition the text is underlined instead of highlighted, and the caret
            // stands at its end.
            DrawCompositionUnderline(style, drawRect, content, how.firstSelected, how.lastSelected, look);
            DrawCaretAt(style, drawRect, content, how.lastSelected, how.cursorColor, true);
        }
        else if (how.firstSelected == how.lastSelected)
            DrawCaretAt(style, drawRect, content, how.firstSelected, how.cursorColor, true);
        else
            DrawSelection(style, drawRect, content, how.firstSelected, how.lastSelected, how.selectionColor);
    }
    // Comes after the bars so that the text is painted over the selection colour.
    EndGUIStyleContent(draw);
}

// Draws the caret alone, on top of whatever is there. It uses rect as given, without snapping, and
// does not pull a caret at the right edge inward.
void DrawGUIStyleCursor(const GUIStyle& style, const Rectf& rect, const GUIContent& content, int position,
                        const ColorRGBAf& cursorColor)
{
    GUIState& state = GetGUIState();
    if (state.enabled == 0)
        return;
    GUITextMeshCache::Scope scope;
    // Set explicitly because no background or content step has run here to set the device clip;
    // the caret is cut by the group, not by the style's content area.
    SetGUIClipRect(state.clip.GetVisibleRect());
    DrawCaretAt(style, rect, content, position, cursorColor, false);
}

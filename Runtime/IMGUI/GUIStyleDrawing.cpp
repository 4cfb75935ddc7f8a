/*
 * Draws a style's background, image and text for a control on repaint. DrawGUIStyleForControl
 * works out hover, active and focus from the global GUI state; DrawGUIStyle picks a look from
 * them, paints the background and then runs the content pair. BeginGUIStyleContent lays the
 * content out and may narrow the device clip, and EndGUIStyleContent draws it and puts the clip
 * back, so the two belong together. Tints and the clip are read from GetGUIState when a step runs,
 * so changing that state between steps changes the result.
 */
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/IMGUI/GUIStyleDrawObserver.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/CameraDeviceSetup.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/IMGUI/GUIClipDevice.h"
#include "Runtime/IMGUI/GUIContent.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUITextureDrawing.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/GUITextMeshCache.h"

namespace
{
constexpr int kImageLeft = 0;
constexpr int kImageAbove = 1;
constexpr int kImageOnly = 2;
constexpr int kTextOnly = 3;

int g_DefaultFont = 0;

// Tests that the texture resolves, not that an ID is set, so an ID that no longer names a texture
// counts as no background.
bool HasBackground(const GUIStyleState& state)
{
    return ResolveGUITexture(state.background.instanceID) != nullptr;
}

int PropertyID(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return property.index;
}

ColorRGBAf Multiply(const ColorRGBAf& a, const ColorRGBAf& b)
{
    return ColorRGBAf(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

// Disabling halves only the alpha, after the multiply: 0.8 times 1 becomes 0.4.
ColorRGBAf Tint(const ColorRGBAf& a, const ColorRGBAf& b, bool enabled)
{
    ColorRGBAf result = Multiply(a, b);
    if (!enabled)
        result.a *= 0.5f;
    return result;
}

// Writes out even when it returns false, with negative sizes clamped to 0. Rectangles that only
// touch do not intersect: 0 to 10 against 10 to 20 gives width 0.
bool Intersect(const Rectf& a, const Rectf& b, Rectf& out)
{
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    out = Rectf(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    return out.width > 0.0f && out.height > 0.0f;
}

// The text mesh through the clip-text material, its origin placed in the text rectangle.
void DrawGUIText(GUITextMeshCache::Entry& entry, const Rectf& textRect)
{
    Corva::Material* material = GetGUIClipTextMaterial();
    if (!material)
        return;
    // Function statics, so the names are looked up once, on the first text draw that has a
    // material.
    static const int colorID = PropertyID("_Color");
    static const int mainTexID = PropertyID("_MainTex");
    // The text tint was already given to the mesh when it was fetched, so the material stays
    // white; a tint here would apply on top of it.
    material->SetColor(colorID, ColorRGBAf(1, 1, 1, 1));
    if (Font* font = GUITextMeshCache::GetFont(entry))
    {
        Texture* texture = font->GetTexture();
        if (!texture)
            if (Corva::Material* fontMaterial = font->GetMaterial())
                texture = fontMaterial->GetTexture(mainTexID);
        material->SetTexture(mainTexID, texture);
    }
    GfxDevice& device = GetGfxDevice();
    // The view matrix is replaced by a bare translation to the text's place. Without the restore
    // at the end, later draws would be shifted by this text's offset, so do not return between the
    // two.
    const SavedDeviceMatrices saved = SaveDeviceMatrices(device);
    const Vector2f offset = GUITextMeshCache::GetTextOffset(entry, textRect);
    Matrix4x4f view;
    view.SetTranslate(Vector3f(offset.x, offset.y, 0.0f));
    device.SetViewMatrix(view.m_Data);
    Shader* shader = material->GetShader();
    const int subShader = shader ? shader->GetActiveSubShaderIndex() : 0;
    for (int pass = 0; pass < material->GetPassCount(); ++pass)
        if (const ShaderChannelBindings* channels = material->SetPass(pass, subShader))
            GUITextMeshCache::DrawImmediate(entry, *channels);
    RestoreDeviceMatrices(device, saved);
}

} // namespace

// A wrap width of 0 means one unwrapped line. With a left image the text wraps in what the image
// leaves: a content width of 200 and a 32 pixel image wrap at 168.
GUITextMeshCache::Entry* GetGUIStyleTextMesh(const GUIStyle& style, const Rectf& rect, const GUIContent& content,
                                             const ColorRGBAf& colour, float imageDisplayWidth)
{
    const Rectf contentRect = GUIStyleContentRect(style, rect);
    float wrapWidth = 0.0f;
    if (style.m_WordWrap)
    {
        if (style.m_ImagePosition == kImageOnly)
            return nullptr;
        wrapWidth = contentRect.width - (style.m_ImagePosition == kImageLeft ? imageDisplayWidth : 0.0f);
    }
    return GUITextMeshCache::Get(content.text, GetGUIStyleFont(style), style.m_Alignment, 3, wrapWidth, 16.0f, 1.0f,
                                 style.m_RichText, true, GUIColorToBytes(colour), style.m_FontSize,
                                 style.m_FontStyle);
}

Texture* ResolveGUITexture(int instanceID)
{
    Object* object = ResolveInstanceID(instanceID);
    // The class check is what makes the static_cast valid, since an ID can name an object of
    // another type.
    if (!object || !Object::IsDerivedFrom(object->GetClassID(), Texture::ClassID))
        return nullptr;
    return static_cast<Texture*>(object);
}

// Later tests override earlier ones: hover, then focus, then active. A state without a background
// is passed over, so its text colour is not used either. The result refers into the style and
// lives no longer than it does.
const GUIStyleState& SelectGUIStyleState(const GUIStyle& style, bool isHover, bool isActive, bool on,
                                         bool hasKeyboardFocus, bool guiEnabled)
{
    const int base = on ? kGUIStyleOnNormal : kGUIStyleNormal;
    // Shifting the pointer lets the off-state indices reach the on states: with on set,
    // states[kGUIStyleHover] is m_States[5], which is kGUIStyleOnHover.
    const GUIStyleState* states = style.m_States + base;
    const GUIStyleState* chosen = nullptr;
    if (isHover && HasBackground(states[kGUIStyleHover]))
        chosen = &states[kGUIStyleHover];
    // Focus without a focused background borrows the hover look, even when the mouse is elsewhere.
    if (hasKeyboardFocus)
    {
        if (HasBackground(states[kGUIStyleFocused]))
            chosen = &states[kGUIStyleFocused];
        else if (HasBackground(states[kGUIStyleHover]))
            chosen = &states[kGUIStyleHover];
    }
    // Active needs hover as well, so a pressed control loses this look once the mouse leaves it.
    if (isHover && isActive && HasBackground(states[kGUIStyleActive]))
        chosen = &states[kGUIStyleActive];
    const GUIStyleState& normal = style.m_States[kGUIStyleNormal];
    if (!on)
    {
        if (!guiEnabled)
            chosen = &normal;
        return chosen && HasBackground(*chosen) ? *chosen : normal;
    }
    // An on control falls back to the on-normal look while that has a background, else to the
    // plain normal one, so a style without on backgrounds looks the same on and off.
    if (!chosen || !HasBackground(*chosen) || !guiEnabled)
        return HasBackground(style.m_States[kGUIStyleOnNormal]) ? style.m_States[kGUIStyleOnNormal] : normal;
    return *chosen;
}

// Alignments count along the rows of a 3 by 3 grid, so the column repeats every three: 5 is the
// right column (1) of the middle row (0.5).
float GUIAlignmentFactorX(int alignment)
{
    static const float kFactors[9] = {0, 0.5f, 1, 0, 0.5f, 1, 0, 0.5f, 1};
    return alignment >= 0 && alignment <= 8 ? kFactors[alignment] : 0.0f;
}

float GUIAlignmentFactorY(int alignment)
{
    static const float kFactors[9] = {0, 0, 0, 0.5f, 0.5f, 0.5f, 1, 1, 1};
    return alignment >= 0 && alignment <= 8 ? kFactors[alignment] : 0.0f;
}

// Padding larger than the rectangle gives a negative size, such as 10 wide with 8 on both sides
// giving -6; callers must cope with that.
Rectf GUIStyleContentRect(const GUIStyle& style, const Rectf& rect)
{
    const RectOffset& p = style.m_Padding;
    return Rectf(rect.x + p.left, rect.y + p.top, rect.width - p.left - p.right,
                 rect.height - p.top - p.bottom);
}

// Fits the image into the room left by the text, aligns the combined block, then places both parts
// in it. For a 100 by 32 area, a 64 by 64 left image and text 50 by 16, the scale is min(32/64,
// 50/64) = 0.5, so the block is 82 by 32. Centred (alignment 4), the image starts at x 9 and the
// text at x 42, y 8.
GUIContentPlacement LayoutGUIContent(const GUIStyle& style, const Rectf& r, float iw, float ih, float tw, float th)
{
    GUIContentPlacement out;
    const int position = style.m_ImagePosition;
    float s = 1.0f;
    if (position == kImageLeft || position == kImageAbove)
    {
        s = position == kImageLeft ? std::min(r.height / ih, (r.width - tw) / iw)
                                   : std::min(r.width / iw, (r.height - th) / ih);
        // Written as a negated test so that it catches NaN, from 0/0 when there is no image, as
        // well as a negative scale, from text wider than the area.
        if (!(s >= 0.0f))
            s = 0.0f;
        // Images shrink to fit but are not enlarged past their own size.
        s = std::min(s, 1.0f);
    }
    else if (position == kImageOnly)
        s = std::min(1.0f, std::min(r.width / iw, r.height / ih));
    float w = iw, h = ih;
    // Skipped without an image: a negative room divided by 0 can leave an infinite scale, and
    // infinity times 0 is NaN.
    if (iw > 0.0f)
    {
        w = std::floor(iw * s + 0.5f);
        h = std::floor(ih * s + 0.5f);
    }
    switch (position)
    {
    case kImageLeft: out.neededWidth = tw + w; out.neededHeight = std::max(h, th); break;
    case kImageAbove: out.neededWidth = std::max(w, tw); out.neededHeight = th + h; break;
    case kImageOnly: out.neededWidth = w; out.neededHeight = h; break;
    case kTextOnly: out.neededWidth = tw; out.neededHeight = th; break;
    // An unknown image position draws nothing: both rectangles stay empty and the needed size is
    // 0.
    default: return out;
    }
    // Content larger than the area makes the difference negative, so centred content sticks out
    // evenly on both sides: 140 needed in 100 starts 20 to the left. Adding 0.5 before the floor
    // rounds to the nearest whole pixel.
    const float left = std::floor(r.x + GUIAlignmentFactorX(style.m_Alignment) * (r.width - out.neededWidth) +
                                  style.m_ContentOffset.x + 0.5f);
    const float top = std::floor(r.y + GUIAlignmentFactorY(style.m_Alignment) * (r.height - out.neededHeight) +
                                 style.m_ContentOffset.y + 0.5f);
    switch (position)
    {
    case kImageLeft:
        if (w > 0.0f)
            out.imageRect = Rectf(left, top + (out.neededHeight - h) / 2.0f, w, h);
        // One pixel separates the text from an image that is shown; with no image the text starts
        // at the left edge.
        if (tw > 0.0f)
            out.textRect = Rectf(w > 0.0f ? left + w + 1.0f : left, top + (out.neededHeight - th) / 2.0f, tw, th);
        break;
    case kImageAbove:
        if (w > 0.0f)
            out.imageRect = Rectf(std::floor(left + (out.neededWidth - w) / 2.0f + 0.5f), top, w, h);
        if (tw > 0.0f)
            out.textRect = Rectf(std::floor(left + (out.neededWidth - tw) / 2.0f + 0.5f), top + h, tw, th);
        break;
    case kImageOnly:
        if (w > 0.0f)
            out.imageRect = Rectf(std::floor(left + (out.neededWidth - w) / 2.0f + 0.5f), top, w, h);
        break;
    default:
        if (tw > 0.0f)
            out.textRect = Rectf(left, top, tw, th);
        break;
    }
    return out;
}

void SetGUIDefaultFont(int fontInstanceID)
{
    g_DefaultFont = fontInstanceID;
}

Font* GetGUIStyleFont(const GUIStyle& style)
{
    // The order of this list is the order of preference. An ID that does not resolve to a font
    // falls through to the next.
    for (int id : {style.m_Font.instanceID, g_DefaultFont})
    {
        Object* object = ResolveInstanceID(id);
        if (object && Object::IsDerivedFrom(object->GetClassID(), Font::ClassID))
            return static_cast<Font*>(object);
    }
    return GUITextMeshCache::GetBuiltinFont();
}

// Rounds the edges, not the size, so rectangles sharing an edge still meet without a gap or
// overlap. For x 10.4 and width 20.3, the edges go to 10 and 31 and the width becomes 21.
Rectf SnapGUIStyleRect(const GUIStyle& style, const Rectf& rect)
{
    const float width = style.m_FixedWidth != 0.0f ? style.m_FixedWidth : rect.width;
    const float height = style.m_FixedHeight != 0.0f ? style.m_FixedHeight : rect.height;
    const float left = std::floor(rect.x + 0.5f), top = std::floor(rect.y + 0.5f);
    const float right = std::floor(rect.x + width + 0.5f), bottom = std::floor(rect.y + height + 0.5f);
    return Rectf(left, top, right - left, bottom - top);
}

void DrawGUIStyleBackground(const GUIStyle& style, const Rectf& drawRect, const GUIStyleState& look)
{
    GUIState& state = GetGUIState();
    // Set even when the look has no background: the content step changes the clip only when it has
    // to cut, and otherwise relies on this one.
    SetGUIClipRect(state.clip.GetVisibleRect());
    if (Texture* background = ResolveGUITexture(look.background.instanceID))
    {
        const RectOffset& o = style.m_Overflow;
        // Overflow grows only the painted background; the content is still laid out from drawRect.
        const Rectf grown(drawRect.x - o.left, drawRect.y - o.top, drawRect.width + o.left + o.right,
                          drawRect.height + o.top + o.bottom);
        const RectOffset& b = style.m_Border;
        DrawGUITexture(grown, background, Rectf(0, 0, 1, 1), b.left, b.right, b.top, b.bottom,
                       GUIColorToBytes(Tint(state.color, state.backgroundColor, state.enabled != 0)),
                       GetGUIClipMaterial());
    }
}

GUIStyleContentDraw BeginGUIStyleContent(const GUIStyle& style, const Rectf& drawRect, const GUIContent& content,
                                         const GUIStyleState& look)
{
    GUIState& state = GetGUIState();
    GUIStyleContentDraw draw;
    const bool enabled = state.enabled != 0;
    draw.imageTint = Tint(state.color, state.contentColor, enabled);
    // The look's text colour goes into the text tint alone; the image takes just the GUI's tints.
    const ColorRGBAf textTint = Tint(Multiply(state.color, state.contentColor), look.textColor, enabled);
    draw.image = style.m_ImagePosition != kTextOnly ? ResolveGUITexture(content.image) : nullptr;
    const float iw = draw.image ? (float)draw.image->GetDataWidth() : 0.0f;
    const float ih = draw.image ? (float)draw.image->GetDataHeight() : 0.0f;
    const Rectf contentRect = GUIStyleContentRect(style, drawRect);
    float imageDisplayWidth = 0.0f;
    // The wrap width depends on the image's width, but the text has no size yet, so the image is
    // first fitted as if alone. A 40 by 40 image in a 200 by 20 area scales by 0.5 to 20 pixels.
    // LayoutGUIContent then fits it again with the real text size.
    if (draw.image && iw > 0.0f && ih > 0.0f)
    {
        float s = std::min(contentRect.height / ih, contentRect.width / iw);
        s = s < 0.0f ? 0.0f : std::min(s, 1.0f);
        imageDisplayWidth = std::floor(iw * s + 0.5f);
    }
    if (style.m_ImagePosition != kImageOnly && content.text.GetLength() > 0)
        draw.mesh = GetGUIStyleTextMesh(style, drawRect, content, textTint, imageDisplayWidth);
    const float tw = draw.mesh ? draw.mesh->bounds.width : 0.0f;
    const float th = draw.mesh ? draw.mesh->bounds.height : 0.0f;
    draw.placement = LayoutGUIContent(style, contentRect, iw, ih, tw, th);

    const Rectf& visible = state.clip.GetVisibleRect();
    // Cuts only when the style clips and the content does not fit in both directions; content that
    // fits keeps the group's clip. The cut area moves with the content offset and clip offset.
    if (style.m_TextClipping != 0 && !(draw.placement.neededWidth <= contentRect.width &&
                                       draw.placement.neededHeight <= contentRect.height))
    {
        Rectf cut;
        const Rectf area(contentRect.x + style.m_ContentOffset.x + style.clipOffset.x,
                         contentRect.y + style.m_ContentOffset.y + style.clipOffset.y, contentRect.width,
                         contentRect.height);
        if (!Intersect(area, visible, cut))
        {
            // The device clip has not been touched yet, so EndGUIStyleContent can return at once
            // with nothing to restore.
            draw.visible = false;
            return draw;
        }
        SetGUIClipRect(cut);
        draw.clipped = true;
    }
    return draw;
}

void EndGUIStyleContent(const GUIStyleContentDraw& draw)
{
    if (!draw.visible)
        return;
    // Text goes first, so the image covers it where they overlap.
    if (draw.mesh && draw.placement.textRect.width > 0.0f)
        DrawGUIText(*draw.mesh, draw.placement.textRect);
    if (draw.image && draw.placement.imageRect.width > 0.0f)
        DrawGUITexture(draw.placement.imageRect, draw.image, Rectf(0, 0, 1, 1), 0, 0, 0, 0,
                       GUIColorToBytes(draw.imageTint), GetGUIClipMaterial());
    if (draw.clipped)
        SetGUIClipRect(GetGUIState().clip.GetVisibleRect());
}

void DrawGUIStyle(const GUIStyle& style, const Rectf& rect, const GUIContent& content, bool isHover, bool isActive,
                  bool on, bool hasKeyboardFocus)
{
    GUIState& state = GetGUIState();
    // The corner is converted to screen space, but the size is passed on as the caller gave it,
    // before snapping and fixed sizes.
    if (GUIStyleDrawObserver observer = GetGUIStyleDrawObserver())
    {
        const Vector2f corner = state.clip.Unclip(Vector2f(rect.x, rect.y));
        observer(style, Rectf(corner.x, corner.y, rect.width, rect.height), content, isHover, isActive, on, hasKeyboardFocus);
    }
    const Rectf drawRect = SnapGUIStyleRect(style, rect);
    const Rectf& visible = state.clip.GetVisibleRect();
    // Only the vertical range is tested, which is enough to skip rows scrolled out of view. A
    // rectangle that just touches the edge is still drawn.
    if (drawRect.y + drawRect.height < visible.y || drawRect.y > visible.y + visible.height)
        return;
    // Turning hover off here also drops the active look, since SelectGUIStyleState wants both.
    const GUIStyleState& look = SelectGUIStyleState(style, isHover && state.hotState->hoverAllowed, isActive, on,
                                                    hasKeyboardFocus, state.enabled != 0);
    DrawGUIStyleBackground(style, drawRect, look);
    EndGUIStyleContent(BeginGUIStyleContent(style, drawRect, content, look));
}

void DrawGUIStyleForControl(const GUIStyle& style, const Rectf& rect, const GUIContent& content, int id, bool on)
{
    GUIState& state = GetGUIState();
    const InputEvent& event = state.GetCurrentEvent();
    const int hot = state.hotState->hotControl;
    const bool inside = rect.Contains(event.mousePositionX, event.mousePositionY);
    bool isHover = false;
    if (inside && state.clip.GetMouseInClip())
    {
        // The mouse counts as used even while another control is hot, but hover is then refused:
        // with control 7 hot, control 5 under the mouse shows no hover.
        state.mouseUsed = 1;
        isHover = id == hot || hot == 0;
    }
    const bool enabled = state.enabled != 0;
    const bool hasKeyboardFocus = enabled && id == state.keyboardControl && state.hasKeyboardFocus != 0;
    const bool isActive = id == hot && inside && enabled;
    DrawGUIStyle(style, rect, content, isHover, isActive, on, hasKeyboardFocus);
    if (content.tooltip.GetLength() > 0)
    {
        // A hot control keeps its tooltip after the mouse leaves it, and a disabled one still
        // shows its tooltip under the mouse. This runs even if the draw was culled.
        if ((inside && state.clip.GetMouseInClip()) || isActive || id == hot)
            state.SetMouseTooltip(content.tooltip);
        if (hasKeyboardFocus)
            state.SetKeyTooltip(content.tooltip);
    }
}

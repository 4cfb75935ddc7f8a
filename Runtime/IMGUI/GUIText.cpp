/*
 * Stores, measures and draws one text element. Drawing and measuring follow the same path: an
 * empty text ends it early, GetFontAndMaterial picks the resources, PlaceText fetches a laid-out
 * mesh from the shared text-mesh cache, and the transform's position, read as a fraction of the
 * view, is turned into a place on screen. RenderGUIElement then draws that mesh with the
 * material's passes, while GetScreenRect returns only a rectangle. The two repeat the same
 * placement arithmetic, so a change to rounding or scaling in one has to be made in the other. The
 * cached default font is shared by all elements.
 */
#include "Runtime/IMGUI/GUIText.h"

#include <cmath>

#include "Runtime/Camera/CameraDeviceSetup.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector2fSerialize.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Serialize/BuiltinResources/BuiltinResourceManager.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/GUITextMeshCache.h"
#include "Runtime/Text/UTF16String.h"

CORVA_IMPLEMENT_OBJECT_CLASS(GUIText, false)

namespace
{
constexpr UInt32 kElementFieldFlags = 2048;
constexpr UInt32 kVectorFieldFlags = 0x200000;

// The colour as the file holds it: one 32-bit word, node version 2.
struct TextColorField
{
    // A reference, so that reading writes straight into the element's own colour.
    ColorRGBA32& value;

    static const char* GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if constexpr (TransferFunction::IsBuildingTypeTree())
            transfer.SetVersion(2);
        // Filled before the transfer because writing sends this value; when reading, it is
        // overwritten and turned back into a colour below.
        UInt32 rgba = value.GetUInt32();
        transfer.Transfer(rgba, "rgba", 1);
        if constexpr (TransferFunction::IsReading())
            value = ColorRGBA32::FromUInt32(rgba);
    }
};

// Kept once found; a lookup that finds nothing is repeated on the next use.
PPtr<Font> g_DefaultFont;

// The font is remembered by instance ID and not by pointer, so it is resolved again on each call,
// and an ID that no longer resolves leads to a new lookup.
Font* FindDefaultFont()
{
    if (Font* cached = g_DefaultFont.Resolve())
        return cached;
    BuiltinResourceManager& resources = GetBuiltinResourceManager();
    Object* object = resources.IsBuilt() ? resources.GetResource(Font::ClassID, "Arial.ttf") : nullptr;
    // The cast below is unchecked, so the class is tested first; a resource of another class
    // counts as not found.
    if (object == nullptr || !Object::IsDerivedFrom(object->GetClassID(), Font::ClassID))
        return nullptr;
    g_DefaultFont.SetInstanceID(object->GetInstanceID());
    return static_cast<Font*>(object);
}

// Without a game object or transform the element sits at the origin with unit scale. Callers that
// need no scale may pass null.
Vector3f WorldPosition(GUIElement& element, Vector3f* lossyScale)
{
    if (Corva::GameObject* gameObject = element.GetGameObject())
        if (Transform* transform = gameObject->GetTransform())
        {
            if (lossyScale != nullptr)
                *lossyScale = transform->GetLossyScale();
            return transform->GetPosition();
        }
    if (lossyScale != nullptr)
        *lossyScale = Vector3f(1.0f, 1.0f, 1.0f);
    return Vector3f(0.0f, 0.0f, 0.0f);
}

// scale(sx, sy, 1) with the translation (tx, ty, 0).
Matrix4x4f ScaleThenTranslate(float sx, float sy, float tx, float ty)
{
    // Elements 12 and 13 hold the translation, so a point (x, y) ends up at (sx * x + tx, sy * y +
    // ty); the translation itself is not scaled.
    Matrix4x4f m;
    m.SetScale(Vector3f(sx, sy, 1.0f));
    m[12] = tx;
    m[13] = ty;
    return m;
}
} // namespace

template <class TransferFunction>
void GUIText::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(3);
    // Remapping deals with object references alone, so only the two reference fields are visited.
    // A new PPtr member has to be added to this branch as well as to the full list.
    if constexpr (TransferFunction::IsRemapPPtrTransfer())
    {
        transfer.Transfer(m_Font, "m_Font");
        transfer.Transfer(m_Material, "m_Material");
        return;
    }
    else
    {
        // The calls below fix the order of the stored fields. The text can have any byte length,
        // hence the Align after it; the two 16-bit fields that follow take 4 bytes together, which
        // keeps the vector after them on a 4-byte boundary.
        transfer.Transfer(m_Text, "m_Text", kElementFieldFlags);
        transfer.Align();
        transfer.Transfer(m_Anchor, "m_Anchor", kElementFieldFlags);
        transfer.Transfer(m_Alignment, "m_Alignment", kElementFieldFlags);
        transfer.Transfer(m_PixelOffset, "m_PixelOffset", kVectorFieldFlags);
        transfer.Transfer(m_LineSpacing, "m_LineSpacing");
        transfer.Transfer(m_TabSize, "m_TabSize");
        transfer.Transfer(m_Font, "m_Font");
        transfer.Transfer(m_Material, "m_Material");
        transfer.Transfer(m_FontSize, "m_FontSize");
        transfer.Transfer(m_FontStyle, "m_FontStyle");
        TextColorField color{m_Color};
        transfer.Transfer(color, "m_Color");
        transfer.Transfer(m_PixelCorrect, "m_PixelCorrect");
        transfer.Transfer(m_RichText, "m_RichText");
    }
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(GUIText)

GUIText::GUIText(int memoryLabel, ObjectCreationMode mode) : GUIElement(memoryLabel, mode) {}

// Text, font, material, font size, style, colour and rich text are not touched here and keep their
// values.
void GUIText::ResetToDefaults()
{
    GUIElement::ResetToDefaults();
    m_PixelCorrect = true;
    m_Anchor = 0;
    m_Alignment = 0;
    m_LineSpacing = 1.0f;
    m_TabSize = 4.0f;
    m_PixelOffset = Vector2f(0.0f, 0.0f);
}

void GUIText::SetFont(Font* font)
{
    // ID 0 stands for no font, which makes GetFontAndMaterial fall back to the built-in one.
    m_Font.SetInstanceID(font != nullptr ? font->GetInstanceID() : 0);
}

// Fills the two results independently, so a text can end up with its own font and the default
// font's material, or with its own material and the default font.
void GUIText::GetFontAndMaterial(Font*& font, Corva::Material*& material)
{
    font = m_Font.Resolve();
    material = m_Material.Resolve();
    // The element's own material wins; the font's is used only when none is set.
    if (font != nullptr && material == nullptr)
        material = font->GetMaterial().Resolve();
    // With both found, the built-in font is neither looked up nor needed.
    if (font != nullptr && material != nullptr)
        return;
    Font* defaultFont = g_DefaultFont.Resolve();
    if (defaultFont == nullptr)
    {
        defaultFont = FindDefaultFont();
        if (defaultFont == nullptr)
        {
            // Both results are cleared, even if one had been found, so callers get no half-filled
            // pair. The failure is not remembered: the next call that needs the default font
            // searches and logs again.
            LogEngineMessage("Couldn't load default font!", 0, "", __LINE__, kLogModeLog, 0, 0);
            font = nullptr;
            material = nullptr;
            return;
        }
        if (defaultFont->GetMaterial().Resolve() == nullptr)
        {
            LogEngineMessage("Couldn't load default font material!", 0, "", __LINE__, kLogModeLog, 0, 0);
            font = nullptr;
            material = nullptr;
            return;
        }
    }
    if (font == nullptr)
        font = defaultFont;
    if (material == nullptr)
        material = defaultFont->GetMaterial().Resolve();
}

Corva::Material* GUIText::GetMaterial()
{
    Font* font = nullptr;
    Corva::Material* material = nullptr;
    GetFontAndMaterial(font, material);
    return material;
}

void GUIText::SetMaterial(Corva::Material* material)
{
    m_Material.SetInstanceID(material != nullptr ? material->GetInstanceID() : 0);
}

namespace
{
// The entry is borrowed from the cache, and is to be used only while the caller's cache scope
// lives.
struct TextPlacement
{
    GUITextMeshCache::Entry* entry = nullptr;
    Vector2f offset{0.0f, 0.0f};
    float width = 0.0f;
    float height = 0.0f;
};
} // namespace

// The cache entry of the text with its size and its anchor offset. Callers hold a cache scope.
static bool PlaceText(const std::string& utf8, Font* font, int anchor, int alignment, float tabSize,
                      float lineSpacing, bool richText, bool pixelCorrect, ColorRGBA32 color, int fontSize,
                      int fontStyle, TextPlacement& out)
{
    const UTF16String units(utf8.c_str(), (int)utf8.size());
    out.entry = GUITextMeshCache::Get(units, font, anchor, alignment, 0.0f, tabSize, lineSpacing, richText, pixelCorrect,
                                      color, fontSize, fontStyle);
    if (out.entry == nullptr)
        return false;
    out.width = out.entry->bounds.width;
    out.height = out.entry->bounds.height;
    // The rectangle is made from the text's own size, e.g. (0, 0, -100, 40) for a text 100 wide
    // and 20 high, so no screen size enters the offset.
    out.offset = GUITextMeshCache::GetTextOffset(*out.entry, Rectf(0.0f, 0.0f, -out.width, 2.0f * out.height));
    return true;
}

void GUIText::RenderGUIElement(const Rectf& cameraRect)
{
    if (m_Text.empty())
        return;
    Font* font = nullptr;
    Corva::Material* material = nullptr;
    GetFontAndMaterial(font, material);
    if (font == nullptr || material == nullptr)
        return;
    // The entry stays ours while the passes draw it, even if a glyph request clears the cache.
    GUITextMeshCache::Scope scope;
    TextPlacement placed;
    if (!PlaceText(m_Text, font, m_Anchor, m_Alignment, m_TabSize, m_LineSpacing, m_RichText, m_PixelCorrect,
                   m_Color, m_FontSize, m_FontStyle, placed) ||
        placed.entry->mesh == nullptr || placed.entry->mesh->GetVertexCount() == 0)
        return;

    GfxDevice& device = GetGfxDevice();
    // Every early return lies above this save, so each path that changes the matrices also reaches
    // the restore at the end.
    const SavedDeviceMatrices saved = SaveDeviceMatrices(device);
    Vector2f offset = placed.offset;
    // Alignment 1 moves the origin by half the width and 2 by the full width. Pixel-correct text
    // rounds the half to a whole pixel: a width of 101 gives 51 and not 50.5, which would put
    // glyphs between pixels.
    if (m_Alignment == 1)
        offset.x += m_PixelCorrect ? std::floor(placed.width / 2.0f + 0.5f) : placed.width / 2.0f;
    else if (m_Alignment == 2)
        offset.x += placed.width;

    Vector3f scale;
    const Vector3f p = WorldPosition(*this, &scale);
    Matrix4x4f world;
    if (m_PixelCorrect)
    {
        SetupPixelOrthoProjection(Rectf(0.0f, 0.0f, cameraRect.width, cameraRect.height), device, true, 0);
        // Adding 0.5 before floor rounds to the nearest pixel: 0.25 of a 1366 wide view is 341.5
        // and becomes 342.
        const float tx = std::floor(p.x * cameraRect.width + m_PixelOffset.x + 0.5f);
        const float ty = std::floor(p.y * cameraRect.height + m_PixelOffset.y + 0.5f);
        // translate(T) x scale(1, -1, 1) x translate(offset.x, -offset.y, 0): the layout's y points down.
        world = ScaleThenTranslate(1.0f, -1.0f, tx + offset.x, ty + offset.y);
    }
    else
    {
        // Here one unit is the whole view, so the transform's position is used directly and
        // neither m_PixelOffset nor the pixel size of the view takes part.
        Matrix4x4f projection;
        projection.SetOrtho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 100.0f);
        device.SetProjectionMatrix(projection);
        Matrix4x4f identity;
        identity.SetIdentity();
        device.SetViewMatrix(&identity[0]);
        // Turns layout units into fractions of the view. With scale 1 and a pixel scale of 0.1 the
        // factor is 0.005, so a text 100 wide covers half the view. The y factor is negative
        // because the layout's y points down.
        const float sx = scale.x * font->GetPixelScale() * 0.05f;
        const float sy = scale.y * font->GetPixelScale() * -0.05f;
        world = ScaleThenTranslate(sx, sy, p.x + offset.x * sx, p.y - offset.y * sy);
    }
    device.SetWorldMatrix(&world[0]);
    Shader* shader = material->GetShader();
    const int subShader = shader != nullptr ? shader->GetActiveSubShaderIndex() : 0;
    const int passCount = material->GetPassCount();
    // A pass for which SetPass returns no channels is skipped. SetPass has to come before the
    // draw, as it supplies the channel bindings the draw needs.
    for (int pass = 0; pass < passCount; ++pass)
        if (const ShaderChannelBindings* channels = material->SetPass(pass, subShader))
            GUITextMeshCache::DrawImmediate(*placed.entry, *channels);
    RestoreDeviceMatrices(device, saved);
}

Rectf GUIText::GetScreenRect(const Rectf&)
{
    // Stands in for the window when there is no render manager.
    Rectf window(0.0f, 0.0f, 128.0f, 128.0f);
    if (RenderManager* manager = GetRenderManagerPtr())
        window = manager->GetWindowRect();
    const float W = window.width, H = window.height;
    if (m_Text.empty())
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    Font* font = nullptr;
    Corva::Material* material = nullptr;
    GetFontAndMaterial(font, material);
    // Measuring needs only the font, so the material is not tested here.
    if (font == nullptr)
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    GUITextMeshCache::Scope scope;
    TextPlacement placed;
    if (!PlaceText(m_Text, font, m_Anchor, m_Alignment, m_TabSize, m_LineSpacing, m_RichText, m_PixelCorrect,
                   m_Color, m_FontSize, m_FontStyle, placed))
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    Vector3f scale;
    const Vector3f p = WorldPosition(*this, &scale);
    Rectf raw;
    if (m_PixelCorrect)
    {
        const float gx = std::floor(W * p.x + m_PixelOffset.x + 0.5f);
        const float gy = std::floor(H * p.y + m_PixelOffset.y + 0.5f);
        // The height is negative because the text runs down from its top edge; the end of the
        // method turns it round.
        raw = Rectf(placed.offset.x + gx, placed.offset.y + gy, placed.width, -placed.height);
    }
    else
    {
        const float sx = scale.x * font->GetPixelScale() * 0.05f;
        const float sy = scale.y * font->GetPixelScale() * -0.05f;
        // The factors give fractions of the window, hence the multiplication by W and H: a width
        // of 100 at a factor of 0.005 in an 800 wide window is 400 pixels.
        raw = Rectf(W * (p.x + placed.offset.x * sx), H * (p.y - placed.offset.y * sy), placed.width * sx * W,
                    placed.height * sy * H);
    }
    // Makes the height positive over the same area: y 300 with height -20 becomes y 280 with
    // height 20.
    if (raw.height < 0.0f)
        return Rectf(raw.x, raw.y + raw.height, raw.width, -raw.height);
    return raw;
}

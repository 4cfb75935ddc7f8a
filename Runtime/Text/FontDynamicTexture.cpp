// The dynamic font's glyph texture: glyphs rendered on demand, packed into square cells of a
// one-byte alpha texture and uploaded as they are placed; when the texture is full it is rebuilt
// around the glyphs still in use, then grown, and the GUI and scripts are told that cached glyph
// coordinates are stale.
#include "Runtime/Text/Font.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureFormat.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingInvocation.h"
#include "Runtime/Mono/ScriptingManager.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Player/Loop/PlayerLoop.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"
#include "Runtime/Text/FormatChange.h"
#include "Runtime/Text/GlyphRendering.h"

namespace
{
// The text-mesh component's class; no registered class answers it yet.
constexpr int kTextMeshClassID = 102;

// Caching calls in progress inside the clearing work after a rebuild: only the outermost one
// tells scripts, so a text laid out again while the GUI cache is cleared does not fire twice.
int s_RebuildNotificationNesting = 0;

Texture2D* ResolveGlyphTexture(const PPtr<Texture>& reference)
{
    Texture* texture = reference.Resolve();
    if (texture == nullptr || !Object::IsDerivedFrom(texture->GetClassID(), Texture2D::ClassID))
        return nullptr;
    return static_cast<Texture2D*>(texture);
}

// The copy path keeps the texture's pixels in memory and uploads the whole texture; the direct
// path sends each change to the device as a sub-image and keeps no copy.
bool UsesPixelCopy()
{
    return GetGraphicsCaps().disableSubTextureUpload;
}

int SubImageColorSpace(const Texture2D& texture)
{
    return GetActiveColorSpace() == kLinearColorSpace ? texture.GetStoredColorSpace() : 0;
}

// Writes a tightly packed one-byte image into level 0 of the texture's pixel copy at (x, y),
// cut to the copy's edges.
void CopyIntoPixelCopy(Texture2D& texture, const unsigned char* image, int width, int height, int x, int y)
{
    UInt8* data = texture.GetRawImageData();
    if (data == nullptr)
        return;
    const int textureWidth = texture.GetDataWidth();
    const int textureHeight = texture.GetDataHeight();
    const int x0 = std::max(x, 0);
    const int y0 = std::max(y, 0);
    const int x1 = std::min(x + width, textureWidth);
    const int y1 = std::min(y + height, textureHeight);
    if (x0 >= x1 || y0 >= y1)
        return;
    UInt8* level = data + texture.GetLevelOffset(0, 0);
    for (int row = y0; row < y1; ++row)
        std::memcpy(level + (size_t)row * textureWidth + x0, image + (size_t)(row - y) * width + (x0 - x),
                    (size_t)(x1 - x0));
}

// Gives the texture the packer's size, uploaded and cleared to zero. False when it cannot be made.
bool PrepareGlyphTexture(Texture2D& texture, int width, int height)
{
    const bool pixelCopy = UsesPixelCopy();
    if (pixelCopy)
        texture.SetIsReadable(true);
    else
        texture.MarkNoLongerReadable();

    const bool ready = texture.GetDataWidth() == width && texture.GetDataHeight() == height && texture.IsUploaded() &&
                       (!pixelCopy || texture.GetRawImageData() != nullptr);
    if (!ready)
    {
        if (!texture.InitTexture(width, height, kTexFormatAlpha8, 0, 1))
            return false;
        texture.UpdateImageData();
    }

    if (pixelCopy)
    {
        if (UInt8* data = texture.GetRawImageData())
            std::memset(data + texture.GetLevelOffset(0, 0), 0, (size_t)width * height);
        texture.UpdateImageData();
    }
    else
    {
        dynamic_array<UInt8> zeros(kMemFont);
        zeros.resize_initialized((size_t)width * height, 0);
        GetGfxDevice().UploadTextureSubData2D(texture.GetTextureID(), zeros.data(), 0, 0, 0, width, height,
                                              kTexFormatAlpha8, SubImageColorSpace(texture));
    }
    return true;
}

void InvokeManagedRebuildCallback(Font& font)
{
    ScriptingManager* scripting = GetScriptingManagerIfExists();
    if (scripting == nullptr)
        return;
    ScriptingMethod* method = scripting->GetCommonClasses().fontInvokeFontTextureRebuildCallback;
    if (method == nullptr)
        return;
    MonoObject* wrapper = ScriptingWrapperFor(&font);
    if (wrapper == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.object = wrapper;
    invocation.Invoke();
}
} // namespace

bool Font::RebuildTexture()
{
    if (!IsDynamic())
        return true;

    m_CharacterRects.clear();
    RebuildCharacterLookup();

    const unsigned limit = (unsigned)std::min(GetGraphicsCaps().maxTextureSize, kLargestFontSize);
    bool fits = true;
    if (m_GlyphPacker.GetTextureWidth() > limit || m_GlyphPacker.GetTextureHeight() > limit)
    {
        ErrorString("Failed to generate dynamic font texture, because all the needed characters do not fit onto a "
                    "single texture. Try using less text or a smaller font size.");
        m_GlyphPacker.SetTextureSize(limit, limit);
        fits = false;
    }

    Texture2D* texture = ResolveGlyphTexture(m_Texture);
    if (texture == nullptr)
        return false;
    // The texture follows the packer even when the size was held at the limit: glyphs placed
    // later have uvs and uploads for a texture of the packer's size.
    if (!PrepareGlyphTexture(*texture, (int)m_GlyphPacker.GetTextureWidth(), (int)m_GlyphPacker.GetTextureHeight()))
        return false;
    m_GlyphPacker.Restart(8 * m_FontSize);
    return fits;
}

void Font::GrowTexture(int largestSize)
{
    m_GlyphPacker.Grow(4 * largestSize);
}

void Font::AddCharacterRecord(const Rectf& uv, const Rectf& vert, float advance, int code, bool flipped, int size,
                              int style)
{
    CharacterInfo record;
    record.index = (UInt32)code - (UInt32)m_AsciiStartOffset;
    record.uv = uv;
    record.vert = vert;
    record.width = advance;
    record.size = size == m_FontSize ? 0 : size;
    record.style = style;
    record.lastUsedFrame = GetPlayerFrameCount();
    record.flipped = flipped;
    m_CharacterRects.push_back(record);
    AddCharacterToLookups(m_CharacterRects.size() - 1);
}

bool Font::AddCharacterToTexture(int code, int size, int style)
{
    int width = 0, height = 0, pitch = 0;
    Rectf vert(0.0f, 0.0f, 0.0f, 0.0f);
    float advance = 0.0f;
    const unsigned char* pixels =
        RenderGlyphBitmap(*this, width, height, pitch, vert, advance, code, size, style | (int)m_DefaultStyle);
    if (pixels == nullptr && width * height != 0)
    {
        width = height = pitch = 0;
        advance = 0.0f;
    }

    // Glyphs are stored upright (never wider than tall), so that cells fill in columns of
    // similar widths; the renderer's image is only valid until the next glyph, so the stored
    // image is a copy whenever it is not the renderer's own layout.
    std::vector<unsigned char> stored;
    bool flipped = false;
    if (width > height)
    {
        if (pixels != nullptr)
        {
            stored.resize((size_t)width * height);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    stored[(size_t)(width - 1 - x) * height + (height - 1 - y)] = pixels[(size_t)y * pitch + x];
            pixels = stored.data();
        }
        std::swap(width, height);
        pitch = width;
        flipped = true;
    }
    else if (pixels != nullptr && pitch > width)
    {
        stored.resize((size_t)width * height);
        for (int y = 0; y < height; ++y)
            std::memcpy(stored.data() + (size_t)y * width, pixels + (size_t)y * pitch, (size_t)width);
        pixels = stored.data();
        pitch = width;
    }

    const int margin = m_CharacterPadding;
    const Rectf grown(vert.x - (float)margin, vert.y + (float)margin, vert.width + 2.0f * (float)margin,
                      vert.height - 2.0f * (float)margin);
    const int packedWidth = width + m_CharacterSpacing + 2 * margin;
    const int packedHeight = height + m_CharacterSpacing + 2 * margin;

    int tx = 0, ty = 0;
    if (!m_GlyphPacker.Place(packedWidth, packedHeight, tx, ty))
        return false;

    if (pixels != nullptr)
    {
        if (Texture2D* texture = ResolveGlyphTexture(m_Texture))
        {
            if (UsesPixelCopy())
                CopyIntoPixelCopy(*texture, pixels, width, height, tx + margin, ty + margin);
            else
                GetGfxDevice().UploadTextureSubData2D(texture->GetTextureID(), pixels, 0, tx + margin, ty + margin,
                                                      pitch, height, kTexFormatAlpha8, SubImageColorSpace(*texture));
        }
    }

    const float textureWidth = (float)m_GlyphPacker.GetTextureWidth();
    const float textureHeight = (float)m_GlyphPacker.GetTextureHeight();
    const Rectf uv((float)tx / textureWidth, (float)(ty + height + 2 * margin) / textureHeight,
                   (float)(width + 2 * margin) / textureWidth, -(float)(height + 2 * margin) / textureHeight);
    AddCharacterRecord(uv, grown, advance, code, flipped, size, style);
    return true;
}

void Font::CollectCharactersInUse(const UInt16* characters, int count, std::vector<UInt16>& outCharacters,
                                  std::vector<int>& outSizes, std::vector<int>& outStyles) const
{
    const int frame = GetPlayerFrameCount();
    size_t inUse = 0;
    for (const CharacterInfo& record : m_CharacterRects)
        if (record.lastUsedFrame == frame)
            ++inUse;
    outCharacters.assign(characters, characters + count);
    outSizes.assign((size_t)count, -1);
    outStyles.assign((size_t)count, -1);
    outCharacters.reserve((size_t)count + inUse);
    outSizes.reserve((size_t)count + inUse);
    outStyles.reserve((size_t)count + inUse);
    for (const CharacterInfo& record : m_CharacterRects)
    {
        if (record.lastUsedFrame != frame)
            continue;
        outCharacters.push_back((UInt16)(record.index + (UInt32)m_AsciiStartOffset));
        outSizes.push_back(record.size);
        outStyles.push_back(record.style);
    }
}

bool Font::IsCharacterRecorded(int code, int size, int style)
{
    const int position = FindCharacterRecord(GetCharacterIndex(code), size == m_FontSize ? 0 : size, style);
    if (position < 0)
        return false;
    m_CharacterRects[(size_t)position].lastUsedFrame = GetPlayerFrameCount();
    return true;
}

bool Font::CacheFontForText(const UInt16* characters, int count, int size, int style, const FormatChange* changes,
                            size_t changeCount)
{
    if (!IsDynamic())
        return true;
    if (ResolveGlyphTexture(m_Texture) == nullptr && !RebuildTexture())
        return false;

    bool changed = false;
    int largestSize = 0;
    // Filled by the first overflow: the request plus the glyphs in use, which a rebuild keeps.
    bool collected = false;
    std::vector<UInt16> collectedCharacters;
    std::vector<int> collectedSizes, collectedStyles;
    const UInt16* text = characters;
    int textCount = count;

    std::vector<TextFormat> formats;
    bool passAgain = true;
    while (passAgain)
    {
        passAgain = false;
        formats.assign(1, TextFormat());
        formats[0].style = style;
        formats[0].size = size;
        size_t nextChange = 0;
        int i = 0;
        while (i < textCount)
        {
            while (nextChange < changeCount && i >= changes[nextChange].start)
            {
                ApplyFormatChange(formats, changes[nextChange]);
                i += changes[nextChange].length;
                ++nextChange;
            }
            if (i >= textCount)
                break;

            int characterSize = formats.back().size;
            int characterStyle = formats.back().style;
            if (collected && collectedSizes[(size_t)i] != -1)
            {
                characterSize = collectedSizes[(size_t)i];
                characterStyle = collectedStyles[(size_t)i];
            }
            if (characterSize == 0)
                characterSize = m_FontSize;
            largestSize = std::max(largestSize, characterSize);

            const int code = text[i];
            // Control codes never reach the texture. A character no face draws keeps its empty
            // record (absent for drawing) and is not rendered again until the next rebuild.
            if (!IsRenderableCharacter(code) || IsCharacterCached(code, characterSize, characterStyle) ||
                IsCharacterRecorded(code, characterSize, characterStyle))
            {
                ++i;
                continue;
            }

            changed = true;
            if (AddCharacterToTexture(code, characterSize, characterStyle))
            {
                ++i;
                continue;
            }

            // Full: first rebuild at the same size around what is in use, then grow.
            if (!collected)
            {
                CollectCharactersInUse(text, textCount, collectedCharacters, collectedSizes, collectedStyles);
                collected = true;
                text = collectedCharacters.data();
                textCount = (int)collectedCharacters.size();
            }
            else
                GrowTexture(largestSize);
            if (!RebuildTexture())
                return false;
            passAgain = true;
            break;
        }
    }

    if (changed && UsesPixelCopy())
        if (Texture2D* texture = ResolveGlyphTexture(m_Texture))
            texture->UpdateImageData();

    if (collected)
    {
        collectedCharacters = std::vector<UInt16>();
        collectedSizes = std::vector<int>();
        collectedStyles = std::vector<int>();
        ++s_RebuildNotificationNesting;
        if (PlayerLoopHook clearTextMeshCache = GetPlayerLoopServices().textMeshCacheClear)
            clearTextMeshCache();
        RefreshAllTextMeshes();
        --s_RebuildNotificationNesting;
        if (s_RebuildNotificationNesting == 0)
            InvokeManagedRebuildCallback(*this);
    }
    return true;
}

void Font::RefreshAllTextMeshes()
{
    // Text meshes regenerate themselves from the font when asked; no text-mesh class is
    // registered yet, so the query finds none and nothing is refreshed.
    std::vector<Object*> textMeshes;
    FindAllDerivedObjects(kTextMeshClassID, &textMeshes, 0);
}

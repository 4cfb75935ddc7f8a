/*
 * Turns character codes into glyph records and prepares a font's lookups, faces and texture after
 * loading. A query first normalises size and style, then maps the code to an index, and finds a
 * position through either the ASCII table or the sorted glyph cache. Both lookups hold positions
 * into m_CharacterRects, so they must be rebuilt whenever records move or go away. Loading runs in
 * a fixed order: old metrics are converted, the lookups are filled, and a dynamic font then opens
 * its faces and rebuilds its texture.
 */
#include "Runtime/Text/Font.h"

#include <algorithm>
#include <cstring>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Player/Loop/PlayerLoop.h"
#include "Runtime/Serialize/BuiltinResources/BuiltinResourceManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/FontFaceSearch.h"
#include "Runtime/Text/FreeTypeLibrary.h"

CORVA_IMPLEMENT_OBJECT_CLASS(Font, false)

namespace
{
// Must equal the length of m_AsciiTable, since it bounds both the fills and the indexing.
constexpr UInt32 kAsciiTableSize = 256;

// Glyph-cache order: index (unsigned), then size, then style.
template <class A, class B>
bool KeyLess(const A& a, const B& b)
{
    if (a.index != b.index)
        return a.index < b.index;
    if (a.size != b.size)
        return a.size < b.size;
    return a.style < b.style;
}

// Kerning order: the whole first code, then the whole second.
bool PairLess(const FontKerningPair& a, const FontKerningPair& b)
{
    if (a.first != b.first)
        return a.first < b.first;
    return a.second < b.second;
}

// A search key without a position. KeyLess is a template so that it can compare this with a
// GlyphCacheEntry in either order.
struct GlyphKey
{
    UInt32 index;
    int size;
    int style;
};

void InitFreeTypeCallback()
{
    InitFreeType();
}

// Returns null when the resource is missing or is not a Font; the class is checked before the
// cast. Repeated lookups are cheap, because names that already have a face are skipped.
FontFaceOwner* FindBuiltinFont()
{
    Object* font = GetBuiltinResourceManager().GetResource(Font::ClassID, "Arial.ttf");
    if (font == nullptr || !Object::IsDerivedFrom(font->GetClassID(), Font::ClassID))
        return nullptr;
    // It stands in for "Arial" whatever family its embedded file is.
    Font* builtin = static_cast<Font*>(font);
    builtin->AnswerForAllFamilyNames();
    return builtin;
}
} // namespace

void RegisterFontClass()
{
    // A second call leaves the existing registration and lookup untouched.
    if (Object::HasClassCallbacks(Font::ClassID))
        return;
    Object::RegisterClassCallbacks(Font::ClassID, &Font::RegisterClass, &InitFreeTypeCallback, nullptr,
                                   &CleanupFreeType);
    SetBuiltinFontLookup(&FindBuiltinFont);
}

Font::Font(int memoryLabel, ObjectCreationMode mode)
    : NamedObject(memoryLabel, mode), m_KerningValues(kMemFont), m_KerningLookup(kMemFont), m_CharacterRects(kMemFont),
      m_GlyphCache(kMemFont), m_FontData(kMemFont)
{
    // -1 marks an empty slot, because 0 is the valid position of the first record.
    std::fill(m_AsciiTable, m_AsciiTable + kAsciiTableSize, -1);
}

Font::~Font()
{
    // The faces point into m_FontData: they go first.
    DestroyFontFaceCache(m_FaceCache);
}

// Setting m_ConvertCase to 0 makes the font static, so a caller that wants a dynamic one must call
// SetConvertCase afterwards.
void Font::ResetToDefaults()
{
    m_Kerning = 1.0f;
    m_LineSpacing = 0.1f;
    m_AsciiStartOffset = 0;
    m_ConvertCase = 0;
}

// Faces opened from memory read straight from this buffer, so it must not be resized or freed
// while they are open.
const unsigned char* Font::GetFontData() const
{
    return reinterpret_cast<const unsigned char*>(m_FontData.data());
}

// Gives null both for an index past the end and for a reference that does not resolve. The cache
// still belongs to the fallback font.
FontFaceCache* Font::GetLoadedFallbackFaceCache(size_t index) const
{
    if (index >= m_FallbackFonts.size())
        return nullptr;
    Font* fallback = m_FallbackFonts[index].Resolve();
    return fallback != nullptr ? &fallback->m_FaceCache : nullptr;
}

UInt32 Font::GetCharacterIndex(int code) const
{
    // Only ASCII letters change case; every other code stays whole, so that a letter beyond
    // ASCII is not folded onto the ASCII letter of its low byte.
    if (m_ConvertCase == 2 && code >= 'A' && code <= 'Z')
        code |= 0x20;
    else if (m_ConvertCase == 1 && code >= 'a' && code <= 'z')
        code &= ~0x20;
    // The subtraction is unsigned. With an offset of 32, 'A' (65) becomes 33, while code 10 wraps
    // to 4294967274, which lies outside the ASCII table and is looked up in the glyph cache.
    return (UInt32)code - (UInt32)m_AsciiStartOffset;
}

int Font::ClampRequestedFontSize(double size)
{
    // Written as a negated comparison so that NaN also gives 0, along with zero and negative
    // sizes.
    if (!(size > 0.0))
        return 0;
    const int limit = std::min(GetGraphicsCaps().maxTextureSize, kLargestFontSize);
    // Compared as a double before the cast, so huge or infinite values never reach the int
    // conversion. With a 2048 texture, 5000 gives 2048, 12.7 gives 12 and 0.5 gives 0, the font's
    // own size.
    if (size >= (double)limit)
        return limit;
    return (int)size;
}

void Font::ApplySizeAndStyleOverride(int& size, int& style) const
{
    // As the texture code stores them: no size below the font's own or above the largest glyph.
    if (size < 0 || size > kLargestFontSize)
        size = ClampRequestedFontSize((double)size);
    else if (size > GetGraphicsCaps().maxTextureSize)
        size = GetGraphicsCaps().maxTextureSize;
    // Compared after clamping. For a font of size 3000 on a 2048 texture, a request for 3000
    // becomes 2048 and is not folded to 0.
    if (size == m_FontSize)
        size = 0;
    // A static font asked for its own size in style 0 passes silently. Any other request is logged
    // and falls back to the default glyph, so the caller still gets something to draw.
    if (!IsDynamic() && (size != 0 || style != 0))
    {
        ErrorString("Font size and style overrides are only supported for dynamic fonts.");
        size = 0;
        style = 0;
    }
}

int Font::FindInGlyphCache(UInt32 index, int size, int style) const
{
    const GlyphKey key{index, size, style};
    const GlyphCacheEntry* end = m_GlyphCache.end();
    const GlyphCacheEntry* found = std::lower_bound(
        m_GlyphCache.begin(), end, key, [](const GlyphCacheEntry& a, const GlyphKey& b) { return KeyLess(a, b); });
    // lower_bound gives the first entry not less than the key, which may be a larger one. It is a
    // match only if the key is not less than it either.
    if (found == end || KeyLess(key, *found))
        return -1;
    return found->position;
}

int Font::FindCharacterRecord(UInt32 index, int size, int style) const
{
    // AddCharacterToLookups puts such keys only in the table, so a -1 here is final and the glyph
    // cache need not be searched.
    if (index < kAsciiTableSize && size == 0 && style == 0)
        return m_AsciiTable[index];
    return FindInGlyphCache(index, size, style);
}

// Takes size and style as they are, so callers must run ApplySizeAndStyleOverride first.
int Font::FindRecord(int code, int size, int style) const
{
    return FindCharacterRecord(GetCharacterIndex(code), size, style);
}

void Font::GetCharacterRenderInfo(int code, int size, int style, Rectf& vert, Rectf& uv, bool& flipped) const
{
    ApplySizeAndStyleOverride(size, style);
    const int position = FindRecord(code, size, style);
    if (position < 0)
    {
        vert = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
        uv = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
        flipped = false;
        return;
    }
    const CharacterInfo& record = m_CharacterRects[(size_t)position];
    vert = record.vert;
    uv = record.uv;
    flipped = record.flipped;
}

bool Font::IsCharacterCached(int code, int size, int style)
{
    // Text asks at the font's own size and style far more often than not, and then there is
    // nothing to override unless the font is larger than the texture can hold.
    if (style == 0 &&
        (size == 0 || (size == m_FontSize && size <= kLargestFontSize && size <= GetGraphicsCaps().maxTextureSize)))
        size = 0;
    else
        ApplySizeAndStyleOverride(size, style);
    const UInt32 index = GetCharacterIndex(code);
    int position = -1;
    if (index < kAsciiTableSize && size == 0 && style == 0)
    {
        position = m_AsciiTable[index];
        // An ASCII entry of width 0 (or the blank one) is absent; the glyph cache is asked next.
        if (position < 0 || m_CharacterRects[(size_t)position].width == 0.0f)
            position = FindInGlyphCache(index, size, style);
    }
    else
        position = FindInGlyphCache(index, size, style);
    if (position < 0)
        return false;
    // CollectCharactersInUse gathers the glyphs used in the current frame, so this stamp is what
    // marks the glyph as in use.
    m_CharacterRects[(size_t)position].lastUsedFrame = GetPlayerFrameCount();
    return true;
}

void Font::AnswerForAllFamilyNames()
{
    FT_Library library = GetFreeTypeLibrary();
    FT_Face face = nullptr;
    // Only when the embedded file opened: its family is then the first name, under the regular style.
    if (!IsDynamic() || library == nullptr || m_FontNames.empty() ||
        !m_FaceCache.Find(FontFaceKey(m_FontNames.front(), 0), face) || face == nullptr)
        return;
    for (size_t i = 1; i < m_FontNames.size(); ++i)
    {
        // Each further name gets its own face over the same m_FontData bytes, stored under style
        // 0. Names already in the cache are skipped, so calling this again opens no duplicates.
        const FontFaceKey key(m_FontNames[i], 0);
        if (m_FaceCache.Find(key, face))
            continue;
        if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(m_FontData.data()), (FT_Long)m_FontData.size(),
                               0, &face) == 0)
            m_FaceCache.Store(key, face);
    }
}

// For a static font this also stamps the record as used, through IsCharacterCached.
bool Font::HasCharacter(int code, int size, int style)
{
    if (IsDynamic())
        return IsRenderableCharacter(code);
    return IsCharacterCached(code, size, style);
}

float Font::GetCharacterWidth(int code, int size, int style) const
{
    ApplySizeAndStyleOverride(size, style);
    const int position = FindRecord(code, size, style);
    if (position < 0)
        return 0.0f;
    return m_CharacterRects[(size_t)position].width * m_Kerning;
}

float Font::GetLineSpacing(int size) const
{
    // Scales in proportion to the size: a spacing of 19 at font size 16 gives 38 at size 32. If
    // either size is 0 the stored spacing is returned unscaled.
    if (size != 0 && m_FontSize != 0)
        return m_LineSpacing * (float)size / (float)m_FontSize;
    return m_LineSpacing;
}

// The inverse of GetLineSpacing: with font size 16 and spacing 19, a line height of 38 gives size
// 32.
float Font::ScaleFromLineSpacing(float value) const
{
    return (float)m_FontSize * value / m_LineSpacing;
}

void Font::AddCharacterToLookups(size_t position)
{
    const CharacterInfo& record = m_CharacterRects[position];
    if (record.index < kAsciiTableSize && record.size == 0 && record.style == 0)
    {
        m_AsciiTable[record.index] = (int)position;
        return;
    }
    GlyphCacheEntry entry{record.index, record.size, record.style, (int)position};
    GlyphCacheEntry* found = std::lower_bound(m_GlyphCache.begin(), m_GlyphCache.end(), entry,
                                              [](const GlyphCacheEntry& a, const GlyphCacheEntry& b) {
                                                  return KeyLess(a, b);
                                              });
    // The first record with a key stays, which keeps the keys unique. Otherwise the entry goes in
    // exactly where lower_bound pointed, so the cache stays sorted without another sort.
    if (found != m_GlyphCache.end() && !KeyLess(entry, *found))
        return;
    m_GlyphCache.insert(found, entry);
}

void Font::RebuildCharacterLookup()
{
    std::fill(m_AsciiTable, m_AsciiTable + kAsciiTableSize, -1);
    m_GlyphCache.clear();
    for (size_t i = 0; i < m_CharacterRects.size(); ++i)
    {
        // 0xFFFFFFFF marks a record without an index; the third record, for example, gets index 2.
        // The value is written into the record, so later rebuilds keep it even if the record has
        // moved.
        if (m_CharacterRects[i].index == 0xFFFFFFFFu)
            m_CharacterRects[i].index = (UInt32)i;
        AddCharacterToLookups(i);
    }
    m_KerningLookup.assign(m_KerningValues.begin(), m_KerningValues.end());
    // The sort must be stable: equal pairs keep their stored order and lower_bound lands on the
    // first. If (65, 86) is stored with -1 and then with -2, the lookup gives -1.
    std::stable_sort(m_KerningLookup.begin(), m_KerningLookup.end(), PairLess);
}

// Leaves value untouched when the pair is missing.
bool Font::FindKerningPair(UInt16 first, UInt16 second, float& value) const
{
    const FontKerningPair key{first, second, 0.0f};
    const FontKerningPair* found = std::lower_bound(m_KerningLookup.begin(), m_KerningLookup.end(), key, PairLess);
    if (found == m_KerningLookup.end() || PairLess(key, *found))
        return false;
    value = found->value;
    return true;
}

void Font::SetFontNames(const std::vector<std::string>& names)
{
    if (!IsDynamic())
    {
        ErrorString("Font.names can only be set for dynamic fonts.");
        return;
    }
    // A rebuild drops every rendered glyph, so setting the same list again must not cause one.
    if (names == m_FontNames)
        return;
    m_FontNames = names;
    RebuildTextureHook();
}

void Font::OnAfterLoad(int mode)
{
    // Assets of the older cell layout store a negative pixel scale: the cell size in texels.
    if (m_PixelScale < 0.0f)
    {
        // The texture's width is needed to turn texels into a scale. If the font has no texture of
        // its own, the material's main texture is used.
        Texture* texture = m_Texture.Resolve();
        if (texture == nullptr)
        {
            if (Corva::Material* material = m_DefaultMaterial.Resolve())
            {
                ShaderPropertyName mainTexture;
                mainTexture.Init("_MainTex");
                texture = material->GetTexture(mainTexture.index);
            }
        }
        // A stored -16 on a texture 256 wide gives 16 / 256 = 0.0625. Each quad then becomes 1 /
        // 0.0625 = 16 pixels wide and -16 high, and a width of 0.5 becomes 8. Without a texture
        // the scale is 1 and the metrics keep their values.
        const float scale = texture != nullptr ? -m_PixelScale / (float)texture->GetDataWidth() : 1.0f;
        // The positive value replaces the negative marker, so the same metrics are not converted a
        // second time.
        m_PixelScale = scale;
        for (CharacterInfo& record : m_CharacterRects)
        {
            record.vert = Rectf(0.0f, 0.0f, 1.0f / scale, -1.0f / scale);
            record.width = record.width / scale;
        }
        m_LineSpacing = m_LineSpacing / scale;
    }

    RebuildCharacterLookup();

    if (IsDynamic())
    {
        if (m_FontNames.empty())
        {
            ErrorString("Font does not contain font names!");
            // Later steps look faces up by family name, so the list must not stay empty.
            m_FontNames.push_back("Arial");
        }
        LoadFontFromMemory(*this);
        // Drops the glyph records that came with the asset; a dynamic font renders its glyphs
        // again as text asks for them.
        RebuildTextureHook();
    }

    // Bit 0 of mode suppresses the refresh: modes 0 and 2 refresh the text meshes, 1 and 3 do not.
    if ((mode & 1) == 0)
        RefreshAllTextMeshesHook();
}

// The dynamic texture's code lives beside its packer and uploads (FontDynamicTexture.cpp).
bool Font::RebuildTextureHook()
{
    return RebuildTexture();
}

// Text meshes are refreshed by the dynamic texture's code, which also refreshes them after rebuilds.
void Font::RefreshAllTextMeshesHook()
{
    RefreshAllTextMeshes();
}

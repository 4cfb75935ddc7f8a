#pragma once
// The font asset: glyph metrics and the texture that text is drawn from. A static font carries a
// fixed set of glyphs baked into its texture; a dynamic one (m_ConvertCase -2) carries a font file
// and family names and renders its glyphs into its texture on demand.
//
// Every glyph record lives once, in m_CharacterRects. The two lookups hold positions into it: the
// ASCII table (indices 0-255 at the default size and style) and the glyph cache (everything else),
// sorted by (index unsigned, size, style). So a glyph's lastUsedFrame is the same whichever way it
// was reached.

#include <string>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Objects/NamedObject.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Serialize/Transfers/SerializeTraits.h"
#include "Runtime/Text/FontFaceCache.h"
#include "Runtime/Text/FontFaceOwner.h"
#include "Runtime/Text/FontTexturePacker.h"

class Texture;
struct FormatChange;
namespace Corva
{
class Material;
}

// One glyph. A blank record has index -1 and everything else 0; in the ASCII table a record of
// width 0 counts as absent. size, style and lastUsedFrame live only in memory.
struct CharacterInfo
{
    UInt32 index = 0xFFFFFFFFu;
    Rectf uv{0.0f, 0.0f, 0.0f, 0.0f};
    // The quad in pixels relative to the pen (dynamic glyphs: y from the line's top); y grows
    // upwards, so the height is negative.
    Rectf vert{0.0f, 0.0f, 0.0f, 0.0f};
    // The advance in pixels, before the font's kerning factor.
    float width = 0.0f;
    // 0 is the font's own size.
    int size = 0;
    // Bit 0 bold, bit 1 italic.
    int style = 0;
    int lastUsedFrame = 0;
    // The glyph's image lies transposed in the texture.
    bool flipped = false;

    static const char* GetTypeString() { return "CharacterInfo"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// A kerning pair as stored: two character codes and the adjustment. The font keeps and writes
// them and reads them nowhere else.
struct FontKerningPair
{
    UInt16 first = 0;
    UInt16 second = 0;
    float value = 0.0f;

    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

// Whether a character ever reaches a glyph: control codes never do.
inline bool IsRenderableCharacter(int code)
{
    return code > 31;
}

class Font : public NamedObject, public FontFaceOwner, public FallbackFontList
{
    CORVA_OBJECT_CLASS(Font, NamedObject, 128)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    // The value of m_ConvertCase that marks a dynamic font.
    static constexpr int kDynamicFont = -2;
    // Sizes asked of a font never exceed this, nor the device's largest texture.
    static constexpr int kLargestFontSize = 4096;

    Font(int memoryLabel, ObjectCreationMode mode);
    ~Font() override;

    void OnAfterLoad(int mode) override;
    void ResetToDefaults() override;

    bool IsDynamic() const { return m_ConvertCase == kDynamicFont; }

    // Character code to glyph index: case conversion of ASCII letters, then minus the start offset.
    UInt32 GetCharacterIndex(int code) const;
    // The record's quad, texture area and orientation; zero rectangles and false when missing.
    void GetCharacterRenderInfo(int code, int size, int style, Rectf& vert, Rectf& uv, bool& flipped) const;
    // Whether the glyph is there; a found record is stamped with the current frame.
    bool IsCharacterCached(int code, int size, int style);
    // Dynamic fonts can draw anything renderable (the faces are asked later); static fonts what
    // they hold.
    bool HasCharacter(int code, int size, int style);
    // The advance times m_Kerning; 0 when the glyph is missing.
    float GetCharacterWidth(int code, int size, int style) const;
    float GetLineSpacing(int size) const;
    float ScaleFromLineSpacing(float value) const;
    // Dynamic fonts only; a different list rebuilds the texture.
    void SetFontNames(const std::vector<std::string>& names);
    // Refills both lookups from m_CharacterRects (records without an index take their position)
    // and the kerning lookup from m_KerningValues.
    void RebuildCharacterLookup();
    // The kerning of the pair, matched on both full 16-bit codes, from the lookup the last
    // RebuildCharacterLookup built (the first stored pair wins).
    bool FindKerningPair(UInt16 first, UInt16 second, float& value) const;
    bool HasKerningPairs() const { return !m_KerningLookup.empty(); }

    // The dynamic glyph texture. Makes sure every renderable character of the text has a glyph
    // at the size and style it is drawn with (size 0 is the font's own; the format changes, in
    // text order, switch bold, italic and size), rebuilding and growing the texture when it is
    // full. False only when a needed rebuild fails. Static fonts answer true at once.
    bool CacheFontForText(const UInt16* characters, int count, int size, int style, const FormatChange* changes,
                          size_t changeCount);
    // Drops every glyph and clears the texture at the packer's size. False when the size passed
    // the device's limit (the texture is then held at the limit), without a glyph texture, or
    // when the texture cannot be made.
    bool RebuildTexture();
    // Renders, places, uploads and records one glyph; false when the texture is full.
    bool AddCharacterToTexture(int code, int size, int style);
    void GrowTexture(int largestSize);
    // The characters of the request (size and style -1: from the text's format) followed by
    // those of every glyph used in this frame, with their own size and style.
    void CollectCharactersInUse(const UInt16* characters, int count, std::vector<UInt16>& outCharacters,
                                std::vector<int>& outSizes, std::vector<int>& outStyles) const;
    void ResetGlyphPacker() { m_GlyphPacker.Reset(); }
    bool IsGlyphRectFree(const FontPackerRect& rect) const
    {
        return m_GlyphPacker.IsRectFree(rect.x, rect.y, rect.width, rect.height);
    }
    void AddCharacterRecord(const Rectf& uv, const Rectf& vert, float advance, int code, bool flipped, int size,
                            int style);
    const FontTexturePacker& GetGlyphPacker() const { return m_GlyphPacker; }
    // Every text mesh (class 102) regenerates its mesh from the font's new glyphs.
    static void RefreshAllTextMeshes();

    // A size handed in from scripts, styles or rich text as a font size: saturated into int, a
    // negative one is 0 (the font's own), one above min(the device's largest texture, 4096) is
    // clamped to that, since no glyph larger than the texture can be stored.
    static int ClampRequestedFontSize(double size);

    // Fields.
    dynamic_array<FontKerningPair>& GetKerningValues() { return m_KerningValues; }
    float GetKerning() const { return m_Kerning; }
    void SetKerning(float kerning) { m_Kerning = kerning; }
    float GetLineSpacingField() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }
    int GetCharacterSpacing() const { return m_CharacterSpacing; }
    void SetCharacterSpacing(int spacing) { m_CharacterSpacing = spacing; }
    int GetCharacterPadding() const { return m_CharacterPadding; }
    void SetCharacterPadding(int padding) { m_CharacterPadding = padding; }
    int GetAsciiStartOffset() const { return m_AsciiStartOffset; }
    void SetAsciiStartOffset(int offset) { m_AsciiStartOffset = offset; }
    void SetFontSize(int size) { m_FontSize = size; }
    int GetConvertCase() const { return m_ConvertCase; }
    void SetConvertCase(int convertCase) { m_ConvertCase = convertCase; }
    PPtr<Corva::Material> GetMaterial() const { return m_DefaultMaterial; }
    void SetMaterial(PPtr<Corva::Material> material) { m_DefaultMaterial = material; }
    PPtr<Texture> GetTexture() const { return m_Texture; }
    void SetTexture(PPtr<Texture> texture) { m_Texture = texture; }
    float GetPixelScale() const { return m_PixelScale; }
    void SetPixelScale(float scale) { m_PixelScale = scale; }
    dynamic_array<CharacterInfo>& GetCharacterRects() { return m_CharacterRects; }
    const dynamic_array<CharacterInfo>& GetCharacterRects() const { return m_CharacterRects; }
    dynamic_array<char>& GetFontDataArray() { return m_FontData; }
    const std::vector<std::string>& GetFontNamesList() const { return m_FontNames; }
    std::vector<PPtr<Font>>& GetFallbackFontReferences() { return m_FallbackFonts; }
    UInt32 GetDefaultStyle() const { return m_DefaultStyle; }
    void SetDefaultStyle(UInt32 style) { m_DefaultStyle = style; }
    void SetAscent(float ascent) { m_Ascent = ascent; }
    void SetFontRenderingMode(int mode) { m_FontRenderingMode = mode; }

    // What the FreeType glue reads.
    const unsigned char* GetFontData() const override;
    size_t GetFontDataSize() const override { return m_FontData.size(); }
    std::vector<std::string>& GetFontNames() override { return m_FontNames; }
    const FallbackFontList& GetFallbackFonts() const override { return *this; }
    int GetFontSize() const override { return m_FontSize; }
    float GetAscent() const override { return m_Ascent; }
    int GetFontRenderingMode() const override { return m_FontRenderingMode; }
    FontFaceCache& GetFontFaceCache() override { return m_FaceCache; }
    size_t GetFallbackFontCount() const override { return m_FallbackFonts.size(); }
    FontFaceCache* GetLoadedFallbackFaceCache(size_t index) const override;

    // The embedded file's regular face also answers for the other family names the font was
    // given, so that the built-in font draws for whoever asks for the family it stands in for.
    void AnswerForAllFamilyNames();

    // Position in m_CharacterRects of the record for the key, or -1. Index above 255, or a size
    // or style other than 0, goes to the glyph cache.
    int FindCharacterRecord(UInt32 index, int size, int style) const;
    // Puts the record at the position into the lookups: the ASCII table at its index (replacing),
    // or the glyph cache when no record has its key yet.
    void AddCharacterToLookups(size_t position);

private:
    struct GlyphCacheEntry
    {
        UInt32 index;
        int size;
        int style;
        int position;
    };

    // The first step of the queries: the font's own size is 0, and a static font has only its
    // default glyphs (asking for others logs an error).
    void ApplySizeAndStyleOverride(int& size, int& style) const;
    // The lookups for a request whose size and style are already overridden.
    int FindRecord(int code, int size, int style) const;
    int FindInGlyphCache(UInt32 index, int size, int style) const;

    // The dynamic texture's work, filled in where the texture is built.
    bool RebuildTextureHook();
    void RefreshAllTextMeshesHook();
    // A glyph already recorded for the request, found even when it is the empty record of a
    // character no face draws (which counts as absent for drawing); stamps it as used.
    bool IsCharacterRecorded(int code, int size, int style);

    template <class TransferFunction>
    void TransferRead(TransferFunction& transfer);

    dynamic_array<FontKerningPair> m_KerningValues;
    // m_KerningValues sorted by (first, second); m_KerningValues itself stays in stored order.
    dynamic_array<FontKerningPair> m_KerningLookup;
    float m_Kerning = 0.0f;
    float m_LineSpacing = 0.0f;
    int m_CharacterSpacing = 1;
    int m_CharacterPadding = 0;
    int m_AsciiStartOffset = 0;
    int m_FontSize = 0;
    int m_ConvertCase = 0;
    PPtr<Corva::Material> m_DefaultMaterial;
    PPtr<Texture> m_Texture;
    float m_PixelScale = 0.1f;
    dynamic_array<CharacterInfo> m_CharacterRects;
    dynamic_array<GlyphCacheEntry> m_GlyphCache;
    // Positions into m_CharacterRects, -1 for the blank record.
    int m_AsciiTable[256];
    dynamic_array<char> m_FontData;
    std::vector<std::string> m_FontNames;
    std::vector<PPtr<Font>> m_FallbackFonts;
    UInt32 m_DefaultStyle = 0;
    float m_Ascent = 0.0f;
    int m_FontRenderingMode = 0;
    FontFaceCache m_FaceCache;
    FontTexturePacker m_GlyphPacker;
};

// The registration the engine's module list calls: class 128 with FreeType's start and stop as
// the class's initialisation and cleanup.
void RegisterFontClass();

// Records and references read from files: the fewest bytes each takes, so that a stored count is
// checked against what is left before anything is allocated.
template <>
struct SerializeTraits<CharacterInfo>
{
    static const char* GetTypeString() { return "CharacterInfo"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSerializedSize = 44;
    template <class TransferFunction>
    static void Transfer(CharacterInfo& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};

template <>
struct SerializeTraits<FontKerningPair>
{
    static const char* GetTypeString() { return "pair"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = false;
    static constexpr size_t kMinimumSerializedSize = 8;
    template <class TransferFunction>
    static void Transfer(FontKerningPair& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};

template <>
struct SerializeTraits<PPtr<Font>>
{
    static const char* GetTypeString() { return PPtr<Font>::GetTypeString(); }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr size_t kMinimumSerializedSize = 8;
    template <class TransferFunction>
    static void Transfer(PPtr<Font>& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};

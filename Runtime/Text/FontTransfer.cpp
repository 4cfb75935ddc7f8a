// The font's serialized fields, in file order, for the four transfers.
//
// Reading goes into a separate set of values that replaces the font's only when the whole object
// was read: a refused or cut file leaves a loaded font as it was, and its faces, which point into
// its font file, are closed only when that file is really replaced.

#include <utility>

#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Text/Font.h"

namespace
{
// Gives a rectangle its serialized form. It holds a reference, so reading fills the wrapped
// rectangle in place.
struct RectfField
{
    Rectf& value;

    static const char* GetTypeString() { return "Rectf"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if constexpr (TransferFunction::IsBuildingTypeTree())
            transfer.SetVersion(2);
        transfer.Transfer(value.x, "x");
        transfer.Transfer(value.y, "y");
        transfer.Transfer(value.width, "width");
        transfer.Transfer(value.height, "height");
    }
};

// Groups the two character codes of a kerning pair into one nested value, which serves as the key
// of a map entry.
struct KerningCodes
{
    UInt16& first;
    UInt16& second;

    static const char* GetTypeString() { return "pair"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        transfer.Transfer(second, "second");
    }
};

// The kerning pairs are kept in stored order; in files they are a map.
struct KerningMap
{
    dynamic_array<FontKerningPair>& pairs;

    static const char* GetTypeString() { return "map"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The elements go through FontKerningPair::Transfer, which lays each one out as a map
        // entry with a key and a value.
        transfer.TransferSTLStyleArray(pairs);
    }
};

// Every serialized field of a font, wherever it is held.
struct FontFields
{
    // These are references, so the same field list serves the font's own members and the
    // temporaries of TransferRead. Both places fill the struct by position: a field added or moved
    // here must be added or moved in both lists, and neighbouring fields of the same type, such as
    // characterSpacing and characterPadding, would swap without a compile error.
    int& asciiStartOffset;
    float& kerning;
    float& lineSpacing;
    int& characterSpacing;
    int& characterPadding;
    int& convertCase;
    PPtr<Corva::Material>& defaultMaterial;
    dynamic_array<CharacterInfo>& characterRects;
    PPtr<Texture>& texture;
    dynamic_array<FontKerningPair>& kerningValues;
    float& pixelScale;
    dynamic_array<char>& fontData;
    int& fontSize;
    float& ascent;
    UInt32& defaultStyle;
    std::vector<std::string>& fontNames;
    std::vector<PPtr<Font>>& fallbackFonts;
    int& fontRenderingMode;
};

// The order of the calls is the order of the data, shared by reading and writing. Moving, adding
// or dropping a call changes the layout for both.
template <class TransferFunction>
void TransferFontFields(TransferFunction& transfer, FontFields& fields)
{
    transfer.Transfer(fields.asciiStartOffset, "m_AsciiStartOffset");
    transfer.Transfer(fields.kerning, "m_Kerning");
    transfer.Transfer(fields.lineSpacing, "m_LineSpacing");
    transfer.Transfer(fields.characterSpacing, "m_CharacterSpacing");
    transfer.Transfer(fields.characterPadding, "m_CharacterPadding");
    // Must come before m_CharacterRects: when reading, the choice made there depends on the value
    // that has just arrived here.
    transfer.Transfer(fields.convertCase, "m_ConvertCase");
    transfer.Transfer(fields.defaultMaterial, "m_DefaultMaterial");
    // A dynamic font's records are made at run time: none are written, stored ones are skipped.
    if constexpr (TransferFunction::IsReading() || TransferFunction::IsWriting())
    {
        // The transfers that neither read nor write take the plain branch below, whatever the
        // value of convertCase.
        if (fields.convertCase == Font::kDynamicFont)
        {
            dynamic_array<CharacterInfo> none(kMemTempAlloc);
            // The field is transferred even though its content is dropped, so that the fields
            // behind it are still found at their place in the data.
            transfer.Transfer(none, "m_CharacterRects");
        }
        else
            transfer.Transfer(fields.characterRects, "m_CharacterRects");
    }
    else
        transfer.Transfer(fields.characterRects, "m_CharacterRects");
    transfer.Transfer(fields.texture, "m_Texture", kMetaFileReferenceMember);
    // Wraps the array by reference, so pairs that are read end up directly in
    // fields.kerningValues.
    KerningMap kerning{fields.kerningValues};
    transfer.Transfer(kerning, "m_KerningValues", kMetaFileReferenceMember);
    transfer.Transfer(fields.pixelScale, "m_PixelScale", kMetaFileReferenceMember);
    // The alignment is part of the layout as well, so it has to stay between the same two fields.
    transfer.Align();
    transfer.Transfer(fields.fontData, "m_FontData", kMetaFileReferenceMember);
    // Held as an int, stored as a float; a stored fraction or out-of-range value saturates.
    float fontSize = (float)fields.fontSize;
    transfer.Transfer(fontSize, "m_FontSize", kMetaFileReferenceMember);
    // The transfer worked on a local float, so a value it may have changed has to be copied back.
    // When writing, the int is left untouched.
    if constexpr (TransferFunction::IsReading() || TransferFunction::IsRemapPPtrTransfer())
        fields.fontSize = FloatToIntSaturated(fontSize);
    transfer.Transfer(fields.ascent, "m_Ascent", kMetaFileReferenceMember);
    transfer.Transfer(fields.defaultStyle, "m_DefaultStyle", kMetaFileReferenceMember);
    transfer.Transfer(fields.fontNames, "m_FontNames", kMetaFileReferenceMember);
    transfer.Transfer(fields.fallbackFonts, "m_FallbackFonts", kMetaFileReferenceMember);
    transfer.Align();
    transfer.Transfer(fields.fontRenderingMode, "m_FontRenderingMode");
}
} // namespace

// Lays out one character record. Both rectangles go through RectfField, so they carry its type
// name and version.
template <class TransferFunction>
void CharacterInfo::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(2);
    transfer.Transfer(index, "index");
    RectfField uvField{uv};
    transfer.Transfer(uvField, "uv");
    RectfField vertField{vert};
    transfer.Transfer(vertField, "vert");
    transfer.Transfer(width, "width");
    transfer.Transfer(flipped, "flipped");
    // Pads behind flipped, so that whatever follows the record starts aligned.
    transfer.Align();
}

template <class TransferFunction>
void FontKerningPair::Transfer(TransferFunction& transfer)
{
    // The codes form the key and the kerning amount the value: codes 65 and 86 with amount 2
    // become first = (65, 86), second = 2. The name "first" therefore occurs at two levels.
    KerningCodes codes{first, second};
    transfer.Transfer(codes, "first");
    transfer.Transfer(value, "second");
}

// Reading takes its own path because it must be able to fail without damage. The other transfers
// work directly on the members.
template <class TransferFunction>
void Font::Transfer(TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsReading())
        TransferRead(transfer);
    else
    {
        // The base class's data comes ahead of the font's fields; TransferRead keeps the same
        // order.
        Super::Transfer(transfer);
        if constexpr (TransferFunction::IsBuildingTypeTree())
            transfer.SetVersion(4);
        FontFields fields{m_AsciiStartOffset, m_Kerning,        m_LineSpacing,   m_CharacterSpacing, m_CharacterPadding,
                          m_ConvertCase,      m_DefaultMaterial, m_CharacterRects, m_Texture,          m_KerningValues,
                          m_PixelScale,       m_FontData,       m_FontSize,      m_Ascent,           m_DefaultStyle,
                          m_FontNames,        m_FallbackFonts,  m_FontRenderingMode};
        TransferFontFields(transfer, fields);
    }
}

// Works in three steps: read everything into locals, stop if the transfer failed, then move the
// locals into the members. No font field may be assigned above the failure check.
template <class TransferFunction>
void Font::TransferRead(TransferFunction& transfer)
{
    // The base transfer works on this object itself and not on a temporary, so the name is saved
    // first for the failure path to put back.
    const std::string previousName = GetName();
    Super::Transfer(transfer);

    // A field that the transfer leaves unfilled ends up as zero or empty, not as the font's
    // earlier value.
    int asciiStartOffset = 0, characterSpacing = 0, characterPadding = 0, convertCase = 0, fontSize = 0;
    int fontRenderingMode = 0;
    float kerning = 0.0f, lineSpacing = 0.0f, pixelScale = 0.0f, ascent = 0.0f;
    UInt32 defaultStyle = 0;
    PPtr<Corva::Material> defaultMaterial;
    PPtr<Texture> texture;
    // Labelled kMemFont, unlike the short-lived array in TransferFontFields, because these arrays
    // are moved into the font and live on there.
    dynamic_array<CharacterInfo> characterRects(kMemFont);
    dynamic_array<FontKerningPair> kerningValues(kMemFont);
    dynamic_array<char> fontData(kMemFont);
    std::vector<std::string> fontNames;
    std::vector<PPtr<Font>> fallbackFonts;
    FontFields fields{asciiStartOffset, kerning,       lineSpacing,    characterSpacing, characterPadding,
                      convertCase,      defaultMaterial, characterRects, texture,          kerningValues,
                      pixelScale,       fontData,      fontSize,       ascent,           defaultStyle,
                      fontNames,        fallbackFonts, fontRenderingMode};
    TransferFontFields(transfer, fields);

    // Up to here the font's own fields, its face cache and its font file are untouched, so
    // returning keeps a loaded font usable.
    if (transfer.HasFailed())
    {
        SetName(previousName.c_str());
        return;
    }
    m_AsciiStartOffset = asciiStartOffset;
    m_Kerning = kerning;
    m_LineSpacing = lineSpacing;
    m_CharacterSpacing = characterSpacing;
    m_CharacterPadding = characterPadding;
    m_ConvertCase = convertCase;
    m_DefaultMaterial = defaultMaterial;
    // A dynamic font keeps the records it has made at run time. Its local array is empty, since
    // the stored records were dropped while reading.
    if (convertCase != kDynamicFont)
        m_CharacterRects = std::move(characterRects);
    m_Texture = texture;
    m_KerningValues = std::move(kerningValues);
    m_PixelScale = pixelScale;
    // The open faces read the old font file in place.
    DestroyFontFaceCache(m_FaceCache);
    // Has to stay below the closing of the faces: replacing the bytes first would leave open faces
    // pointing into memory that is gone. No new face is opened here.
    m_FontData = std::move(fontData);
    m_FontSize = fontSize;
    m_Ascent = ascent;
    m_DefaultStyle = defaultStyle;
    m_FontNames = std::move(fontNames);
    m_FallbackFonts = std::move(fallbackFonts);
    m_FontRenderingMode = fontRenderingMode;
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(Font)

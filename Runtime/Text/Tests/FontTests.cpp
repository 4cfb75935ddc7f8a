// The font asset: its class and defaults, glyph indices, the two lookups, the queries text
// layout asks for every character, after-load and the size clamp.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Player/Loop/PlayerLoop.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/FreeTypeLibrary.h"
#include "Runtime/Text/Tests/FontTestSupport.h"
#include "Runtime/Text/Tests/FontTestWorld.h"

using FontTesting::Record;

namespace
{
// The whole text of the error, so the counts taken from the captured log go up only for this exact
// wording. Rewording the message in the font means changing it here too.
const char* kOverrideError = "Font size and style overrides are only supported for dynamic fonts.";

// GoogleTest builds a new fixture for each test, so fonts, records and FreeType start over every
// time and no test depends on what another one cached.
class FontAsset : public ::testing::Test
{
protected:
    // FreeType stops only after the fonts, whose faces it would otherwise free under them.
    FreeTypeModuleFixture module;
    // Declared after module on purpose: C++ destroys members in reverse order of declaration,
    // which is what makes the fonts go first. Swapping the two lines would turn that around.
    FontTesting::FontObjects objects;
};
} // namespace

TEST_F(FontAsset, IsClass128OnNamedObjectWithItsDefaults)
{
    const ClassRecord* record = Object::FindClassRecord(128);
    // ASSERT instead of EXPECT, because the next line dereferences the record.
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->name, "Font");
    EXPECT_EQ(Object::GetSuperClassID(128), 130);
    EXPECT_TRUE(Object::HasClassCallbacks(128));

    Font& font = objects.MakeFont();
    EXPECT_EQ(font.GetClassID(), 128);
    EXPECT_EQ(font.GetDynamicClassID(), 128);
    EXPECT_FLOAT_EQ(font.GetKerning(), 1.0f);
    EXPECT_FLOAT_EQ(font.GetLineSpacingField(), 0.1f);
    EXPECT_EQ(font.GetAsciiStartOffset(), 0);
    EXPECT_EQ(font.GetConvertCase(), 0);
    EXPECT_EQ(font.GetCharacterSpacing(), 1);
    EXPECT_EQ(font.GetCharacterPadding(), 0);
    EXPECT_EQ(font.GetFontSize(), 0);
    EXPECT_FLOAT_EQ(font.GetPixelScale(), 0.1f);
    EXPECT_EQ(font.GetDefaultStyle(), 0u);
    EXPECT_EQ(font.GetAscent(), 0.0f);
    EXPECT_EQ(font.GetFontRenderingMode(), 0);
    EXPECT_TRUE(font.GetMaterial().IsNull());
    EXPECT_TRUE(font.GetTexture().IsNull());
    EXPECT_TRUE(font.GetCharacterRects().empty());
    EXPECT_TRUE(font.GetKerningValues().empty());
    EXPECT_EQ(font.GetFontDataSize(), 0u);
    EXPECT_TRUE(font.GetFontNamesList().empty());
    EXPECT_EQ(font.GetFallbackFontCount(), 0u);
    EXPECT_FALSE(font.IsDynamic());
    // Every ASCII entry starts blank: nothing is cached.
    for (int code = 0; code < 256; ++code)
        EXPECT_FALSE(font.IsCharacterCached(code, 0, 0)) << code;
}

// All seven fields are moved off their defaults, then reset. Kerning, line spacing, the ASCII
// offset and the case conversion come back, while spacing 5, pixel scale 2 and size 16 stay. A
// reset font is therefore not a blank one: code that reuses it must still set those three itself.
// Because the case conversion returns to 0, a dynamic font also stops being dynamic.
TEST_F(FontAsset, ResetTouchesOnlyItsFourFields)
{
    Font& font = objects.MakeFont();
    font.SetKerning(3.0f);
    font.SetLineSpacing(7.0f);
    font.SetAsciiStartOffset(32);
    font.SetConvertCase(Font::kDynamicFont);
    font.SetCharacterSpacing(5);
    font.SetPixelScale(2.0f);
    font.SetFontSize(16);
    font.ResetToDefaults();
    EXPECT_FLOAT_EQ(font.GetKerning(), 1.0f);
    EXPECT_FLOAT_EQ(font.GetLineSpacingField(), 0.1f);
    EXPECT_EQ(font.GetAsciiStartOffset(), 0);
    EXPECT_EQ(font.GetConvertCase(), 0);
    EXPECT_EQ(font.GetCharacterSpacing(), 5);
    EXPECT_FLOAT_EQ(font.GetPixelScale(), 2.0f);
    EXPECT_EQ(font.GetFontSize(), 16);
}

// The case conversion comes first and the offset is subtracted from its result. Mode 1 turns 'a'
// to 'z' into capitals and mode 2 does the reverse; with 0 or kDynamicFont the code passes
// through. With mode 1 and offset 32, 'A' stays 65 and becomes 65 - 32 = 33.
TEST_F(FontAsset, GlyphIndicesConvertOnlyAsciiLetters)
{
    struct Case
    {
        int convertCase;
        int offset;
        int code;
        // Unsigned, as in the records: code 31 with offset 32 gives -1, which is 0xFFFFFFFF here.
        UInt32 index;
    };
    // '{' (123) follows 'z' and '@' (64) precedes 'A', so these two catch a letter range that is
    // one too wide. The codes beyond ASCII are picked for their low bytes: 0x141 and 0x441 end in
    // 0x41, which is 'A', and 0x161 ends in 0x61, which is 'a'.
    const Case cases[] = {
        {1, 0, 'a', 'A'},
        {1, 32, 'A', 33},
        {1, 0, 'z', 'Z'},
        {1, 0, 'Z', 'Z'},
        {1, 0, '{', '{'},
        {2, 0, 'A', 'a'},
        {2, 0, 'Z', 'z'},
        {2, 0, '@', '@'},
        {2, 0, 'a', 'a'},
        {0, 0, 'a', 'a'},
        {Font::kDynamicFont, 0, 'A', 'A'},
        // Beyond ASCII a code stays whole: U+0141 is not 'A' or 'a', U+00E9 is not -23, U+0161
        // is not 'a', U+0441 is not 'A'.
        {1, 0, 0x141, 0x141},
        {2, 0, 0x141, 0x141},
        {1, 0, 0xE9, 0xE9},
        {1, 0, 0x161, 0x161},
        {2, 0, 0x441, 0x441},
        // The offset applies to every code; below it the index wraps as unsigned.
        {0, 32, 0xE9, 0xE9 - 32},
        {0, 32, 31, 0xFFFFFFFFu},
    };
    Font& font = objects.MakeFont();
    for (const Case& c : cases)
    {
        // One font serves all the cases, so both settings are written again for each. No lookup is
        // rebuilt, since the index is worked out from the settings and not from the records.
        font.SetConvertCase(c.convertCase);
        font.SetAsciiStartOffset(c.offset);
        EXPECT_EQ(font.GetCharacterIndex(c.code), c.index)
            << "case " << c.convertCase << ", offset " << c.offset << ", code " << c.code;
    }
}

// Only 'A' has a record. 'a' is converted from 97 to 65 and finds it, while 0x141 keeps its value
// 321 and finds nothing. A glyph that is not found has width 0, an empty quad and no flip.
TEST_F(FontAsset, AnUpperCaseFontDoesNotDrawLettersBeyondAsciiAsTheirLowByte)
{
    Font& font = objects.MakeFont();
    font.SetConvertCase(1);
    font.GetCharacterRects().push_back(Record('A', 9.0f));
    // The record was pushed straight into the list, so the lookups have to be rebuilt before the
    // queries can find it.
    font.RebuildCharacterLookup();
    EXPECT_TRUE(font.IsCharacterCached('a', 0, 0));
    EXPECT_TRUE(font.IsCharacterCached('A', 0, 0));
    EXPECT_FALSE(font.IsCharacterCached(0x141, 0, 0));
    EXPECT_EQ(font.GetCharacterWidth(0x141, 0, 0), 0.0f);
    Rectf vert, uv;
    // Starts as true, so the false expected below must have been written by the call.
    bool flipped = true;
    font.GetCharacterRenderInfo(0x141, 0, 0, vert, uv, flipped);
    EXPECT_EQ(vert, Rectf(0, 0, 0, 0));
    EXPECT_FALSE(flipped);
}

// Records of default size and style with a small index go into a table where a later one replaces
// an earlier one, so 'A' has width 6 and not 5. The others are found by index, size and style
// together, and there the first one stays, so 300 has width 7 and not 8.
TEST_F(FontAsset, LookupsTakeTheLastAsciiRecordAndTheFirstCachedOne)
{
    Font& font = objects.MakeFont();
    // Only a dynamic font looks up a size or style override as asked; a static one would answer
    // with its default glyph and the cases below would not tell the records apart.
    font.SetConvertCase(Font::kDynamicFont);
    // Gives the font a size of its own, so that a request for 16 means the same as a request for
    // 0.
    font.SetFontSize(16);
    auto& records = font.GetCharacterRects();
    records.push_back(Record('A', 5.0f));
    records.push_back(Record('A', 6.0f));            // the ASCII table keeps this one
    records.push_back(Record(300, 7.0f));            // beyond the ASCII table
    records.push_back(Record(300, 8.0f));            // same key: the first stays
    records.push_back(Record('A', 9.0f, 20, 1));     // a size and style override
    records.push_back(Record('A', 10.0f, 20, 2));
    records.push_back(Record(0xFFFFFFFFu, 11.0f));   // takes its position, 6, as index
    records.push_back(Record(0xFFFFFFFFu, 12.0f, 0, 1));
    font.RebuildCharacterLookup();

    // 0xFFFFFFFF marks a record without an index, and the rebuild writes the position into the
    // record itself. Record 6 is then a plain default glyph, but record 7 has style 1, so code 7
    // is found with style 1 and not with style 0.
    EXPECT_EQ(records[6].index, 6u);
    EXPECT_EQ(records[7].index, 7u);
    struct Case
    {
        int code, size, style;
        float width;
    };
    // A missing override does not fall back to the default glyph in a dynamic font: 'A' at size 20
    // and style 0 has width 0, although 'A' has a default record and two others at size 20.
    const Case cases[] = {
        {'A', 0, 0, 6.0f}, {'A', 16, 0, 6.0f}, {300, 0, 0, 7.0f}, {300, 16, 0, 7.0f}, {'A', 20, 1, 9.0f},
        {'A', 20, 2, 10.0f}, {'A', 20, 0, 0.0f}, {'A', 21, 1, 0.0f}, {6, 0, 0, 11.0f}, {7, 0, 1, 12.0f},
        {7, 0, 0, 0.0f}, {301, 0, 0, 0.0f}, {'B', 0, 0, 0.0f},
    };
    // Kerning multiplies each width that is returned: 6 * 0.5 = 3. The records keep their own
    // widths.
    font.SetKerning(0.5f);
    for (const Case& c : cases)
    {
        EXPECT_EQ(font.GetCharacterWidth(c.code, c.size, c.style), c.width * 0.5f)
            << c.code << " " << c.size << " " << c.style;
        // The expected width doubles as the expected answer, because each record that can be found
        // here has a width above 0 and 0 stands for absent.
        EXPECT_EQ(font.IsCharacterCached(c.code, c.size, c.style), c.width != 0.0f)
            << c.code << " " << c.size << " " << c.style;
    }

    Rectf vert, uv;
    bool flipped = false;
    // Record 4 is 'A' at size 20 and style 1. It is changed after the rebuild, and no second one
    // follows, so the lookup has to lead to the record in the list.
    records[4].flipped = true;
    font.GetCharacterRenderInfo('A', 20, 1, vert, uv, flipped);
    EXPECT_EQ(vert, Rectf(1.0f, -2.0f, 8.0f, -10.0f));
    EXPECT_EQ(uv, Rectf(0.25f, 0.5f, 0.125f, -0.0625f));
    EXPECT_TRUE(flipped);
    // The same variables still hold the previous glyph, so the zeros below show that a miss
    // overwrites all three outputs and leaves nothing stale.
    font.GetCharacterRenderInfo('A', 20, 0, vert, uv, flipped);
    EXPECT_EQ(vert, Rectf(0, 0, 0, 0));
    EXPECT_EQ(uv, Rectf(0, 0, 0, 0));
    EXPECT_FALSE(flipped);
}

// IsCharacterCached is more than a question: when it finds a glyph it writes the current player
// frame into that record. Only the record that answered is stamped, so asking for the default 'A'
// leaves the 'A' of size 30 and style 3 untouched until it is asked for itself.
TEST_F(FontAsset, AFoundGlyphCarriesTheFrameInItsOneRecord)
{
    Font& font = objects.MakeFont();
    font.SetConvertCase(Font::kDynamicFont);
    auto& records = font.GetCharacterRects();
    records.push_back(Record('A', 5.0f));
    records.push_back(Record(0x4E00, 16.0f));
    records.push_back(Record('A', 6.0f, 30, 3));
    records.push_back(Record('B', 0.0f));  // width 0 in the ASCII table counts as absent
    for (CharacterInfo& record : records)
        record.lastUsedFrame = -7;
    font.RebuildCharacterLookup();

    const int frame = GetPlayerFrameCount();
    // The checks below tell a stamped record from an untouched one by this difference, so they
    // would mean nothing if the frame count happened to be -7.
    ASSERT_NE(frame, -7);
    EXPECT_TRUE(font.IsCharacterCached('A', 0, 0));
    EXPECT_TRUE(font.IsCharacterCached(0x4E00, 0, 0));
    // A record of width 0 is neither reported as cached nor stamped, which is why record 3 still
    // holds -7 below.
    EXPECT_FALSE(font.IsCharacterCached('B', 0, 0));
    EXPECT_EQ(records[0].lastUsedFrame, frame);
    EXPECT_EQ(records[1].lastUsedFrame, frame);
    EXPECT_EQ(records[2].lastUsedFrame, -7);
    EXPECT_EQ(records[3].lastUsedFrame, -7);
    EXPECT_TRUE(font.IsCharacterCached('A', 30, 3));
    EXPECT_EQ(records[2].lastUsedFrame, frame);
    // Reading a glyph's quad or width does not count as use.
    records[0].lastUsedFrame = -7;
    Rectf vert, uv;
    bool flipped;
    font.GetCharacterRenderInfo('A', 0, 0, vert, uv, flipped);
    font.GetCharacterWidth('A', 0, 0);
    EXPECT_EQ(records[0].lastUsedFrame, -7);
}

// A static font has one set of glyphs, so a query with another size or style gets the default
// glyph and one error in the log. The three queries below give three lines; the message is not
// held back after the first.
TEST_F(FontAsset, AStaticFontAnswersOverridesWithItsDefaultGlyphsAndLogsEachTime)
{
    Font& font = objects.MakeFont();
    font.SetFontSize(16);
    font.GetCharacterRects().push_back(Record('A', 5.0f));
    font.RebuildCharacterLookup();

    CoreTesting::LogCapture log;
    EXPECT_EQ(font.GetCharacterWidth('A', 20, 1), 5.0f);
    EXPECT_TRUE(font.IsCharacterCached('A', 20, 1));
    Rectf vert, uv;
    bool flipped;
    // Size 0 is the font's own, so here the style alone makes the request an override.
    font.GetCharacterRenderInfo('A', 0, 2, vert, uv, flipped);
    EXPECT_EQ(vert, Rectf(1.0f, -2.0f, 8.0f, -10.0f));
    EXPECT_EQ(log.Count(kOverrideError), 3);
    // The font's own size is no override.
    EXPECT_EQ(font.GetCharacterWidth('A', 16, 0), 5.0f);
    EXPECT_EQ(font.GetCharacterWidth('A', 0, 0), 5.0f);
    // Still 3: neither 16, the font's own size, nor 0 added a line.
    EXPECT_EQ(log.Count(kOverrideError), 3);
}

// A dynamic font answers from the code alone: this one has no records and no font file, yet
// everything tried from 32 up is reported as present. A true answer therefore does not mean that
// the glyph is cached. A static font answers from its records.
TEST_F(FontAsset, ADynamicFontHasEveryRenderableCharacter)
{
    Font& font = objects.MakeFont();
    font.SetConvertCase(Font::kDynamicFont);
    for (int code = 0; code < 32; ++code)
        EXPECT_FALSE(font.HasCharacter(code, 0, 0)) << code;
    for (int code : {32, (int)'A', 0x85, 0x141, 0xFFFF})
        EXPECT_TRUE(font.HasCharacter(code, 0, 0)) << code;

    Font& fixed = objects.MakeFont();
    fixed.GetCharacterRects().push_back(Record('A', 5.0f));
    fixed.GetCharacterRects().push_back(Record(10, 5.0f));
    fixed.RebuildCharacterLookup();
    EXPECT_TRUE(fixed.HasCharacter('A', 0, 0));
    // Code 10 lies below 32 but has a record, and for a static font that is what counts.
    EXPECT_TRUE(fixed.HasCharacter(10, 0, 0));
    EXPECT_FALSE(fixed.HasCharacter('B', 0, 0));
}

// The stored spacing belongs to the font's own size and is scaled by requested / own: 18 * 32 / 16
// = 36 and 18 * 8 / 16 = 9. With an own size of 0 there is nothing to divide by, so the stored
// value comes back unscaled.
TEST_F(FontAsset, LineSpacingScalesWithTheRequestedSize)
{
    Font& font = objects.MakeFont();
    font.SetLineSpacing(18.0f);
    EXPECT_EQ(font.GetLineSpacing(0), 18.0f);
    EXPECT_EQ(font.GetLineSpacing(32), 18.0f);  // no size of its own
    font.SetFontSize(16);
    EXPECT_EQ(font.GetLineSpacing(0), 18.0f);
    EXPECT_EQ(font.GetLineSpacing(32), 36.0f);
    EXPECT_EQ(font.GetLineSpacing(8), 9.0f);
    // The inverse: a line spacing goes in and the size that gives it comes out, 36 * 16 / 18 = 32.
    EXPECT_EQ(font.ScaleFromLineSpacing(36.0f), 32.0f);
    EXPECT_EQ(font.ScaleFromLineSpacing(9.0f), 8.0f);
}

TEST_F(FontAsset, FamilyNamesAreSetOnDynamicFontsOnly)
{
    Font& fixed = objects.MakeFont();
    CoreTesting::LogCapture log;
    fixed.SetFontNames({"Arial"});
    EXPECT_TRUE(log.Contains("Font.names can only be set for dynamic fonts."));
    EXPECT_TRUE(fixed.GetFontNamesList().empty());

    Font& font = objects.MakeFont();
    font.SetConvertCase(Font::kDynamicFont);
    font.SetFontNames({"Arial", "Helvetica"});
    EXPECT_EQ(font.GetFontNamesList(), (std::vector<std::string>{"Arial", "Helvetica"}));
    // The new list replaces the old one whole; Helvetica is gone and nothing is appended.
    font.SetFontNames({"Arial"});
    EXPECT_EQ(font.GetFontNamesList(), (std::vector<std::string>{"Arial"}));
    // The capture spans both fonts, so a count of 1 shows that the calls on the dynamic font
    // logged nothing.
    EXPECT_EQ(log.Count("Font.names can only be set for dynamic fonts."), 1);
}

// A negative pixel scale marks the older layout, where widths and line spacing are counted in
// cells. OnAfterLoad turns it into 16 / 256 = 0.0625, which makes a cell 1 / 0.0625 = 16 units:
// widths 1 and 0.5 become 16 and 8, and spacing 2 becomes 32. With no texture on the font or its
// material the scale becomes 1 and the numbers keep their size.
TEST_F(FontAsset, TheOlderCellLayoutBecomesSquareQuadsOfTheCellSize)
{
    struct Case
    {
        bool textureOnFont;
        bool textureOnMaterial;
        float scale;
    };
    // -16 over a 256-texel texture: 16 texels per cell, 1/16 world units per pixel.
    const Case cases[] = {{true, false, 0.0625f}, {false, true, 0.0625f}, {false, false, 1.0f}};
    for (const Case& c : cases)
    {
        // Each case needs a new font, because the conversion leaves a positive scale behind and a
        // second OnAfterLoad would then change nothing.
        Font& font = objects.MakeFont();
        font.SetPixelScale(-16.0f);
        font.SetLineSpacing(2.0f);
        auto& records = font.GetCharacterRects();
        records.push_back(Record(0xFFFFFFFFu, 1.0f));
        records.push_back(Record(0xFFFFFFFFu, 0.5f));
        if (c.textureOnFont || c.textureOnMaterial)
        {
            // Not square, so the wrong side shows: dividing by the height would give 16 / 128 =
            // 0.125.
            Texture2D& texture = objects.MakeTexture(256, 128);
            if (c.textureOnFont)
                font.SetTexture(PPtr<Texture>(&texture));
            else
            {
                Corva::Material& material = objects.MakeMaterial();
                ShaderPropertyName mainTexture;
                mainTexture.Init("_MainTex");
                // The name must be initialised first, since its index is the key under which the
                // material keeps the texture.
                material.GetSavedProperties().m_TexEnvs[mainTexture.index].m_Texture = PPtr<Texture>(&texture);
                font.SetMaterial(PPtr<Corva::Material>(&material));
            }
        }
        font.OnAfterLoad(1);
        EXPECT_FLOAT_EQ(font.GetPixelScale(), c.scale);
        const float cell = 1.0f / c.scale;
        for (const CharacterInfo& record : records)
            EXPECT_EQ(record.vert, Rectf(0.0f, 0.0f, cell, -cell));
        EXPECT_FLOAT_EQ(records[0].width, cell);
        EXPECT_FLOAT_EQ(records[1].width, 0.5f * cell);
        EXPECT_FLOAT_EQ(font.GetLineSpacingField(), 2.0f * cell);
        // Records without an index take their position.
        EXPECT_EQ(records[1].index, 1u);
        // Found without a rebuild by the test, so OnAfterLoad also brings the lookups up to date,
        // and does so after the positions have become indices.
        EXPECT_EQ(font.GetCharacterWidth(1, 0, 0), 0.5f * cell);
    }
}

// The sign of the scale decides: 0.5 means the file is already in the newer layout, and converting
// it again would multiply widths and spacing a second time.
TEST_F(FontAsset, APositiveScaleIsLeftAlone)
{
    Font& font = objects.MakeFont();
    font.SetPixelScale(0.5f);
    font.SetLineSpacing(3.0f);
    font.GetCharacterRects().push_back(Record('A', 5.0f));
    font.OnAfterLoad(1);
    EXPECT_EQ(font.GetPixelScale(), 0.5f);
    EXPECT_EQ(font.GetLineSpacingField(), 3.0f);
    EXPECT_EQ(font.GetCharacterRects()[0].vert, Rectf(1.0f, -2.0f, 8.0f, -10.0f));
}

// With a font file but no names, the load logs the message, takes Arial as the only name and then
// puts the family read from the file in front of it. The order matters to callers that try the
// names from the first on.
TEST_F(FontAsset, ADynamicFontLoadsItsFileAfterLoadAndNamesItsFamilyFirst)
{
    Font& font = objects.MakeFont();
    font.SetConvertCase(Font::kDynamicFont);
    font.SetFontSize(16);
    const std::vector<unsigned char> bytes = ReadBytes(DejaVuSansPath());
    font.GetFontDataArray().assign(reinterpret_cast<const char*>(bytes.data()),
                                   reinterpret_cast<const char*>(bytes.data() + bytes.size()));
    CoreTesting::LogCapture log;
    font.OnAfterLoad(1);
    EXPECT_TRUE(log.Contains("Font does not contain font names!"));
    EXPECT_EQ(font.GetFontNamesList(), (std::vector<std::string>{"DejaVu Sans", "Arial"}));
    FT_Face face = nullptr;
    // The face is kept under the family name and the style, here 0 for the regular file, so it can
    // be found through the name that now heads the list.
    EXPECT_TRUE(font.GetFontFaceCache().Find(FontFaceKey("DejaVu Sans", 0), face));
    EXPECT_NE(face, nullptr);

    // A font that names its families already keeps them, its file's family in front.
    Font& named = objects.MakeFont();
    named.SetConvertCase(Font::kDynamicFont);
    named.SetFontNames({"Helvetica"});
    named.GetFontDataArray() = font.GetFontDataArray();
    // Empties the capture; otherwise the message from the first font would still be there and the
    // check below would fail.
    log.Take();
    named.OnAfterLoad(1);
    EXPECT_FALSE(log.Contains("Font does not contain font names!"));
    EXPECT_EQ(named.GetFontNamesList(), (std::vector<std::string>{"DejaVu Sans", "Helvetica"}));
}

// The fraction is cut off, negative sizes and NaN become 0, and the top is 4096 or the texture
// limit, whichever is smaller: 20000 gives 4096 under 8192, and 5000 gives 2048 under 2048.
TEST_F(FontAsset, RequestedSizesSaturateAndStayWithinTheTextureLimit)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    // The caps are shared by the whole process, so the old limit is put back on the last line. The
    // checks in between are all EXPECTs, which do not leave the test early.
    const int saved = caps.maxTextureSize;
    struct Case
    {
        int maxTextureSize;
        double size;
        int expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // 1e30 and 3e9 do not fit an int, and C++ leaves such a conversion undefined, so the limits
    // have to be applied while the value is still a double. NaN needs its own answer, as every
    // ordered comparison with it is false.
    const Case cases[] = {
        {8192, -5.0, 0},     {8192, -1e30, 0},  {8192, 0.0, 0},         {8192, 12.7, 12},
        {8192, 4095.9, 4095}, {8192, 4096.0, 4096}, {8192, 20000.0, 4096}, {8192, 1e30, 4096},
        {2048, 2047.0, 2047}, {2048, 5000.0, 2048}, {2048, 3e9, 2048},      {2048, nan, 0},
    };
    for (const Case& c : cases)
    {
        caps.maxTextureSize = c.maxTextureSize;
        EXPECT_EQ(Font::ClampRequestedFontSize(c.size), c.expected) << c.size << " under " << c.maxTextureSize;
    }

    // The queries see sizes the same way, so that what the texture stored under a clamped size is
    // found again.
    caps.maxTextureSize = 2048;
    Font& font = objects.MakeFont();
    font.SetConvertCase(Font::kDynamicFont);
    font.SetFontSize(16);
    font.GetCharacterRects().push_back(Record('A', 5.0f));
    // Stored under 2048, the size that 3000, 5000 and INT_MAX all become under this limit.
    font.GetCharacterRects().push_back(Record('A', 7.0f, 2048, 1));
    font.RebuildCharacterLookup();
    // -40 and INT_MIN are clamped to 0, which asks for the font's own size and so finds the first
    // record.
    EXPECT_EQ(font.GetCharacterWidth('A', -40, 0), 5.0f);
    EXPECT_EQ(font.GetCharacterWidth('A', INT_MIN, 0), 5.0f);
    EXPECT_EQ(font.GetCharacterWidth('A', 5000, 1), 7.0f);
    EXPECT_EQ(font.GetCharacterWidth('A', INT_MAX, 1), 7.0f);
    EXPECT_TRUE(font.IsCharacterCached('A', 3000, 1));
    // 2047 is within the limit and stays as it is, so it does not match the record stored under
    // 2048.
    EXPECT_EQ(font.GetCharacterWidth('A', 2047, 1), 0.0f);
    caps.maxTextureSize = saved;
}

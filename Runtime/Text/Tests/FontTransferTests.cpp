// The font's file layout: fixtures written byte by byte from the layout, read and written back,
// the type tree, dynamic fonts' records, the stored size, and refused files.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <sstream>

#include "Runtime/Serialize/Tests/SerializeTestHelpers.h"
#include "Runtime/Serialize/TypeTree/TypeTreeBuilder.h"
#include "Runtime/Text/FreeTypeLibrary.h"
#include "Runtime/Text/GlyphRendering.h"
#include "Runtime/Text/Tests/FontTestSupport.h"
#include "Runtime/Text/Tests/FontTestWorld.h"

using SerializeTesting::FixtureBytes;

namespace
{
// One record as the file stores it, without size, style or last used frame. Bytes() writes it
// field by field, so the padding a compiler puts into this struct does not reach the file.
struct FixtureRecord
{
    UInt32 index;
    float uv[4];
    float vert[4];
    float width;
    UInt8 flipped;
};

// A string is its length in four bytes, its characters without a closing zero, and padding to a
// multiple of four: "Corva Sans" takes 4 + 10 bytes and two of padding, 16 in all.
FixtureBytes& Name(FixtureBytes& b, const std::string& text)
{
    b.u32((UInt32)text.size());
    for (char c : text)
        b.u8((UInt8)c);
    return b.align();
}

// Everything the layout lists, in its order, with the given records, font file and names.
struct FontFixture
{
    // These values decide where each field lands in the file. The tests below add up sizes and
    // offsets from them, so a longer name or another record here means new sums there.
    std::string name = "Corva Sans";
    SInt32 asciiStartOffset = 32;
    float kerning = 1.5f;
    float lineSpacing = 19.0f;
    SInt32 characterSpacing = 2;
    SInt32 characterPadding = 1;
    SInt32 convertCase = 0;
    SInt32 material = 501;
    std::vector<FixtureRecord> records = {
        {65, {0.25f, 0.5f, 0.125f, -0.0625f}, {1.0f, -2.0f, 8.0f, -10.0f}, 9.0f, 1},
        {33, {0.0f, 1.0f, 0.5f, -0.5f}, {0.0f, 0.0f, 4.0f, -4.0f}, 4.5f, 0},
    };
    SInt32 texture = 502;
    std::vector<std::pair<std::pair<UInt16, UInt16>, float>> kerningPairs = {{{'A', 'V'}, -1.25f}, {{'T', 'o'}, -0.5f}};
    float pixelScale = 0.1f;
    // Five bytes, so that three bytes of padding must follow and a reader that skips the alignment
    // loses its place.
    std::vector<UInt8> fontData = {0x00, 0x01, 0x00, 0x00, 0x7F};
    // The file holds the size as a float, though the font keeps it as an int.
    float fontSize = 12.0f;
    float ascent = 14.5f;
    UInt32 defaultStyle = 1;
    std::vector<std::string> names = {"Arial", "Helvetica"};
    std::vector<SInt32> fallbacks = {503, 504};
    SInt32 renderingMode = 2;

    std::vector<UInt8> Bytes() const
    {
        FixtureBytes b;
        Name(b, name);
        b.u32((UInt32)asciiStartOffset).f32(kerning).f32(lineSpacing);
        b.u32((UInt32)characterSpacing).u32((UInt32)characterPadding).u32((UInt32)convertCase);
        // A reference is two 32-bit numbers, the file ID and the path ID. With the path left at 0,
        // the tests get the first number back as the instance ID.
        b.u32((UInt32)material).u32(0);
        b.u32((UInt32)records.size());
        for (const FixtureRecord& r : records)
        {
            b.u32(r.index);
            for (float f : r.uv)
                b.f32(f);
            for (float f : r.vert)
                b.f32(f);
            // The flag is a single byte, so each record ends with three bytes of padding: 41 bytes
            // of fields take up 44.
            b.f32(r.width).u8(r.flipped).align();
        }
        b.u32((UInt32)texture).u32(0);
        b.u32((UInt32)kerningPairs.size());
        for (const auto& pair : kerningPairs)
            b.u16(pair.first.first).u16(pair.first.second).f32(pair.second);
        // Adds nothing here, as everything before it is already a multiple of four, but the field
        // is declared as aligned and the writer follows the declaration.
        b.f32(pixelScale).align();
        b.u32((UInt32)fontData.size());
        for (UInt8 byte : fontData)
            b.u8(byte);
        b.align();
        b.f32(fontSize).f32(ascent).u32(defaultStyle);
        b.u32((UInt32)names.size());
        for (const std::string& n : names)
            Name(b, n);
        b.u32((UInt32)fallbacks.size());
        for (SInt32 f : fallbacks)
            b.u32((UInt32)f).u32(0);
        b.align();
        b.u32((UInt32)renderingMode);
        return b.out;
    }
};

class FontFile : public ::testing::Test
{
protected:
    // FreeType stops only after the fonts, whose faces it would otherwise free under them.
    FreeTypeModuleFixture module;
    // After module, so that it is destroyed before it.
    FontTesting::FontObjects objects;
};

// One node as a line of text: depth, name, type, version and two of its meta flags. Other flags
// are not printed, so a change to them does not show in the comparison.
std::string Describe(const TypeTree& node, int depth)
{
    std::ostringstream out;
    out << depth << " " << node.m_Name << " " << node.m_Type << " v" << node.m_Version << " m"
        << (node.m_MetaFlag & kMetaFileReferenceMember) << ((node.m_MetaFlag & kMetaAlignBytes) ? " aligned" : "");
    return out.str();
}

// Parents come before their children and children keep their order, so the list follows the order
// of the bytes in the file, and the depth tells where a nested type ends.
void Flatten(const TypeTree& node, int depth, std::vector<std::string>& out)
{
    out.push_back(Describe(node, depth));
    for (const auto& child : node.m_Children)
        Flatten(*child, depth + 1, out);
}
} // namespace

// Two directions in one test: reading is checked field by field against the fixture, and writing
// by comparing all 252 bytes, padding included. A field that is read and written wrongly in the
// same way would pass the second check alone.
TEST_F(FontFile, AHandWrittenFileReadsIntoEveryFieldAndWritesBackIdentical)
{
    const FontFixture fixture;
    const std::vector<UInt8> bytes = fixture.Bytes();
    // The flipped record of index 65 takes 44 bytes: 4 + 16 + 16 + 4 + 1 and three of alignment.
    ASSERT_EQ(bytes.size(), 16u + 24u + 8u + 4u + 2u * 44u + 8u + 4u + 2u * 8u + 4u + 4u + 8u + 12u +
                                4u + (4u + 8u) + (4u + 12u) + 4u + 16u + 4u);

    Font& font = objects.MakeFont();
    ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(font, bytes, true));
    EXPECT_STREQ(font.GetName(), "Corva Sans");
    EXPECT_EQ(font.GetAsciiStartOffset(), 32);
    EXPECT_EQ(font.GetKerning(), 1.5f);
    EXPECT_EQ(font.GetLineSpacingField(), 19.0f);
    EXPECT_EQ(font.GetCharacterSpacing(), 2);
    EXPECT_EQ(font.GetCharacterPadding(), 1);
    EXPECT_EQ(font.GetConvertCase(), 0);
    EXPECT_EQ(font.GetMaterial().GetInstanceID(), 501);
    // ASSERT, because the elements are indexed right after.
    ASSERT_EQ(font.GetCharacterRects().size(), 2u);
    const CharacterInfo& first = font.GetCharacterRects()[0];
    EXPECT_EQ(first.index, 65u);
    EXPECT_EQ(first.uv, Rectf(0.25f, 0.5f, 0.125f, -0.0625f));
    EXPECT_EQ(first.vert, Rectf(1.0f, -2.0f, 8.0f, -10.0f));
    EXPECT_EQ(first.width, 9.0f);
    EXPECT_TRUE(first.flipped);
    // Size, style and last used frame are not in the file, so a loaded record has zeros there and
    // counts as a glyph of the font's own size and style.
    EXPECT_EQ(first.size, 0);
    EXPECT_EQ(first.style, 0);
    EXPECT_EQ(first.lastUsedFrame, 0);
    EXPECT_FALSE(font.GetCharacterRects()[1].flipped);
    EXPECT_EQ(font.GetTexture().GetInstanceID(), 502);
    ASSERT_EQ(font.GetKerningValues().size(), 2u);
    EXPECT_EQ(font.GetKerningValues()[0].first, 'A');
    EXPECT_EQ(font.GetKerningValues()[0].second, 'V');
    EXPECT_EQ(font.GetKerningValues()[0].value, -1.25f);
    EXPECT_EQ(font.GetKerningValues()[1].first, 'T');
    EXPECT_EQ(font.GetPixelScale(), 0.1f);
    ASSERT_EQ(font.GetFontDataSize(), 5u);
    // The last of the five bytes; the size of 5 above shows that the padding is not taken as data.
    EXPECT_EQ(font.GetFontData()[4], 0x7F);
    EXPECT_EQ(font.GetFontSize(), 12);
    EXPECT_EQ(font.GetAscent(), 14.5f);
    EXPECT_EQ(font.GetDefaultStyle(), 1u);
    EXPECT_EQ(font.GetFontNamesList(), (std::vector<std::string>{"Arial", "Helvetica"}));
    ASSERT_EQ(font.GetFallbackFontCount(), 2u);
    EXPECT_EQ(font.GetFallbackFontReferences()[1].GetInstanceID(), 504);
    EXPECT_EQ(font.GetFontRenderingMode(), 2);

    // The size can match because 12 has no fraction. A stored 12.9 would be read as 12 and written
    // back as 12.0.
    EXPECT_EQ(SerializeTesting::WriteObjectToBytes(font), bytes);
}

// A new font with two names gives offsets that can be counted by hand. The empty font file still
// writes its count, four zero bytes at 56, and needs no padding after it.
TEST_F(FontFile, FamilyNamesAndAnEmptyFontFileAreLaidOutAsStored)
{
    Font& font = objects.MakeFont();
    font.SetConvertCase(Font::kDynamicFont);
    font.SetFontNames({"Arial", "Helvetica"});
    const std::vector<UInt8> bytes = SerializeTesting::WriteObjectToBytes(font);
    // Name "" (4), six fields (24), material (8), no records (4), texture (8), no pairs (4),
    // pixel scale (4): the empty font file's count lands on 56, already aligned.
    const std::vector<UInt8> emptyData(bytes.begin() + 56, bytes.begin() + 60);
    EXPECT_EQ(emptyData, (std::vector<UInt8>{0, 0, 0, 0}));
    FixtureBytes names;
    // Two names, then the length of the first.
    names.u32(2).u32(5);
    for (char c : std::string("Arial"))
        names.u8((UInt8)c);
    // "Arial" ends after five bytes, so three zeros bring it to eight before the length of
    // "Helvetica", 9.
    names.u8(0).u8(0).u8(0).u32(9);
    for (char c : std::string("Helvetica"))
        names.u8((UInt8)c);
    names.u8(0).u8(0).u8(0);
    // After the size, ascent and default style (12 bytes).
    const std::vector<UInt8> stored(bytes.begin() + 72, bytes.begin() + 72 + (long)names.out.size());
    EXPECT_EQ(stored, names.out);
    // After the names come an empty list of fallback fonts, which is only its count, and the
    // rendering mode: 72 + 32 + 4 + 4 = 112 bytes.
    EXPECT_EQ(bytes.size(), 72u + names.out.size() + 4u + 4u);
}

// Truncation goes towards zero, so 12.9 gives 12 and -3.5 gives -3; negative sizes are kept here,
// unlike in ClampRequestedFontSize. Values beyond int, such as 3e9, stop at its limits and NaN
// becomes 0. A plain cast would be undefined for these.
TEST_F(FontFile, TheStoredSizeIsTruncatedAndSaturated)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<float, int> cases[] = {{12.9f, 12},   {-3.5f, -3},        {16.0f, 16},
                                           {0.99f, 0},    {3e9f, INT_MAX},    {-3e9f, INT_MIN},
                                           {nan, 0},      {INFINITY, INT_MAX}};
    for (const auto& c : cases)
    {
        FontFixture fixture;
        fixture.fontSize = c.first;
        Font& font = objects.MakeFont();
        ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(font, fixture.Bytes(), true));
        EXPECT_EQ(font.GetFontSize(), c.second) << c.first;
    }
}

// The glyphs of a dynamic font are made at run time, so its file holds none. Writing stores a
// count of 0, and reading steps over any records it finds without touching the list in memory.
TEST_F(FontFile, ADynamicFontWritesNoRecordsAndDropsStoredOnes)
{
    Font& font = objects.MakeFont();
    font.SetConvertCase(Font::kDynamicFont);
    font.GetCharacterRects().push_back(FontTesting::Record('A', 5.0f));
    const std::vector<UInt8> written = SerializeTesting::WriteObjectToBytes(font);
    // After the name (4), six fields (24) and the material (8): a count of 0.
    EXPECT_EQ(std::vector<UInt8>(written.begin() + 36, written.begin() + 40), (std::vector<UInt8>{0, 0, 0, 0}));
    // Writing leaves the font as it was; only the file goes without the record.
    EXPECT_EQ(font.GetCharacterRects().size(), 1u);

    FontFixture fixture;
    // This field comes before the records in the file, so the reader already knows that the font
    // is dynamic when it gets to them.
    fixture.convertCase = Font::kDynamicFont;
    Font& loaded = objects.MakeFont();
    // A record that is there before the read: it shows that the stored records neither replace the
    // list nor are added to it.
    loaded.GetCharacterRects().push_back(FontTesting::Record('Z', 3.0f));
    ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(loaded, fixture.Bytes(), true));
    ASSERT_EQ(loaded.GetCharacterRects().size(), 1u);
    EXPECT_EQ(loaded.GetCharacterRects()[0].index, (UInt32)'Z');
    // The fields after the skipped records are read from the right place.
    EXPECT_EQ(loaded.GetTexture().GetInstanceID(), 502);
    EXPECT_EQ(loaded.GetFontNamesList(), fixture.names);
    EXPECT_EQ(loaded.GetFontRenderingMode(), 2);
}

// The expected list is the layout in words, in file order. A new field has to be added both here
// and in FontFixture::Bytes, at the same place.
TEST_F(FontFile, TheTypeTreeListsTheFieldsWithTheirTypesFlagsAndVersions)
{
    Font& font = objects.MakeFont();
    TypeTree tree;
    BuildTypeTreeForObject(font, tree, 0);
    std::vector<std::string> flat;
    Flatten(tree, 0, flat);
    // Meta flags are those the fields declare, passed down to what lies below them.
    const std::vector<std::string> expected = {
        "0 Base Font v4 m0",
        "1 m_Name string v1 m1",
        "2 Array Array v1 m1 aligned",
        "3 size int v1 m1",
        "3 data char v1 m1",
        "1 m_AsciiStartOffset int v1 m0",
        "1 m_Kerning float v1 m0",
        "1 m_LineSpacing float v1 m0",
        "1 m_CharacterSpacing int v1 m0",
        "1 m_CharacterPadding int v1 m0",
        "1 m_ConvertCase int v1 m0",
        "1 m_DefaultMaterial PPtr<Material> v1 m0",
        "2 m_FileID int v1 m1",
        "2 m_PathID int v1 m1",
        "1 m_CharacterRects vector v1 m0",
        "2 Array Array v1 m0",
        "3 size int v1 m0",
        "3 data CharacterInfo v2 m0",
        "4 index unsigned int v1 m0",
        "4 uv Rectf v2 m0",
        "5 x float v1 m0",
        "5 y float v1 m0",
        "5 width float v1 m0",
        "5 height float v1 m0",
        "4 vert Rectf v2 m0",
        "5 x float v1 m0",
        "5 y float v1 m0",
        "5 width float v1 m0",
        "5 height float v1 m0",
        "4 width float v1 m0",
        "4 flipped bool v1 m0 aligned",
        "1 m_Texture PPtr<Texture> v1 m1",
        "2 m_FileID int v1 m1",
        "2 m_PathID int v1 m1",
        "1 m_KerningValues map v1 m1",
        "2 Array Array v1 m1",
        "3 size int v1 m1",
        "3 data pair v1 m1",
        "4 first pair v1 m1",
        "5 first UInt16 v1 m1",
        "5 second UInt16 v1 m1",
        "4 second float v1 m1",
        "1 m_PixelScale float v1 m1 aligned",
        "1 m_FontData vector v1 m1",
        "2 Array Array v1 m1 aligned",
        "3 size int v1 m1",
        "3 data char v1 m1",
        "1 m_FontSize float v1 m1",
        "1 m_Ascent float v1 m1",
        "1 m_DefaultStyle unsigned int v1 m1",
        "1 m_FontNames vector v1 m1",
        "2 Array Array v1 m1",
        "3 size int v1 m1",
        "3 data string v1 m1",
        "4 Array Array v1 m1 aligned",
        "5 size int v1 m1",
        "5 data char v1 m1",
        "1 m_FallbackFonts vector v1 m1 aligned",
        "2 Array Array v1 m1",
        "3 size int v1 m1",
        "3 data PPtr<Font> v1 m1",
        "4 m_FileID int v1 m1",
        "4 m_PathID int v1 m1",
        "1 m_FontRenderingMode int v1 m0",
    };
    // Compares the order as well as the contents, since two fields that change places would change
    // the file.
    EXPECT_EQ(flat, expected);
    // A dynamic font describes the same fields.
    font.SetConvertCase(Font::kDynamicFont);
    // The description must not depend on the font's state: a dynamic font writes no records, but
    // its tree still lists m_CharacterRects with all that lies below it.
    TypeTree dynamicTree;
    BuildTypeTreeForObject(font, dynamicTree, 0);
    EXPECT_TRUE(TypeTreesAreEqual(tree, dynamicTree));
    // Fixed sizes where the layout fixes them.
    EXPECT_EQ(tree.m_Children[7]->m_ByteSize, 8);    // m_DefaultMaterial
    // -1 stands for a size that depends on the contents, as with any list.
    EXPECT_EQ(tree.m_Children[8]->m_ByteSize, -1);   // m_CharacterRects
    // The path leads through the Array node to its second child, the element. 41 is 4 + 16 + 16 +
    // 4 + 1, without the three bytes of padding that each record has in the file.
    EXPECT_EQ(tree.m_Children[8]->m_Children[0]->m_Children[1]->m_ByteSize, 41);  // one record
}

// A refused file must leave the font exactly as it was, so each case first loads the good file,
// then reads a damaged copy into the same font and compares what the font writes with the good
// bytes.
TEST_F(FontFile, CountsBeyondTheBytesLeftAreRefusedAndTheLoadedFontStaysAsItWas)
{
    const FontFixture good;
    const std::vector<UInt8> goodBytes = good.Bytes();
    // The offsets of each count in the fixture.
    const size_t recordsAt = 16 + 24 + 8;
    // Each offset builds on the one before: the count, its elements and the fields up to the next
    // count. That gives 48 for the records, 148 for the pairs, 172 for the font data, 196 for the
    // names and 228 for the fallbacks.
    const size_t pairsAt = recordsAt + 4 + 2 * 44 + 8;
    const size_t dataAt = pairsAt + 4 + 2 * 8 + 4;
    const size_t namesAt = dataAt + 4 + 8 + 12;
    const size_t fallbacksAt = namesAt + 4 + 12 + 16;
    const std::pair<const char*, size_t> counts[] = {{"records", recordsAt},
                                                     {"kerning pairs", pairsAt},
                                                     {"font data", dataAt},
                                                     {"names", namesAt},
                                                     {"first name", namesAt + 4},
                                                     {"fallbacks", fallbacksAt}};
    for (const auto& count : counts)
    {
        // The largest signed value, one that is -1 when read as signed, and 16777216, which is an
        // ordinary positive number but still far more than the 252 bytes of the file can hold.
        for (UInt32 value : {0x7FFFFFFFu, 0xFFFFFFFFu, 0x01000000u})
        {
            SCOPED_TRACE(std::string(count.first) + " " + std::to_string(value));
            Font& font = objects.MakeFont();
            ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(font, goodBytes, true));
            std::vector<UInt8> bad = goodBytes;
            memcpy(bad.data() + count.second, &value, 4);
            CoreTesting::LogCapture log;
            EXPECT_FALSE(SerializeTesting::ReadObjectFromBytes(font, bad, true));
            EXPECT_FALSE(log.Lines().empty());
            // Writing the font out compares all stored fields at once, so a list that was cleared
            // or half filled before the refusal would show.
            EXPECT_EQ(SerializeTesting::WriteObjectToBytes(font), goodBytes);
        }
    }
    // A count is weighed by the fewest bytes its elements take, so one that would fit as bytes but
    // not as records, pairs, names or references is refused by name before anything is made.
    struct Weighed
    {
        const char* field;
        size_t at;
        size_t elementSize;
    };
    // The last number is the least an element can take: a record 44 bytes with its padding, a name
    // 4 for the length of an empty string, a reference 8.
    const Weighed weighed[] = {{"m_CharacterRects", recordsAt, 44}, {"m_KerningValues", pairsAt, 8},
                               {"m_FontData", dataAt, 1},         {"m_FontNames", namesAt, 4},
                               {"m_FallbackFonts", fallbacksAt, 8}};
    for (const Weighed& w : weighed)
    {
        SCOPED_TRACE(w.field);
        const size_t left = goodBytes.size() - (w.at + 4);
        // The smallest count that cannot fit. For the records 200 bytes are left, 200 / 44 is 4,
        // and so 5 is tried: 5 * 44 = 220 is too much, although 5 itself is far below 200.
        const UInt32 value = (UInt32)(left / w.elementSize + 1);
        std::vector<UInt8> bad = goodBytes;
        memcpy(bad.data() + w.at, &value, 4);
        Font& font = objects.MakeFont();
        CoreTesting::LogCapture log;
        EXPECT_FALSE(SerializeTesting::ReadObjectFromBytes(font, bad, true));
        // The message has to name the field, which shows that the count itself was refused and not
        // some later read that ran out of bytes.
        EXPECT_TRUE(log.Contains(std::string("Refusing field '") + w.field + "'")) << value << " of " << left;
    }

    // Every cut of the file is refused the same way.
    for (size_t length = 0; length < goodBytes.size(); length += 7)
    {
        // A newly loaded font for every cut, so that a font harmed by one cut cannot affect the
        // next. The lengths run from 0, an empty file, to 245 in steps of seven.
        Font& font = objects.MakeFont();
        ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(font, goodBytes, true));
        CoreTesting::LogCapture log;
        const std::vector<UInt8> cut(goodBytes.begin(), goodBytes.begin() + (long)length);
        EXPECT_FALSE(SerializeTesting::ReadObjectFromBytes(font, cut, true)) << length;
        EXPECT_EQ(SerializeTesting::WriteObjectToBytes(font), goodBytes) << length;
    }
}

// FreeType does not copy a font it opens from memory; the face goes on reading the caller's bytes.
// Replacing the font file while a face is open would leave that face pointing into freed memory,
// so the read has to close the faces first.
TEST_F(FontFile, ReloadingAFontClosesItsFacesBeforeItsFontFileIsReplaced)
{
    const std::vector<unsigned char> regular = ReadBytes(DejaVuSansPath());
    const std::vector<unsigned char> bold = ReadBytes(DejaVuSansBoldPath());
    FontFixture fixture;
    fixture.convertCase = Font::kDynamicFont;
    fixture.fontSize = 16.0f;
    fixture.fontData.assign(regular.begin(), regular.end());
    fixture.names = {"Arial"};
    fixture.fallbacks.clear();
    Font& font = objects.MakeFont();
    ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(font, fixture.Bytes(), true));
    font.OnAfterLoad(1);
    // One face is open now, so the 0 expected after the second read cannot come from a cache that
    // was empty all along.
    ASSERT_EQ(font.GetFontFaceCache().size(), 1u);

    // The same object read again from another file, as a reload from disk does.
    fixture.fontData.assign(bold.begin(), bold.end());
    ASSERT_TRUE(SerializeTesting::ReadObjectFromBytes(font, fixture.Bytes(), true));
    // Checked before OnAfterLoad, which opens a face again: it is the read that must empty the
    // cache.
    EXPECT_EQ(font.GetFontFaceCache().size(), 0u);
    font.OnAfterLoad(1);
    // The second read brought the list back to the stored {"Arial"} and the load put the family in
    // front once more, so the name does not pile up with each reload.
    EXPECT_EQ(font.GetFontNamesList(), (std::vector<std::string>{"DejaVu Sans", "Arial"}));
    FT_Face face = nullptr;
    // Both files belong to the same family, so the name cannot tell them apart. The style can: the
    // bold file's face is kept under 1.
    ASSERT_TRUE(font.GetFontFaceCache().Find(FontFaceKey("DejaVu Sans", 1), face));
    int width = 0, height = 0, pitch = 0;
    Rectf vert(0, 0, 0, 0);
    float advance = 0;
    // Drawing a glyph makes FreeType read the outline from the new bytes, which a lookup in the
    // cache alone would not do.
    EXPECT_NE(RenderGlyphBitmap(font, width, height, pitch, vert, advance, 'A', 16, 1), nullptr);
    EXPECT_GT(width, 0);
}

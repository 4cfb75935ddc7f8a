/*
 * Gives the glyph-texture tests an independent answer to compare with. The fixture builds a font
 * and its texture over a folder of its own, and the rich-text builders produce a text together
 * with the tags and glyph keys it implies. ExpectedGlyphTexture walks the records already in the
 * font, renders each glyph again through RenderReferenceGlyph and places it where the record says,
 * checking the record on the way.
 */
#include "Runtime/Text/Tests/DynamicFontTestSupport.h"

#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontFaceSearch.h"

GlyphReference RenderReferenceGlyph(int code, int size, int style)
{
    GlyphReference reference;
    FT_Library library;
    EXPECT_EQ(0, FT_Init_FreeType(&library));
    FT_Face face;
    // Only style 1 uses the bold file. Style 3 starts from the regular one, so its weight comes
    // from the stretch below.
    const std::string path = style == 1 ? DejaVuSansBoldPath() : DejaVuSansPath();
    EXPECT_EQ(0, FT_New_Face(library, path.c_str(), 0, &face));
    // 16.16 fixed point: 1.25 wide for synthetic bold, 0.25 shear for synthetic italic.
    FT_Matrix matrix = {(style == 3) ? 0x14000 : 0x10000, (style & 2) ? 0x4000 : 0, 0, 0x10000};
    // Takes effect in FT_Load_Glyph and changes the advance too: for style 3, 640 (10 pixels)
    // becomes 800 (12.5 pixels). The shear moves a point 12 pixels above the baseline 3 pixels to
    // the right.
    FT_Set_Transform(face, &matrix, nullptr);
    // At 72 dpi a point is a pixel, so size 16 is 1024 in 26.6 units; width 0 means the same as
    // the height.
    FT_Set_Char_Size(face, 0, size * 64, 72, 72);
    const FT_UInt glyph = FT_Get_Char_Index(face, (FT_ULong)code);
    // Glyph 0 means the face lacks the character, and the reference then stays all zero. A space
    // does load, with an empty bitmap but a real advance.
    if (glyph != 0 && FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING) == 0 &&
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0)
    {
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        reference.width = (int)bitmap.width;
        reference.rows = (int)bitmap.rows;
        reference.left = face->glyph->bitmap_left;
        reference.top = face->glyph->bitmap_top;
        reference.advance = face->glyph->advance.x;
        // The pitch can exceed the width, so rows are copied one by one to keep padding out of the
        // bytes.
        for (unsigned y = 0; y < bitmap.rows; ++y)
            reference.bytes.insert(reference.bytes.end(), bitmap.buffer + y * bitmap.pitch,
                                   bitmap.buffer + y * bitmap.pitch + bitmap.width);
    }
    // The bitmap belongs to the face, so it has to be copied before this; the face in turn goes
    // before the library that owns it.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return reference;
}

void RegisterDynamicFontClasses()
{
    RegisterTextureClasses();
    RegisterMaterialClass();
    RegisterShaderClasses();
    RegisterFontClass();
}

void EnsureDynamicFontClassesRegistered()
{
    static const bool registered = [] {
        RegisterDynamicFontClasses();
        RegisterEngineClassCallbacks();
        Object::InitializeAllClasses();
        return true;
    }();
    (void)registered;
}

DynamicFontFixture::DynamicFontFixture(int padding, float ascent)
{
    static int fixtureCount = 0;
    // The counter gives each fixture in the process its own folder name: dynamic-font-1, then
    // dynamic-font-2.
    folder = MakeFixtureFolder("dynamic-font-" + std::to_string(++fixtureCount));
    CopyFile(DejaVuSansPath(), folder + "/DejaVuSans.ttf");
    CopyFile(DejaVuSansBoldPath(), folder + "/DejaVuSans-Bold.ttf");
    module = std::make_unique<FreeTypeModuleFixture>(std::vector<std::string>{folder});

    EnsureDynamicFontClassesRegistered();
    m_Font = static_cast<Font*>(Object::Produce(Font::ClassID, 0, kMemFont, kCreateAndRegister));
    m_Font->ResetToDefaults();
    m_Font->SetConvertCase(Font::kDynamicFont);
    m_Font->SetFontSize(16);
    m_Font->SetAscent(ascent);
    m_Font->SetCharacterSpacing(1);
    m_Font->SetCharacterPadding(padding);
    const std::vector<unsigned char> bytes = ReadBytes(DejaVuSansPath());
    dynamic_array<char>& data = m_Font->GetFontDataArray();
    data.resize_uninitialized(bytes.size());
    std::copy(bytes.begin(), bytes.end(), data.begin());
    m_Font->GetFontNames() = {"DejaVu Sans"};
    LoadFontFromMemory(*m_Font);

    m_Texture = CreateTexture2D(kMemTexture);
    m_Font->SetTexture(PPtr<Texture>(m_Texture));
    EXPECT_TRUE(m_Font->RebuildTexture());
}

DynamicFontFixture::~DynamicFontFixture()
{
    DestroySingleObject(m_Font);
    DestroySingleObject(m_Texture);
    // The module was made before the font and the texture, so it goes after them.
    module.reset();
}

std::vector<UInt16> Utf16(const std::u16string& text)
{
    return std::vector<UInt16>(text.begin(), text.end());
}

std::vector<unsigned char> ExpectedGlyphTexture(Font& font, int textureWidth, int textureHeight)
{
    std::vector<unsigned char> expected((size_t)textureWidth * textureHeight, 0);
    const int m = font.GetCharacterPadding();
    const int spacing = font.GetCharacterSpacing();
    struct Placed
    {
        int x, y, w, h;
        size_t record;
    };
    std::vector<Placed> placed;
    const auto& records = font.GetCharacterRects();
    for (size_t i = 0; i < records.size(); ++i)
    {
        const CharacterInfo& record = records[i];
        const int code = (int)(record.index + (UInt32)font.GetAsciiStartOffset());
        // Size 0 stands for the font's own size, 16 in the fixture; the reference needs the real
        // number.
        const int size = record.size == 0 ? font.GetFontSize() : record.size;
        SCOPED_TRACE(testing::Message() << "record " << i << ": code " << code << " size " << size << " style "
                                        << record.style);
        const GlyphReference reference = RenderReferenceGlyph(code, size, record.style);
        // A square glyph stays upright; one 10 wide and 6 tall is stored 6 wide and 10 tall.
        const bool flipped = reference.width > reference.rows;
        EXPECT_EQ(flipped, record.flipped);
        const int storedWidth = flipped ? reference.rows : reference.width;
        const int storedHeight = flipped ? reference.width : reference.rows;

        // The glyph's box with its margin, from the uvs: x, top edge and size in texels.
        const float tx = record.uv.x * (float)textureWidth;
        const float boxWidth = record.uv.width * (float)textureWidth;
        // uv.height is negative and uv.y is the box's far edge. In a texture 256 high, uv.y 0.125
        // and uv.height -0.0625 give a box of 16 texels that starts at 32 - 16 = 16.
        const float boxHeight = -record.uv.height * (float)textureHeight;
        const float ty = record.uv.y * (float)textureHeight - boxHeight;
        EXPECT_EQ((float)(storedWidth + 2 * m), boxWidth);
        EXPECT_EQ((float)(storedHeight + 2 * m), boxHeight);
        EXPECT_EQ(std::floor(tx), tx);
        EXPECT_EQ(std::floor(ty), ty);
        const int x0 = (int)tx;
        const int y0 = (int)ty;
        // The pixel writes below rely on this check. A box outside the texture is reported and
        // skipped, and the remaining records are still examined.
        const bool inside = x0 >= 0 && y0 >= 0 && x0 + storedWidth + 2 * m <= textureWidth &&
                            y0 + storedHeight + 2 * m <= textureHeight;
        EXPECT_TRUE(inside) << "box at " << x0 << "," << y0;
        if (!inside)
            continue;

        // The quad: the bitmap's place below the line's top, grown by the margin.
        EXPECT_EQ((float)(reference.left - m), record.vert.x);
        EXPECT_EQ((float)reference.top - font.GetAscent() + (float)m, record.vert.y);
        EXPECT_EQ((float)(reference.width + 2 * m), record.vert.width);
        EXPECT_EQ(-(float)(reference.rows + 2 * m), record.vert.height);
        // Rounds 26.6 to whole pixels, halves upwards: 672 / 64 = 10.5 gives 11.
        EXPECT_EQ(std::floor((double)reference.advance / 64.0 + 0.5), (double)record.width);

        // For a flipped glyph 3 wide and 2 tall, the stored image is 2 by 3: its first texel (c 0,
        // r 0) reads x 2, y 1, the last pixel of the rendering, and its last (c 1, r 2) reads x 0,
        // y 0. The offset m leaves the margin at zero.
        for (int r = 0; r < storedHeight; ++r)
            for (int c = 0; c < storedWidth; ++c)
            {
                // Transposed: stored column c, row r is the rendered x = w - 1 - r, y = h - 1 - c.
                const int x = flipped ? reference.width - 1 - r : c;
                const int y = flipped ? reference.rows - 1 - c : r;
                expected[(size_t)(y0 + m + r) * textureWidth + (x0 + m + c)] =
                    reference.bytes[(size_t)y * reference.width + x];
            }
        // Spacing is added on one side per axis, so neighbours share one gap: a glyph 8 wide with
        // margin 1 and spacing 1 takes 11 columns.
        placed.push_back({x0, y0, storedWidth + 2 * m + spacing, storedHeight + 2 * m + spacing, i});
    }
    for (size_t a = 0; a < placed.size(); ++a)
        for (size_t b = a + 1; b < placed.size(); ++b)
        {
            const Placed& p = placed[a];
            const Placed& q = placed[b];
            // The strict comparisons let rectangles touch: x 0 with width 11 and x 11 do not
            // overlap.
            const bool overlap = p.x < q.x + q.w && q.x < p.x + p.w && p.y < q.y + q.h && q.y < p.y + p.h;
            EXPECT_FALSE(overlap) << "records " << p.record << " and " << q.record;
        }
    return expected;
}

RichText& RichText::Plain(const char* characters)
{
    // Going through unsigned char avoids sign extension: byte 0xE9 becomes 0x00E9, not 0xFFE9.
    for (const char* c = characters; *c; ++c)
        text.push_back((UInt16)(unsigned char)*c);
    return *this;
}

namespace
{
// Expects one format flag at a time: bold wins over italic, and anything else reads as size.
std::string TagName(int flags)
{
    if (flags & kFormatBold)
        return "b";
    if (flags & kFormatItalic)
        return "i";
    return "size";
}
} // namespace

RichText& RichText::Open(int flags, int size)
{
    FormatChange change;
    // Taken before the tag is appended, so it is the position of the opening bracket. After the
    // six characters of "Corva ", bold gives start 6 and length 3, and the bold text begins at 9.
    change.start = (int)text.size();
    change.flags = flags;
    change.size = size;
    std::string tag = "<" + TagName(flags);
    if (flags & kFormatSize)
        tag += "=" + std::to_string(size);
    tag += ">";
    change.length = (int)tag.size();
    changes.push_back(change);
    return Plain(tag.c_str());
}

RichText& RichText::Close(int flags)
{
    FormatChange change;
    change.start = (int)text.size();
    change.flags = kFormatClosing | flags;
    const std::string tag = "</" + TagName(flags) + ">";
    change.length = (int)tag.size();
    changes.push_back(change);
    return Plain(tag.c_str());
}

// Size and style go only into keys; the caller must open the matching tags on rich. Size 16 is
// stored as 0, so a glyph at the default size has one key however the size was given.
Paragraph& Paragraph::Run(const char16_t* characters, int size, int style)
{
    for (const char16_t* c = characters; *c; ++c)
    {
        rich.text.push_back((UInt16)*c);
        // Tab and newline enter the text but get no key; a space does get one.
        if (*c >= 32)
            keys.insert({(int)*c, size == 16 ? 0 : size, style});
    }
    return *this;
}

Paragraph MixedParagraph()
{
    Paragraph p;
    p.Run(u"Corva ", 0, 0);
    p.rich.Open(kFormatBold);
    p.Run(u"Arcade", 0, 1);
    p.rich.Close(kFormatBold);
    p.Run(u" ~=- ", 0, 0);
    p.rich.Open(kFormatSize, 30);
    p.Run(u"big ", 30, 0);
    p.rich.Open(kFormatItalic);
    // Runs inside nested tags take the combined state: this one is inside size 30 and italic, and
    // the next adds bold, hence style 3.
    p.Run(u"slanted \u00e9\u0416_", 30, 2);
    p.rich.Open(kFormatBold);
    p.Run(u"Both", 30, 3);
    p.rich.Close(kFormatBold);
    p.rich.Close(kFormatItalic);
    p.rich.Close(kFormatSize);
    p.Run(u"\tsmall\n", 0, 0);
    p.rich.Open(kFormatSize, 9);
    p.Run(u"tiny WM", 9, 0);
    p.rich.Close(kFormatSize);
    return p;
}


// Distinct letters of Latin, Latin-1, Greek and Cyrillic, from the given one on.
std::vector<UInt16> Letters(size_t count, size_t skip)
{
    // The fixed order without repeats means that calls over separate stretches share no letter:
    // Letters(26) gives the capitals A to Z and Letters(26, 26) the small ones.
    std::vector<UInt16> all;
    for (int c = 'A'; c <= 'Z'; ++c)
        all.push_back((UInt16)c);
    for (int c = 'a'; c <= 'z'; ++c)
        all.push_back((UInt16)c);
    for (int c = 0xC0; c <= 0xFF; ++c)
        if (c != 0xD7 && c != 0xF7)
            all.push_back((UInt16)c);
    // 0x3A2 is skipped because Unicode assigns no character to it.
    for (int c = 0x391; c <= 0x3A9; ++c)
        if (c != 0x3A2)
            all.push_back((UInt16)c);
    for (int c = 0x3B1; c <= 0x3C9; ++c)
        all.push_back((UInt16)c);
    for (int c = 0x410; c <= 0x44F; ++c)
        all.push_back((UInt16)c);
    for (int c = 0x100; c <= 0x17F; ++c)
        all.push_back((UInt16)c);
    // The list holds 26 + 26 + 62 + 24 + 25 + 64 + 128 = 355 letters, the limit for skip + count.
    EXPECT_LE(skip + count, all.size());
    return std::vector<UInt16>(all.begin() + (ptrdiff_t)skip, all.begin() + (ptrdiff_t)(skip + count));
}

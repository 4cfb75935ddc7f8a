// RenderGlyphBitmap against FreeType itself: for each case the test opens the face the search must
// choose, sets the size, transform and load flags the rendering mode stands for, and renders; the
// glue must give the same bytes, sizes and pitch, and the quad and advance of the formulas.
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Text/FontFaceSearch.h"
#include "Runtime/Text/FreeTypeLibrary.h"
#include "Runtime/Text/GlyphRendering.h"
#include "Runtime/Text/Tests/FontTestSupport.h"

#include FT_BITMAP_H

namespace
{
struct Reference
{
    int width = 0, rows = 0, pitch = 0, left = 0, top = 0;
    long advance = 0;
    std::vector<unsigned char> bytes; // width bytes of each row, rows top to bottom
};

// Load flags and render modes by FreeType's published values: no hinting 2, monochrome target
// render mode 2 in bits 16-19.
Reference RenderWithFreeType(const std::string& path, int code, int size, bool shear, bool stretch, int mode)
{
    FT_Library library;
    EXPECT_EQ(0, FT_Init_FreeType(&library));
    FT_Face face;
    EXPECT_EQ(0, FT_New_Face(library, path.c_str(), 0, &face));
    FT_Matrix matrix = {stretch ? 0x14000 : 0x10000, shear ? 0x4000 : 0, 0, 0x10000};
    FT_Set_Transform(face, &matrix, nullptr);
    FT_Set_Char_Size(face, 0, size * 64, 72, 72);
    const int loadFlags = mode == 1 ? 0 : mode == 2 ? 0x20000 : 2;
    EXPECT_EQ(0, FT_Load_Glyph(face, FT_Get_Char_Index(face, code), loadFlags));
    EXPECT_EQ(0, FT_Render_Glyph(face->glyph, mode == 2 ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL));
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    Reference reference;
    reference.width = bitmap.width;
    reference.rows = bitmap.rows;
    reference.left = face->glyph->bitmap_left;
    reference.top = face->glyph->bitmap_top;
    reference.advance = face->glyph->advance.x;
    if (mode == 2)
    {
        // One bit per pixel, most significant first: as bytes, 0 or 255, each row padded to 4.
        EXPECT_EQ(FT_PIXEL_MODE_MONO, bitmap.pixel_mode);
        reference.pitch = (int)((bitmap.width + 3) / 4 * 4);
        for (unsigned y = 0; y < bitmap.rows; ++y)
            for (unsigned x = 0; x < bitmap.width; ++x)
                reference.bytes.push_back((bitmap.buffer[y * bitmap.pitch + x / 8] >> (7 - x % 8)) & 1 ? 255 : 0);
    }
    else
    {
        EXPECT_EQ(FT_PIXEL_MODE_GRAY, bitmap.pixel_mode);
        reference.pitch = bitmap.pitch;
        for (unsigned y = 0; y < bitmap.rows; ++y)
            reference.bytes.insert(reference.bytes.end(), bitmap.buffer + y * bitmap.pitch,
                                   bitmap.buffer + y * bitmap.pitch + bitmap.width);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return reference;
}

// DejaVu Sans regular embedded in the font, regular and bold in the system's folder, no italic
// anywhere.
class GlyphRendering : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CopyFile(DejaVuSansPath(), folder + "/DejaVuSans.ttf");
        CopyFile(DejaVuSansBoldPath(), folder + "/DejaVuSans-Bold.ttf");
        font.data = ReadBytes(DejaVuSansPath());
        font.names = {"DejaVu Sans"};
        font.ascent = 12.5f;
        LoadFontFromMemory(font);
    }

    std::string folder = MakeFixtureFolder("rendering");
    FreeTypeModuleFixture module{{folder}};
    TestFont font;
};

TEST_F(GlyphRendering, MatchesFreeTypeForEachCharacterSizeStyleAndMode)
{
    const int codes[] = {'A', 'g', 'W', 0xE9, '%', 0x416};
    const int sizes[] = {8, 16, 33};
    for (int mode = 0; mode < 4; ++mode)
    {
        font.renderingMode = mode;
        for (int code : codes)
            for (int size : sizes)
                for (int style = 0; style < 4; ++style)
                {
                    SCOPED_TRACE(testing::Message() << "code " << code << " size " << size << " style " << style
                                                    << " mode " << mode);
                    // Bold alone finds the bold file, drawn as it is; italic has no face and shears
                    // the regular one, and bold italic falls back to regular, stretched and sheared.
                    const bool boldFile = style == 1;
                    const Reference expected =
                        RenderWithFreeType(boldFile ? DejaVuSansBoldPath() : DejaVuSansPath(), code, size,
                                           (style & 2) != 0, style == 3, mode);
                    int width = -1, height = -1, pitch = -1;
                    Rectf vert(-1, -1, -1, -1);
                    float advance = -1;
                    const unsigned char* pixels =
                        RenderGlyphBitmap(font, width, height, pitch, vert, advance, code, size, style);
                    ASSERT_NE(nullptr, pixels);
                    EXPECT_EQ(expected.width, width);
                    EXPECT_EQ(expected.rows, height);
                    EXPECT_EQ(expected.pitch, pitch);
                    std::vector<unsigned char> bytes;
                    for (int y = 0; y < height; ++y)
                        bytes.insert(bytes.end(), pixels + y * pitch, pixels + y * pitch + width);
                    EXPECT_EQ(expected.bytes, bytes);
                    EXPECT_EQ(Rectf((float)expected.left, (float)expected.top - 12.5f, (float)expected.width,
                                    -(float)expected.rows),
                              vert);
                    EXPECT_EQ((float)std::floor(expected.advance / 64.0 + 0.5), advance);
                }
    }
}

TEST_F(GlyphRendering, SizeZeroIsTheFontsOwn)
{
    font.fontSize = 21;
    int width, height, pitch;
    Rectf vert;
    float advance;
    ASSERT_NE(nullptr, RenderGlyphBitmap(font, width, height, pitch, vert, advance, 'H', 0, 0));
    const Reference expected = RenderWithFreeType(DejaVuSansPath(), 'H', 21, false, false, 0);
    EXPECT_EQ(expected.rows, height);
    EXPECT_EQ((float)std::floor(expected.advance / 64.0 + 0.5), advance);
}

TEST_F(GlyphRendering, ASpaceHasNoBitmapButAnAdvance)
{
    int width = -1, height = -1, pitch = -1;
    Rectf vert(-1, -1, -1, -1);
    float advance = -1;
    EXPECT_EQ(nullptr, RenderGlyphBitmap(font, width, height, pitch, vert, advance, ' ', 16, 0));
    EXPECT_EQ(0, width);
    EXPECT_EQ(0, height);
    // DejaVu Sans's space is 651 of 2048 units: 5.09 pixels at 16.
    EXPECT_EQ(5.0f, advance);
}

TEST_F(GlyphRendering, ACharacterNoFaceDrawsLeavesTheOutputs)
{
    TestFont builtin;
    builtin.data = ReadBytes(DejaVuSansPath());
    builtin.names = {"DejaVu Sans"};
    LoadFontFromMemory(builtin);
    static TestFont* s_Builtin;
    s_Builtin = &builtin;
    SetBuiltinFontLookup([]() -> FontFaceOwner* { return s_Builtin; });
    int width = -1, height = -2, pitch = -3;
    Rectf vert(-1, -2, -3, -4);
    float advance = -5;
    // A private-use code point DejaVu Sans does not draw.
    EXPECT_EQ(nullptr, RenderGlyphBitmap(font, width, height, pitch, vert, advance, 0xE0FF, 16, 0));
    EXPECT_EQ(-1, width);
    EXPECT_EQ(-2, height);
    EXPECT_EQ(-3, pitch);
    EXPECT_EQ(Rectf(-1, -2, -3, -4), vert);
    EXPECT_EQ(-5.0f, advance);
    SetBuiltinFontLookup(nullptr);
}

// A font whose own names and faces draw nothing takes the built-in font's faces, still under its
// own names.
TEST(GlyphRenderingBuiltin, TheBuiltinFontDrawsWhatTheFontCannot)
{
    FreeTypeModuleFixture module; // no system font folders
    TestFont builtin;
    builtin.data = ReadBytes(DejaVuSansPath());
    builtin.names = {"Built-in"};
    LoadFontFromMemory(builtin);
    ASSERT_EQ("DejaVu Sans", builtin.names[0]);
    static TestFont* s_Builtin;
    s_Builtin = &builtin;

    TestFont font;
    font.names = {"DejaVu Sans"};
    int width = 0, height = 0, pitch = 0;
    Rectf vert;
    float advance = 0;
    EXPECT_EQ(nullptr, RenderGlyphBitmap(font, width, height, pitch, vert, advance, 'A', 16, 0));
    SetBuiltinFontLookup([]() -> FontFaceOwner* { return s_Builtin; });
    EXPECT_NE(nullptr, RenderGlyphBitmap(font, width, height, pitch, vert, advance, 'A', 16, 0));
    // The requesting font's names are searched in the built-in font's cache: a name only the
    // built-in font has is not tried.
    font.names = {"Built-in"};
    EXPECT_EQ(nullptr, RenderGlyphBitmap(font, width, height, pitch, vert, advance, 'A', 16, 0));
    SetBuiltinFontLookup(nullptr);
}

TEST_F(GlyphRendering, MonochromeGlyphsShareOneConversionBitmap)
{
    font.renderingMode = 2;
    int width, height, pitch;
    Rectf vert;
    float advance;
    const unsigned char* first = RenderGlyphBitmap(font, width, height, pitch, vert, advance, 'M', 40, 0);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(GetFreeTypeConversionBitmap()->buffer, first);
    const unsigned char* second = RenderGlyphBitmap(font, width, height, pitch, vert, advance, 'i', 12, 0);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(GetFreeTypeConversionBitmap()->buffer, second);
    // Grey glyphs are the glyph slot's own.
    font.renderingMode = 0;
    FT_Face face = nullptr;
    ASSERT_TRUE(font.cache.Find(FontFaceKey("DejaVu Sans", 0), face));
    EXPECT_EQ(face->glyph->bitmap.buffer, RenderGlyphBitmap(font, width, height, pitch, vert, advance, 'M', 40, 0));
}

TEST(GlyphLoadFlags, FollowTheRenderingMode)
{
    CoreTesting::LogCapture log;
    const struct
    {
        int mode;
        int flags;
        bool unknown;
    } rows[] = {{0, 2, false}, {1, 0, false}, {2, 0x20000, false}, {3, 2, false}, {4, 2, true}, {-1, 2, true}};
    for (const auto& row : rows)
    {
        log.Clear();
        EXPECT_EQ(row.flags, GetFreeTypeLoadFlags(row.mode)) << row.mode;
        EXPECT_EQ(row.unknown ? 1 : 0, log.Count("Unknown font rendering mode.")) << row.mode;
    }
}
} // namespace

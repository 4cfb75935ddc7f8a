// The sprite text fonts the tool draws: each character's box, offsets and advance are FreeType's own
// for the built-in font at that size (asked of FreeType here), its pixels in the atlas are the
// glyph's coverage in its ink over clear paper, nothing else is drawn, and requests the tool cannot
// serve are refused naming what is wrong.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <sstream>

#include "Tools/bundle-assemble/BitmapFontPicture.h"

namespace
{
// One parsed "char" line of the font definition, in pixels. x and y are the corner of the
// character's box in the atlas; the offsets and the advance place it in a line of text.
struct CharLine
{
    int x = 0, y = 0, width = 0, height = 0, xoffset = 0, yoffset = 0, xadvance = 0;
};

// Sorts the definition's lines: those starting "char id=" go into the map under their character
// code, the rest are appended to header with their line ends put back. header is added to and not
// cleared, so the caller passes an empty string.
std::map<int, CharLine> CharLines(const std::string& definition, std::string& header)
{
    std::map<int, CharLine> lines;
    std::istringstream in(definition);
    std::string line;
    while (std::getline(in, line))
    {
        if (line.rfind("char id=", 0) != 0)
        {
            header += line + "\n";
            continue;
        }
        CharLine c;
        int id = 0;
        // sscanf returns how many numbers it stored, so 8 means that the whole line was
        // understood. A blank in the format accepts a run of blanks, so padded columns parse too.
        EXPECT_EQ(std::sscanf(line.c_str(), "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d", &id, &c.x,
                              &c.y, &c.width, &c.height, &c.xoffset, &c.yoffset, &c.xadvance),
                  8)
            << line;
        // A repeated id would overwrite the earlier line, so the size of the map counts distinct
        // characters.
        lines[id] = c;
    }
    return lines;
}

// The two inks are what the tests turn on: two characters get one ink each, while three characters
// match neither "one ink" nor "one for each".
BitmapFontRequest Request(const std::string& characters, int atlas)
{
    BitmapFontRequest request;
    request.fontFile = CORVA_BUILTIN_FONT_FILE;
    request.face = "Test";
    request.characters = characters;
    request.pageFile = "Test.png";
    request.pixelSize = 32;
    request.atlasSize = atlas;
    request.inks = {{250, 60, 60, 255}, {60, 230, 90, 255}};
    return request;
}
} // namespace

TEST(BitmapFontPictureTest, EachGlyphIsFreeTypesOwnInItsInkAndNothingElseIsDrawn)
{
    std::vector<UInt8> rgba;
    std::string definition, error;
    ASSERT_TRUE(DrawBitmapFont(Request("07", 128), rgba, definition, error)) << error;
    ASSERT_EQ(rgba.size(), size_t(128 * 128 * 4));
    std::string header;
    const std::map<int, CharLine> chars = CharLines(definition, header);
    ASSERT_EQ(chars.size(), 2u) << definition;

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    ASSERT_EQ(FT_New_Face(library, CORVA_BUILTIN_FONT_FILE, 0, &face), 0);
    ASSERT_EQ(FT_Set_Pixel_Sizes(face, 0, 32), 0);
    // FreeType keeps its metrics in 64ths of a pixel, so the shift by 6 yields whole pixels: 1920
    // becomes 30.
    const int ascender = int(face->size->metrics.ascender >> 6);
    EXPECT_NE(header.find("common lineHeight=" + std::to_string(face->size->metrics.height >> 6) + " base=" +
                          std::to_string(ascender) + " scaleW=128 scaleH=128 pages=1"),
              std::string::npos)
        << header;
    EXPECT_NE(header.find("info face=\"Test\" size=32"), std::string::npos) << header;
    EXPECT_NE(header.find("page id=0 file=\"Test.png\""), std::string::npos) << header;
    // Marks the pixels inside the glyph boxes, so that the loop at the end can demand that all the
    // others are clear.
    std::vector<bool> covered(128 * 128, false);
    const UInt8 inks[2][4] = {{250, 60, 60, 255}, {60, 230, 90, 255}};
    int k = 0;
    for (char c : std::string("07"))
    {
        // Each load reuses the face's one glyph slot, so a character must be compared completely
        // before the next is loaded.
        ASSERT_EQ(FT_Load_Char(face, FT_ULong(c), FT_LOAD_RENDER), 0);
        const FT_GlyphSlot glyph = face->glyph;
        const CharLine& line = chars.at(int(c));
        EXPECT_EQ(line.width, int(glyph->bitmap.width)) << c;
        EXPECT_EQ(line.height, int(glyph->bitmap.rows)) << c;
        EXPECT_EQ(line.xoffset, glyph->bitmap_left) << c;
        // bitmap_top counts up from the baseline, while yoffset counts down from the top of the
        // line. With an ascender of 30 and a top of 24 the offset is 6.
        EXPECT_EQ(line.yoffset, ascender - glyph->bitmap_top) << c;
        EXPECT_EQ(line.xadvance, int(glyph->advance.x >> 6)) << c;
        for (int y = 0; y < line.height; ++y)
            for (int x = 0; x < line.width; ++x)
            {
                // Rows are pitch bytes apart, which can be more than the width.
                const int coverage = glyph->bitmap.buffer[y * glyph->bitmap.pitch + x];
                const UInt8* pixel = &rgba[(size_t(line.y + y) * 128 + size_t(line.x + x)) * 4];
                covered[size_t(line.y + y) * 128 + size_t(line.x + x)] = true;
                // The inks' alpha is 255, so the rounded product is the coverage itself: (255 *
                // 100 + 127) / 255 is 100.
                ASSERT_EQ(int(pixel[3]), (255 * coverage + 127) / 255) << c << " at " << x << ", " << y;
                if (coverage > 0)
                    for (int ch = 0; ch < 3; ++ch)
                        ASSERT_EQ(pixel[ch], inks[k][ch]) << c;
            }
        ++k;
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    for (size_t p = 0; p < covered.size(); ++p)
        if (!covered[p])
            ASSERT_EQ(rgba[p * 4 + 3], 0) << "pixel " << p << " outside the glyphs";
    // Two pixels apart, in a row.
    EXPECT_EQ(chars.at('0').x, 2);
    // The second box starts where the first one ends plus the gap of two.
    EXPECT_EQ(chars.at('7').x, chars.at('0').x + chars.at('0').width + 2);
}

TEST(BitmapFontPictureTest, RequestsTheToolCannotServeAreRefused)
{
    std::vector<UInt8> rgba;
    std::string definition, error;
    EXPECT_FALSE(DrawBitmapFont(Request("00", 128), rgba, definition, error));
    EXPECT_EQ(error, "the characters must be printable ASCII, each once; '0' is not");
    // A tab is one character and not repeated, but it lies outside printable ASCII.
    EXPECT_FALSE(DrawBitmapFont(Request("0\t", 128), rgba, definition, error));
    EXPECT_FALSE(DrawBitmapFont(Request("01", 16), rgba, definition, error));
    EXPECT_EQ(error, "the glyphs at 32 pixels do not fit an atlas of 16 x 16");
    // Three characters meet two inks here, and the atlas is large enough, so the inks are the only
    // reason to refuse.
    EXPECT_FALSE(DrawBitmapFont(Request("012", 128), rgba, definition, error));
    EXPECT_EQ(error, "the font needs one ink or one for each of its 3 characters");
    BitmapFontRequest missing = Request("01", 128);
    missing.fontFile = "/nonexistent/font.ttf";
    EXPECT_FALSE(DrawBitmapFont(missing, rgba, definition, error));
    EXPECT_EQ(error, "the font /nonexistent/font.ttf cannot be opened at 32 pixels");
}

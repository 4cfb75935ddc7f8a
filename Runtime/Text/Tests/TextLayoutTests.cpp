// The text layout on the static fixture font (every value worked out by hand from the font's
// chosen metrics) and on DejaVu Sans as a dynamic font against FreeType's own advances.
#include <cfloat>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextLayoutContext.h"
#include "Runtime/Text/Tests/DynamicFontTestSupport.h"
#include "Runtime/Text/Tests/TextTestFonts.h"

using namespace TextTesting;

namespace
{
// Arguments of one layout, with defaults that leave the text alone: a wrap width of 0 does not
// wrap, FLT_MAX cuts nothing, and font size 0 uses the font's own size (10 in the fixture, 16 for
// DejaVu). The four colour channels differ, so a swapped channel shows up in a vertex check.
struct Settings
{
    float wrapWidth = 0.0f;
    float maxHeight = FLT_MAX;
    bool richText = false;
    int alignment = 0;
    bool snap = false;
    int tabSize = 16;
    float lineSpacing = 1.0f;
    int fontSize = 0;
    int style = 0;
    float scale = 1.0f;
    ColorRGBA32 color = ColorRGBA32(10, 20, 30, 40);
};

// A finished layout with the buffer it writes to. The context still works on vertices after its
// constructor returns, so the buffer is declared first: members are destroyed in reverse order,
// and layout then goes before the memory it uses.
struct Laid
{
    dynamic_array<UIVertex> vertices{kMemFont};
    std::unique_ptr<TextLayoutContext> layout;
    bool prepared = false;
    bool complete = false;

    const Vector2f& Caret(int i) const { return layout->GetCharacterPositions()[(size_t)i]; }
    // A character has four consecutive vertices, so character i starts at vertex 4 * i, even when
    // nothing is drawn for it.
    const Vector3f& Position(int vertex) const { return vertices[(size_t)vertex].position; }
    std::vector<int> LineStarts() const
    {
        const auto& starts = layout->GetLineStarts();
        return std::vector<int>(starts.begin(), starts.end());
    }
    std::vector<float> LineHeights() const
    {
        const auto& heights = layout->GetLineHeights();
        return std::vector<float>(heights.begin(), heights.end());
    }
    // A material without triangles gives an empty vector, as material 1 does in MaterialTags.
    std::vector<uint16_t> Indices(int material) const
    {
        const uint16_t* data = layout->GetIndexData(material);
        return std::vector<uint16_t>(data, data + layout->GetIndexCount(material));
    }
};

std::unique_ptr<Laid> Lay(Font& font, const std::u16string& text, const Settings& s = Settings())
{
    // Held by pointer so that vertices keeps its address when the result is returned.
    auto laid = std::make_unique<Laid>();
    laid->layout = std::make_unique<TextLayoutContext>(Text(text), font, s.color, s.fontSize,
                                                       Vector2f(s.wrapWidth, s.maxHeight), s.richText, s.style,
                                                       s.lineSpacing, s.alignment, s.tabSize, s.snap, s.scale, 0,
                                                       laid->vertices);
    // The two steps run apart so that a test can tell a text that could not be prepared from one
    // that was prepared but did not fit.
    laid->prepared = laid->layout->Prepare();
    laid->complete = laid->layout->Layout();
    return laid;
}

// Corners run top left, top right, bottom right, bottom left, with y growing downwards from the
// top of the first line.
void ExpectQuad(const Laid& laid, int character, const std::vector<Vector2f>& corners)
{
    for (int v = 0; v < 4; ++v)
    {
        SCOPED_TRACE(testing::Message() << "character " << character << " vertex " << v);
        const Vector3f& p = laid.Position(4 * character + v);
        EXPECT_FLOAT_EQ(p.x, corners[(size_t)v].x);
        EXPECT_FLOAT_EQ(p.y, corners[(size_t)v].y);
        EXPECT_EQ(p.z, 0.0f);
    }
}

// Spaces, tabs, tag characters and the end position draw nothing but still hold four vertices, all
// at one point; this keeps the 4 * character indexing valid.
void ExpectCollapsed(const Laid& laid, int character, float x, float y)
{
    ExpectQuad(laid, character, {{x, y}, {x, y}, {x, y}, {x, y}});
}

void ExpectUVs(const Laid& laid, int character, const std::vector<Vector2f>& uvs)
{
    for (int v = 0; v < 4; ++v)
    {
        SCOPED_TRACE(testing::Message() << "character " << character << " uv " << v);
        EXPECT_EQ(laid.vertices[(size_t)(4 * character + v)].uv, uvs[(size_t)v]);
    }
}

// An uncut layout has one caret more than it has characters, the last being the end of the text.
// The size is asserted first because the loop could otherwise read past the shorter array; a
// failure leaves this helper, not the test.
void ExpectCarets(const Laid& laid, const std::vector<Vector2f>& carets)
{
    ASSERT_EQ(laid.layout->GetCharacterPositions().size(), carets.size());
    for (size_t i = 0; i < carets.size(); ++i)
    {
        SCOPED_TRACE(testing::Message() << "caret " << i);
        EXPECT_FLOAT_EQ(laid.Caret((int)i).x, carets[i].x);
        EXPECT_FLOAT_EQ(laid.Caret((int)i).y, carets[i].y);
    }
}

// The quad of a fixture glyph with the pen at (x, y): corners (x + vx, y - vy) and so on.
std::vector<Vector2f> GlyphQuad(float x, float y, const Rectf& vert)
{
    // The font's rectangles have y upwards and the layout has y downwards, hence the subtractions.
    // 'a' is (1, -1, 4, -6): with the pen at (0, 0) its top is 0 + 1 = 1 and its bottom 0 + 1 + 6
    // = 7.
    return {{x + vert.x, y - vert.y},
            {x + vert.x + vert.width, y - vert.y},
            {x + vert.x + vert.width, y - vert.y - vert.height},
            {x + vert.x, y - vert.y - vert.height}};
}
// The same rectangles as in FixtureFont's constructor; a change there has to be made here too.
const Rectf kA(1, -1, 4, -6);
const Rectf kC(0, 0, 5, -8);
const Rectf kW(0, 0, 11, -8);

class TextLayoutFixtureFont : public ::testing::Test
{
protected:
    // Must stand before font, which is bound to it. gtest builds a new object for each test, so a
    // test may change the font without affecting the next.
    FixtureFont fixture;
    Font& font = fixture.font();
};
} // namespace

TEST_F(TextLayoutFixtureFont, EmptyTextIsOneLine)
{
    const auto laid = Lay(font, u"");
    EXPECT_TRUE(laid->prepared);
    EXPECT_TRUE(laid->complete);
    EXPECT_EQ(laid->layout->GetVertexCount(), 4);
    ExpectCarets(*laid, {{0, 0}});
    ExpectCollapsed(*laid, 0, 0, 0);
    EXPECT_EQ(laid->LineStarts(), std::vector<int>{0});
    EXPECT_EQ(laid->LineHeights(), std::vector<float>{12.0f});
    EXPECT_EQ(laid->layout->GetBounds(), Rectf(0, 0, 0, 12));
}

// The pair's -1.5 applies even with a space between the letters, and it moves the quad and what
// follows it but not the caret of 'b'.
TEST_F(TextLayoutFixtureFont, KernedPairAcrossASpace)
{
    const auto laid = Lay(font, u"a b");
    EXPECT_TRUE(laid->complete);
    ASSERT_EQ(laid->layout->GetVertexCount(), 16);
    // 'a' at 0; the space at 6; 'b''s caret at 6 + 4, its quad kerned to 8.5; the end at 15.5.
    ExpectCarets(*laid, {{0, 0}, {6, 0}, {10, 0}, {15.5f, 0}});
    ExpectQuad(*laid, 0, {{1, 1}, {5, 1}, {5, 7}, {1, 7}});
    ExpectCollapsed(*laid, 1, 6, 0);
    ExpectQuad(*laid, 2, {{8.5f, 2}, {14.5f, 2}, {14.5f, 7}, {8.5f, 7}});
    ExpectCollapsed(*laid, 3, 15.5f, 0);
    ExpectUVs(*laid, 0, {{0, 0.75f}, {0.25f, 0.75f}, {0.25f, 0.5f}, {0, 0.5f}});
    // 'b' lies transposed: vertices 0 and 2 trade their uvs.
    ExpectUVs(*laid, 2, {{0.5f, 0.5f}, {0.5f, 0.75f}, {0.25f, 0.75f}, {0.25f, 0.5f}});
    // The vertices of 'a' and 'b'; the collapsed ones of the space and the end are left out.
    for (int v : {0, 1, 2, 3, 8, 9, 10, 11})
    {
        EXPECT_EQ(laid->vertices[(size_t)v].color.r, 10);
        EXPECT_EQ(laid->vertices[(size_t)v].color.a, 40);
    }
    const std::vector<float> advances(laid->layout->GetCharacterAdvances().begin(),
                                      laid->layout->GetCharacterAdvances().end());
    // Advances are the font's plain widths: the kerning is not in them, and the end has 0.
    EXPECT_EQ(advances, (std::vector<float>{6, 4, 7, 0}));
    // Two triangles for each drawn quad. The second quad's indices start from vertex 8 because 4
    // to 7 belong to the space, which gets no triangles.
    EXPECT_EQ(laid->Indices(0), (std::vector<uint16_t>{1, 2, 0, 2, 3, 0, 9, 10, 8, 10, 11, 8}));
    EXPECT_EQ(laid->layout->GetMaterialCount(), 1);
    // The width is the sum 6 + 4 + 7 of the advances, so the kerning that puts the last caret at
    // 15.5 does not narrow the bounds.
    EXPECT_EQ(laid->layout->GetBounds(), Rectf(0, 0, 17, 12));
}

TEST_F(TextLayoutFixtureFont, KerningMatchesWholeCharacters)
{
    // U+0161's low byte is 'a': the pair ('a', 'b') is not its pair.
    const auto laid = Lay(font, u"\u0161b");
    // The fixture has no glyph for U+0161, so it advances by nothing and 'b' starts at 0; a
    // comparison of low bytes would have put it at -1.5.
    ExpectQuad(*laid, 1, {{0, 2}, {6, 2}, {6, 7}, {0, 7}});
    const auto kerned = Lay(font, u"ab");
    ExpectQuad(*kerned, 1, {{4.5f, 2}, {10.5f, 2}, {10.5f, 7}, {4.5f, 7}});
}

TEST_F(TextLayoutFixtureFont, KerningIsScaledToThePixelSize)
{
    // A dynamic font at twice its size doubles the pair's value; snapping rounds it.
    font.SetConvertCase(Font::kDynamicFont);
    font.SetFontSize(10);
    Settings s;
    // The kerning values are stated for size 10, so at size 20 the pair is worth -1.5 x 20 / 10 =
    // -3.
    s.fontSize = 20;
    const auto laid = Lay(font, u"ab", s);
    // No glyphs at size 20 (nothing renders them): 'b' stands at the kerning alone.
    EXPECT_FLOAT_EQ(laid->Position(4).x, -3.0f);
    // -1.25 doubles to -2.5, and snapping takes that half up to -2, not away from zero to -3.
    font.GetKerningValues()[0].value = -1.25f;
    // The values were edited in place, so the lookup is built again before the next layout, as in
    // FixtureFont's constructor.
    font.RebuildCharacterLookup();
    s.snap = true;
    const auto snapped = Lay(font, u"ab", s);
    EXPECT_FLOAT_EQ(snapped->Position(4).x, -2.0f);
}

TEST_F(TextLayoutFixtureFont, TabsStopAtMultiplesOfTheTabSize)
{
    const auto laid = Lay(font, u"c\tc");
    // The tab's caret stays at 5, where the tab begins, while its collapsed quad sits at 16, where
    // it ends.
    ExpectCarets(*laid, {{0, 0}, {5, 0}, {16, 0}, {21, 0}});
    ExpectCollapsed(*laid, 1, 16, 0);
    ExpectQuad(*laid, 2, GlyphQuad(16, 0, kC));
    EXPECT_EQ(laid->layout->GetBounds(), Rectf(0, 0, 21, 12));

    // A tab that would pass the wrap width starts a new line a tab wide.
    Settings s;
    // Four 'c' reach 20 and the next stop is 32, past 22. The tab itself remains on the first line
    // with its caret at 20; the new line starts with the character after it, index 5, at x 16.
    s.wrapWidth = 22;
    const auto wrapped = Lay(font, u"cccc\tc", s);
    EXPECT_EQ(wrapped->LineStarts(), (std::vector<int>{0, 5}));
    ExpectCollapsed(*wrapped, 4, 20, 0);
    ExpectCarets(*wrapped, {{0, 0}, {5, 0}, {10, 0}, {15, 0}, {20, 0}, {16, 12}, {21, 12}});
    EXPECT_EQ(wrapped->layout->GetBounds(), Rectf(0, 0, 21, 24));
}

TEST_F(TextLayoutFixtureFont, TrailingSpacesDoNotCountToAlignment)
{
    Settings s;
    s.alignment = 2;
    const auto laid = Lay(font, u"cc  ", s);
    // Right alignment puts the end of "cc", 10 wide, at x 0. The spaces hang over to 4 and 8, and
    // the bounds leave them out.
    ExpectCarets(*laid, {{-10, 0}, {-5, 0}, {0, 0}, {4, 0}, {8, 0}});
    ExpectQuad(*laid, 0, GlyphQuad(-10, 0, kC));
    EXPECT_EQ(laid->layout->GetBounds(), Rectf(-10, 0, 10, 12));
}

TEST_F(TextLayoutFixtureFont, Alignments)
{
    // Alignments 0, 1 and 2 put a line's left edge, centre or right edge at x 0. 'W' is 11 wide,
    // so centring moves it by 5.5, which snapping turns into 6; the other two shifts are whole
    // already and come out the same either way.
    const struct
    {
        int alignment;
        bool snap;
        float shift;
        Rectf bounds;
    } cases[] = {
        {0, false, 0.0f, Rectf(0, 0, 11, 12)},   {0, true, 0.0f, Rectf(0, 0, 11, 12)},
        {1, false, -5.5f, Rectf(-5.5f, 0, 11, 12)}, {1, true, -6.0f, Rectf(-6, 0, 11, 12)},
        {2, false, -11.0f, Rectf(-11, 0, 11, 12)}, {2, true, -11.0f, Rectf(-11, 0, 11, 12)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "alignment " << c.alignment << " snap " << c.snap);
        Settings s;
        s.alignment = c.alignment;
        s.snap = c.snap;
        const auto laid = Lay(font, u"W", s);
        ExpectCarets(*laid, {{c.shift, 0}, {c.shift + 11, 0}});
        ExpectQuad(*laid, 0, GlyphQuad(c.shift, 0, kW));
        EXPECT_EQ(laid->layout->GetBounds(), c.bounds);
    }
}

TEST_F(TextLayoutFixtureFont, NewLines)
{
    const auto laid = Lay(font, u"c\nc");
    // The line break has a caret of its own at the end of its line, x 5, and the next line starts
    // at the character after it.
    ExpectCarets(*laid, {{0, 0}, {5, 0}, {0, 12}, {5, 12}});
    ExpectQuad(*laid, 2, GlyphQuad(0, 12, kC));
    EXPECT_EQ(laid->LineStarts(), (std::vector<int>{0, 2}));
    EXPECT_EQ(laid->LineHeights(), (std::vector<float>{12, 12}));
    EXPECT_EQ(laid->layout->GetBounds(), Rectf(0, 0, 5, 24));

    Settings s;
    // The spacing factor stretches the step between lines, 12 x 1.5 = 18, and leaves the first
    // line at 0.
    s.lineSpacing = 1.5f;
    const auto spaced = Lay(font, u"c\nc", s);
    ExpectCarets(*spaced, {{0, 0}, {5, 0}, {0, 18}, {5, 18}});
}

TEST_F(TextLayoutFixtureFont, WrapsBeforeWordsAndBreaksLongOnes)
{
    Settings s;
    s.wrapWidth = 20;
    const auto laid = Lay(font, u"cc WWW", s);
    EXPECT_TRUE(laid->complete);
    // After "cc " the pen is at 14 and 'W' would end at 25, past 20, so the word moves down. Two
    // 'W' need 22 and do not fit either, so the word then takes a line for each letter.
    ExpectCarets(*laid, {{0, 0}, {5, 0}, {10, 0}, {0, 12}, {0, 24}, {0, 36}, {11, 36}});
    ExpectQuad(*laid, 3, GlyphQuad(0, 12, kW));
    ExpectQuad(*laid, 4, GlyphQuad(0, 24, kW));
    ExpectQuad(*laid, 5, GlyphQuad(0, 36, kW));
    EXPECT_EQ(laid->LineStarts(), (std::vector<int>{0, 3, 4, 5}));
    EXPECT_EQ(laid->LineHeights(), (std::vector<float>{12, 12, 12, 12}));
    // The widest line counts its trailing space.
    EXPECT_EQ(laid->layout->GetBounds(), Rectf(0, 0, 14, 48));

    // A glyph wider than the wrap width at a line's start leaves an empty line before it.
    s.wrapWidth = 10;
    const auto wide = Lay(font, u"W", s);
    // Both lines start at character 0, so line starts may repeat; code that takes line lengths
    // from their differences gets 0 for the first line.
    EXPECT_EQ(wide->LineStarts(), (std::vector<int>{0, 0}));
    ExpectCarets(*wide, {{0, 12}, {11, 12}});
    EXPECT_EQ(wide->layout->GetBounds(), Rectf(0, 0, 11, 24));
}

TEST_F(TextLayoutFixtureFont, CentredWrappedLinesAlignWithoutTheirTrailingSpace)
{
    Settings s;
    s.wrapWidth = 20;
    // Lines are centred on x 0, not within the wrap width of 20.
    s.alignment = 1;
    const auto laid = Lay(font, u"cc W", s);
    // "cc" is 10 wide: moved left by 5; "W" by 5.5.
    ExpectCarets(*laid, {{-5, 0}, {0, 0}, {5, 0}, {-5.5f, 12}, {5.5f, 12}});
}

TEST_F(TextLayoutFixtureFont, MaxHeightCutsTheWordOfTheNextLine)
{
    Settings s;
    s.wrapWidth = 20;
    s.maxHeight = 30;
    // Two lines take 24 of the 30 units and a third would need 36. The six characters before the
    // third line keep 6 x 4 = 24 vertices; neither the cut word nor an end position remains.
    const auto laid = Lay(font, u"cc cc cc cc", s);
    EXPECT_TRUE(laid->prepared);
    EXPECT_FALSE(laid->complete);
    // "cc " on two lines; the third line's word goes with its quads and triangles.
    EXPECT_EQ(laid->layout->GetVertexCount(), 24);
    EXPECT_EQ(laid->LineStarts(), (std::vector<int>{0, 3}));
    // Four visible letters remain at six indices each; the spaces add none.
    EXPECT_EQ(laid->layout->GetIndexCount(0), 6u * 4u);
    // An index of 24 or more would point past the vertices that were kept.
    for (uint16_t index : laid->Indices(0))
        EXPECT_LT(index, 24);

    // Below one line, an unforced generation lays out nothing.
    dynamic_array<UIVertex> vertices(kMemFont);
    TextLayoutContext small(Text(u"cc"), font, ColorRGBA32(255, 255, 255, 255), 0, Vector2f(0, 5), false, 0, 1.0f, 0,
                            16, false, 1.0f, 0, vertices);
    // The limit of 5 is lower than one line of 12.
    EXPECT_FALSE(small.Generate(false));
    EXPECT_EQ(small.GetVertexCount(), 0);
    EXPECT_TRUE(small.GetLineStarts().empty());
    dynamic_array<UIVertex> forcedVertices(kMemFont);
    TextLayoutContext forced(Text(u"cc"), font, ColorRGBA32(255, 255, 255, 255), 0, Vector2f(0, 5), false, 0, 1.0f, 0,
                             16, false, 1.0f, 0, forcedVertices);
    // Forced, the first line is laid out although it is higher than the limit, and the text counts
    // as fitting: two letters and the end, 3 x 4 vertices.
    EXPECT_TRUE(forced.Generate(true));
    EXPECT_EQ(forced.GetVertexCount(), 12);
}

TEST_F(TextLayoutFixtureFont, SizeTagsOnAStaticFontKeepTheGlyphsButNotTheLineHeight)
{
    CoreTesting::LogCapture log;
    Settings s;
    s.richText = true;
    // "<size=20>" covers 0-8, 'a' is 9, "</size>" 10-16, the end 17.
    const auto laid = Lay(font, u"<size=20>a</size>", s);
    // Tags keep their characters: 17 in all and the end make 18 x 4 vertices.
    EXPECT_EQ(laid->layout->GetVertexCount(), 72);
    EXPECT_GT(log.Count("Font size and style overrides are only supported for dynamic fonts."), 0);
    // The line is 24 high at size 20: everything on it moves down by 24 - 12.
    ExpectQuad(*laid, 9, GlyphQuad(0, 12, kA));
    EXPECT_FLOAT_EQ(laid->Caret(9).y, 12.0f);
    for (int i = 0; i < 9; ++i)
        ExpectCollapsed(*laid, i, 0, 12);
    EXPECT_EQ(laid->LineHeights(), std::vector<float>{24});
    // The size tag raises the line to 12 x 20 / 10 = 24, but the glyph keeps its own advance of 6.
    EXPECT_EQ(laid->layout->GetBounds(), Rectf(0, 0, 6, 24));
    // 'a' is character 9, so its quad begins at vertex 36; the tag characters have no triangles.
    EXPECT_EQ(laid->Indices(0), (std::vector<uint16_t>{37, 38, 36, 38, 39, 36}));
}

TEST_F(TextLayoutFixtureFont, MaterialTags)
{
    CoreTesting::LogCapture log;
    Settings s;
    s.richText = true;
    const auto laid = Lay(font, u"c<material=2>c</material>", s);
    // The count is the highest material used plus one, so the unused material 1 is present with no
    // indices.
    EXPECT_EQ(laid->layout->GetMaterialCount(), 3);
    EXPECT_EQ(laid->Indices(0), (std::vector<uint16_t>{1, 2, 0, 2, 3, 0}));
    EXPECT_TRUE(laid->Indices(1).empty());
    // The opening tag takes characters 1 to 12, the second 'c' is character 13 and its quad starts
    // at vertex 52.
    EXPECT_EQ(laid->Indices(2), (std::vector<uint16_t>{53, 54, 52, 54, 55, 52}));
    EXPECT_EQ(log.Count("Only 8 materials are allowed per TextMesh."), 0);

    const auto outside = Lay(font, u"<material=9>c</material>", s);
    // A number outside the range is reported and the text falls back to material 0. The log keeps
    // counting across layouts, hence 1 here and 2 after the negative number.
    EXPECT_EQ(log.Count("Only 8 materials are allowed per TextMesh."), 1);
    EXPECT_EQ(outside->layout->GetMaterialCount(), 1);
    EXPECT_EQ(outside->Indices(0), (std::vector<uint16_t>{49, 50, 48, 50, 51, 48}));
    const auto negative = Lay(font, u"<material=-1>c</material>", s);
    EXPECT_EQ(log.Count("Only 8 materials are allowed per TextMesh."), 2);
    EXPECT_EQ(negative->layout->GetMaterialCount(), 1);
}

TEST_F(TextLayoutFixtureFont, ImageQuad)
{
    Settings s;
    s.richText = true;
    const std::u16string tag = u"<quad material=1 size=20 x=0.5 y=0 width=0.5 height=0.5>";
    // The tag's last character carries the image; its index comes from the tag's length.
    const int last = (int)tag.size() - 1;
    const auto laid = Lay(font, tag + u"c", s);
    // h = ascent 8 x 20 / 10 = 16, w = 16; the line grows to 16 and moves down by 16 - 12.
    ExpectQuad(*laid, last, {{0, -8 + 4}, {16, -8 + 4}, {16, 8 + 4}, {0, 8 + 4}});
    // The texture rectangle has y upwards: the quad's top vertices take y + height = 0.5 and its
    // bottom ones y = 0.
    ExpectUVs(*laid, last, {{0.5f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.0f}, {0.5f, 0.0f}});
    EXPECT_EQ(laid->vertices[(size_t)(4 * last)].color.g, 20);
    const uint16_t b = (uint16_t)(4 * last);
    EXPECT_EQ(laid->Indices(1), (std::vector<uint16_t>{(uint16_t)(b + 1), (uint16_t)(b + 2), b, (uint16_t)(b + 2),
                                                       (uint16_t)(b + 3), b}));
    // 'c' follows at x 16, the image's width, and moves down by the same 4 as the image.
    ExpectQuad(*laid, last + 1, GlyphQuad(16, 4, kC));
    EXPECT_EQ(laid->LineHeights(), std::vector<float>{16});
    EXPECT_EQ(laid->layout->GetMaterialCount(), 2);
}

TEST_F(TextLayoutFixtureFont, UnterminatedTagAtTheEndKeepsEveryPosition)
{
    Settings s;
    s.richText = true;
    // A quad's attributes running to the end of the text: the tag covers it all.
    const auto laid = Lay(font, u"c<quad x=1", s);
    // Ten characters and the end. Even with a tag that is never closed, vertices and carets must
    // stay in step with the text.
    EXPECT_EQ(laid->layout->GetVertexCount(), 4 * 11);
    EXPECT_EQ(laid->layout->GetCharacterPositions().size(), 11u);
    // One quad is drawn, that of 'c'; the unfinished tag adds no image.
    EXPECT_EQ(laid->layout->GetIndexCount(0), 6u);
}

TEST_F(TextLayoutFixtureFont, AnchorOffsets)
{
    const Vector2f extents(100, 50);
    const Vector2f pivot(0, 1);
    // The arguments are the box, the free height, the anchor, the pivot and snapping. Anchors 0 to
    // 8 run in rows of three: 4 is the middle column and row, giving half of 100 and half of 21,
    // and 10.5 snaps to 11.
    EXPECT_EQ(ComputeAnchorOffset(extents, 21, 0, pivot, false), Vector3f(0, 0, 0));
    EXPECT_EQ(ComputeAnchorOffset(extents, 21, 4, pivot, false), Vector3f(50, 10.5f, 0));
    EXPECT_EQ(ComputeAnchorOffset(extents, 21, 4, pivot, true), Vector3f(50, 11, 0));
    EXPECT_EQ(ComputeAnchorOffset(extents, 21, 8, pivot, false), Vector3f(100, 21, 0));
    // An anchor past 8 gives the same offset as 0.
    EXPECT_EQ(ComputeAnchorOffset(extents, 21, 9, pivot, false), Vector3f(0, 0, 0));
    // A centred pivot moves the text by -0.5 x 100 and -(1 - 0.5) x 50.
    EXPECT_EQ(ComputeAnchorOffset(extents, 21, 0, Vector2f(0.5f, 0.5f), false), Vector3f(-50, -25, 0));
}

namespace
{
// DejaVu Sans as a dynamic font of size 16 with a line spacing of 19 pixels at that size.
class TextLayoutDejaVu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Classes and the texture limit are in place before the font is built. If a FreeType
        // assertion below fails, gtest skips the test body.
        EnsureTextClassesRegistered();
        GetGraphicsCaps().maxTextureSize = 4096;
        fixture = std::make_unique<DynamicFontFixture>();
        fixture->font().SetLineSpacing(19.0f);
        ASSERT_EQ(0, FT_Init_FreeType(&library));
        ASSERT_EQ(0, FT_New_Face(library, DejaVuSansPath().c_str(), 0, &face));
    }
    void TearDown() override
    {
        // The face goes first: FT_Done_FreeType frees the library's remaining faces, and the face
        // pointer would be dead after it.
        FT_Done_Face(face);
        FT_Done_FreeType(library);
        fixture.reset();
    }
    // FreeType's advance at the size, rounded to whole pixels as the glyph records hold it.
    float Advance(char16_t c, int size = 16)
    {
        // Sizes are in 64ths of a point and 72 dpi makes a point one pixel, so size x 64 asks for
        // size pixels. It is set on each call because calls with different sizes share the face.
        FT_Set_Char_Size(face, 0, size * 64, 72, 72);
        FT_Load_Char(face, c, FT_LOAD_NO_HINTING);
        // The advance is in 64ths of a pixel and halves round up: 672 / 64 = 10.5 gives 11.
        return (float)std::floor((double)face->glyph->advance.x / 64.0 + 0.5);
    }
    // Sums rounded advances; rounding the sum instead would differ: two of 4.4 give 8 here, not 9.
    float Width(const std::u16string& word)
    {
        float width = 0;
        for (char16_t c : word)
            width += Advance(c);
        return width;
    }

    std::unique_ptr<DynamicFontFixture> fixture;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

const std::u16string kParagraph =
    u"The quick brown fox jumps over the lazy dog while seven wizards quietly hex a jukebox, "
    u"and sphinxes of black quartz judge my vow as the five boxing wizards jump quickly.";

// Splits at single spaces, so a caller can count one character for the gap after a word. Two
// spaces in a row would yield an empty word.
std::vector<std::u16string> Words(const std::u16string& text)
{
    std::vector<std::u16string> words;
    std::u16string word;
    for (char16_t c : text)
    {
        if (c == u' ')
        {
            words.push_back(word);
            word.clear();
        }
        else
            word.push_back(c);
    }
    words.push_back(word);
    return words;
}
} // namespace

TEST_F(TextLayoutDejaVu, PositionsAreRunningSumsOfFreeTypeAdvances)
{
    const std::u16string text = u"Hello, Wide World";
    // The kerning factor scales the advance of each character, the space included; it is separate
    // from the kerning pairs.
    for (float kerning : {1.0f, 1.5f})
    {
        SCOPED_TRACE(kerning);
        fixture->font().SetKerning(kerning);
        const auto laid = Lay(fixture->font(), text);
        EXPECT_TRUE(laid->complete);
        float x = 0;
        // Runs to text.size() inclusive to check the end caret as well.
        for (size_t i = 0; i <= text.size(); ++i)
        {
            EXPECT_FLOAT_EQ(laid->Caret((int)i).x, x) << "character " << i;
            EXPECT_FLOAT_EQ(laid->Caret((int)i).y, 0.0f);
            if (i < text.size())
                x += Advance(text[i]) * kerning;
        }
        EXPECT_EQ(laid->LineHeights(), std::vector<float>{19});
    }
}

TEST_F(TextLayoutDejaVu, GlyphQuadsAreFreeTypesBitmaps)
{
    const std::u16string text = u"Ag";
    const auto laid = Lay(fixture->font(), text);
    float x = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        const GlyphReference glyph = RenderReferenceGlyph(text[i], 16, 0);
        // The quad's top edge is the bitmap's top below the line's top at the font's ascent.
        const float left = x + (float)glyph.left;
        const float top = fixture->font().GetAscent() - (float)glyph.top;
        ExpectQuad(*laid, (int)i,
                   {{left, top}, {left + glyph.width, top}, {left + glyph.width, top + glyph.rows},
                    {left, top + glyph.rows}});
        // The pen moves by the rounded advance, not by the bitmap's width.
        x += (float)std::floor((double)glyph.advance / 64.0 + 0.5);
    }
}

TEST_F(TextLayoutDejaVu, SizeTagsUseTheirOwnGlyphs)
{
    Settings s;
    s.richText = true;
    // "<size=30>" is 9 characters: 'W' at 9 is drawn at 30 pixels, 'i' after the closing tag at 16.
    const std::u16string text = u"<size=30>W</size>i";
    const auto laid = Lay(fixture->font(), text, s);
    // Caret 17 stands on 'i', after the closing tag, and 18 is the end; the tags add no width.
    EXPECT_FLOAT_EQ(laid->Caret(17).x, Advance(u'W', 30));
    EXPECT_FLOAT_EQ(laid->Caret(18).x, Advance(u'W', 30) + Advance(u'i', 16));
    const GlyphReference big = RenderReferenceGlyph(u'W', 30, 0);
    EXPECT_FLOAT_EQ(laid->Position(4 * 9 + 1).x - laid->Position(4 * 9).x, (float)big.width);
    // The first line is the size-30 line: 19 x 30 / 16, and the ascent adjusted by 15 x (30/16 - 1).
    const float adjustment = 15.0f * (30.0f / 16.0f - 1.0f);
    EXPECT_FLOAT_EQ(laid->layout->GetFirstLineAscentAdjustment(), adjustment);
    // 15 x 0.875 = 13.125, so the line is 19 + 13.125 = 32.125 high.
    EXPECT_FLOAT_EQ(laid->LineHeights()[0], 19.0f + adjustment);
}

TEST_F(TextLayoutDejaVu, WrapsAParagraphWhereTheWordsStopFitting)
{
    const std::vector<std::u16string> words = Words(kParagraph);
    const float space = Advance(u' ');
    // Greedy: a word starts a line when the line so far, a space and the word pass 300.
    std::vector<int> expectedStarts = {0};
    float x = 0;
    int index = 0;
    for (size_t w = 0; w < words.size(); ++w)
    {
        const float width = Width(words[w]);
        if (w > 0)
        {
            // The space before the word counts, the one after it does not; a line of exactly 300
            // still fits.
            if (x + space + width > 300.0f)
            {
                expectedStarts.push_back(index);
                x = width;
            }
            else
                x += space + width;
        }
        else
            x = width;
        // index is the character where the next word starts; the + 1 is the space.
        index += (int)words[w].size() + 1;
    }
    // The cut below reads expectedStarts[3], so the paragraph must reach a fourth line.
    ASSERT_GE(expectedStarts.size(), 4u);

    Settings s;
    s.wrapWidth = 300;
    const auto laid = Lay(fixture->font(), kParagraph, s);
    EXPECT_TRUE(laid->complete);
    EXPECT_EQ(laid->LineStarts(), expectedStarts);
    for (size_t line = 0; line < expectedStarts.size(); ++line)
    {
        const Vector2f& caret = laid->Caret(expectedStarts[line]);
        EXPECT_FLOAT_EQ(caret.x, 0.0f) << "line " << line;
        EXPECT_FLOAT_EQ(caret.y, 19.0f * (float)line) << "line " << line;
    }

    // Three lines high: the fourth line's first word goes and the layout says it did not fit.
    s.maxHeight = 3 * 19.0f;
    // Three lines of 19 fill the limit of 57 exactly and still fit.
    const auto cut = Lay(fixture->font(), kParagraph, s);
    EXPECT_TRUE(cut->prepared);
    EXPECT_FALSE(cut->complete);
    // What is left are the characters before the fourth line, without an end position.
    EXPECT_EQ(cut->layout->GetVertexCount(), 4 * expectedStarts[3]);
    EXPECT_EQ(cut->LineStarts(), std::vector<int>(expectedStarts.begin(), expectedStarts.begin() + 3));
}

TEST_F(TextLayoutFixtureFont, LayingOutAgainGivesTheSameResult)
{
    dynamic_array<UIVertex> vertices(kMemFont);
    // Kerning, wrapping, a line break, centring and snapping come together here, so state left
    // over from the first run has many places to show.
    TextLayoutContext layout(Text(u"ab cc WWW\nc"), font, ColorRGBA32(255, 255, 255, 255), 0, Vector2f(20, FLT_MAX),
                             false, 0, 1.0f, 1, 16, true, 1.0f, 0, vertices);
    ASSERT_TRUE(layout.Generate(false));
    // Copied, since the second run writes to the same buffer.
    const std::vector<UIVertex> first(vertices.begin(), vertices.end());
    const std::vector<int> lines(layout.GetLineStarts().begin(), layout.GetLineStarts().end());
    const size_t indices = layout.GetIndexCount(0);
    const Rectf bounds = layout.GetBounds();
    // Layout alone prepares again.
    ASSERT_TRUE(layout.Layout());
    // Output appended to that of the first run would double the size here.
    ASSERT_EQ(vertices.size(), first.size());
    for (size_t v = 0; v < first.size(); ++v)
        EXPECT_EQ(vertices[v].position, first[v].position) << v;
    EXPECT_EQ(std::vector<int>(layout.GetLineStarts().begin(), layout.GetLineStarts().end()), lines);
    EXPECT_EQ(layout.GetIndexCount(0), indices);
    EXPECT_EQ(layout.GetBounds(), bounds);
}

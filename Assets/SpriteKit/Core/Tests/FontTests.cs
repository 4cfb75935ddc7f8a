// Bitmap font definitions read from the font tools' text form: the fixture's glyphs, offsets,
// advances and kerning as the definition gives them, widths, the character filter, the cache,
// and definitions made by hand or by other tools: missing keys, bad numbers, counts that lie,
// glyphs outside the atlas, duplicate codes, kerning for characters the font lacks.
using System;
using System.Text;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;

namespace SpriteKitTests.FontTests
{
    public static class FontTests
    {
        static BitmapFont Parse(Stage stage, string content, string name)
        {
            return new BitmapFont(TextFixture.Asset(stage, content, name));
        }

        static string Common(int atlas) { return "common lineHeight=10 base=8 scaleW=" + atlas + " scaleH=" + atlas + " pages=1\n"; }

        [CorvaTest]
        public static void TheFixtureReadsAsItsLinesSay()
        {
            Stage stage = new Stage();
            try
            {
                CapturedLog.Clear();
                BitmapFont font = new BitmapFont(TextFixture.FontAsset(stage));
                Assert.Equal(0, CapturedLog.Entries().Count, "a sound definition logs nothing");
                Assert.Equal("Test", font.faceName, "the face's first word, quotes removed");
                Assert.Equal(16, font.Size, "size");
                Assert.Equal(20, font.LineHeight, "line height");
                Assert.Equal(14, font.BaseLine, "base line");
                Assert.Equal(256, font.textureWidth, "atlas width");
                Assert.Equal(256, font.textureHeight, "atlas height");
                Assert.Near(1.0, font.PixelScale, 0, "no scale key: 1");
                Assert.Equal(4, font.kerningCount, "kerning count");
                Assert.Equal(TextFixture.kGlyphs.Length + 1, font.glyphs.Length, "one slot more than the count");
                foreach (TextFixture.Glyph g in TextFixture.kGlyphs)
                {
                    BitmapGlyph glyph = font.GetGlyph(g.c);
                    Assert.True(glyph != null && font.ContainsChar(g.c), "the font has '" + g.c + "'");
                    Assert.Equal((int)g.c, glyph.id, "its id");
                    Rect expected = new Rect(g.x / 256f, 1f - g.y / 256f - g.h / 256f, g.w / 256f, g.h / 256f);
                    SpriteHarness.Near(expected, glyph.uvRect, "'" + g.c + "' uv rectangle");
                    Assert.Near(g.xOffset, glyph.xOffset, 0, "x offset");
                    Assert.Near(-g.yOffset, glyph.yOffset, 0, "y offset, upwards");
                    Assert.Near(g.advance, glyph.xAdvance, 0, "advance");
                    Assert.Near(g.advance, font.GetAdvance(g.c), 0, "GetAdvance");
                }
                Assert.False(font.ContainsChar('c'), "no 'c'");
                Assert.True(font.GetGlyph('c') == null, "no glyph for it");
                Assert.Near(0, font.GetAdvance('c'), 0, "it advances nothing");
                Assert.Near(-1, font.GetGlyph('B').GetKerning('A'), 0, "B after A");
                Assert.Near(-2, font.GetGlyph('a').GetKerning('B'), 0, "a after B");
                Assert.Near(0, font.GetGlyph('A').GetKerning('B'), 0, "kerning is by order");
                Assert.True(font.GetGlyph('C').kerning == null && font.GetGlyph('C').unscaledKerning == null, "maps only once a pair is read");
                Assert.Near(10 - 1, font.GetAdvanceAfter('A', 'B'), 0, "advance after A");
                Assert.Near(11, font.GetAdvanceAfter('B', 'A'), 0, "advance without a pair");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void TheEdgeCasesOfThePart()
        {
            Stage stage = new Stage();
            try
            {
                string header = "info face=Tiny size=8\n";
                BitmapFont small = Parse(stage, header + Common(64) + "chars count=1\nchar id=65 x=0 y=0 width=8 height=8 xoffset=1 yoffset=2 xadvance=9\n", "tiny");
                SpriteHarness.Near(new Rect(0f, 0.875f, 0.125f, 0.125f), small.GetGlyph('A').uvRect, "8 x 8 at (0, 0) of 64 x 64");

                string body = Common(64) + "chars count=2\n" +
                              "char id=65 x=0 y=0 width=8 height=8 xoffset=1 yoffset=2 xadvance=9\n" +
                              "char id=66 x=8 y=0 width=6 height=8 xoffset=-1 yoffset=3 xadvance=7\n" +
                              "kernings count=1\nkerning first=65 second=66 amount=-2\n";
                BitmapFont plain = Parse(stage, header + body, "plain");
                BitmapFont doubled = Parse(stage, "info face=Tiny size=-8 scale=-2\n" + body, "doubled");
                Assert.Equal(8, doubled.Size, "the size's absolute value");
                Assert.Near(2, doubled.PixelScale, 0, "the scale's absolute value");
                foreach (char c in "AB")
                {
                    BitmapGlyph a = plain.GetGlyph(c), b = doubled.GetGlyph(c);
                    Assert.Near(2 * a.xAdvance, b.xAdvance, 0, c + ": the advance doubles");
                    SpriteHarness.Near(a.uvRect, b.uvRect, c + ": the rectangle does not");
                    Assert.Near(a.xOffset, b.xOffset, 0, c + ": nor the x offset");
                    Assert.Near(a.yOffset, b.yOffset, 0, c + ": nor the y offset");
                }
                Assert.Near(-4, doubled.GetGlyph('B').GetKerning('A'), 0, "the kerning doubles");
                Assert.Near(-2, doubled.GetGlyph('B').unscaledKerning['A'], 0, "the amount as read is kept");

                // "AB": A's pixel width, then B's advance and its kerning after A.
                Assert.Near(8 + 7 - 2, plain.MeasureWidth("AB"), 0, "AB");
                Assert.Near(8 + (7 - 2) * 0.5, plain.MeasureWidth("AB", 0.5f), 1e-6, "the spacing scales the later characters only");
                Assert.Near(8 + (14 - 4) * 1, doubled.MeasureWidth("AB"), 0, "scaled AB");
                Assert.Near(6 + 9, plain.MeasureWidth("BAB", 0, 1), 0, "a range: B's pixel width, A's advance without kerning after B");
                Assert.Near(6, plain.MeasureWidth("AB", 1, 7), 0, "the end is held to the text");
                Assert.Near(0, plain.MeasureWidth("AB", 2, 3), 0, "a start past the end");
                Assert.Near(0, plain.MeasureWidth("AB", 1, 0), 0, "an end before the start");
                Assert.Near(0, plain.MeasureWidth(""), 0, "empty");
                Assert.Near(8 + 7 - 2, plain.MeasureWidth(new StringBuilder("xAB"), 1, 2), 0, "a builder's range");
                Assert.Near(8 + 9, plain.MeasureWidth("AcA"), 0, "a character the font lacks adds nothing");

                // No kerning-count line: no kerning, advances from the character lines.
                BitmapFont noKerning = Parse(stage, header + Common(64) + "chars count=2\n" +
                                             "char id=65 x=0 y=0 width=8 height=8 xoffset=1 yoffset=2 xadvance=9\n" +
                                             "char id=66 x=8 y=0 width=6 height=8 xoffset=-1 yoffset=3 xadvance=7\n" +
                                             "kerning first=65 second=66 amount=-2\n", "no kerning count");
                Assert.Equal(0, noKerning.kerningCount, "no count");
                Assert.True(noKerning.GetGlyph('B').kerning == null, "no pair read");
                Assert.Near(8 + 7, noKerning.MeasureWidth("AB"), 0, "widths without kerning");

                // The character lines stop at the first line of another kind.
                BitmapFont stopped = Parse(stage, header + Common(64) + "chars count=3\n" +
                                           "char id=65 x=0 y=0 width=8 height=8 xoffset=1 yoffset=2 xadvance=9\n" +
                                           "page id=0 file=\"x.png\"\n" +
                                           "char id=66 x=8 y=0 width=6 height=8 xoffset=-1 yoffset=3 xadvance=7\n", "stopped");
                Assert.True(stopped.ContainsChar('A') && !stopped.ContainsChar('B'), "B stands after another kind of line");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void LinesOfOtherKindsKeysBetweenAndTwoPages()
        {
            Stage stage = new Stage();
            try
            {
                CapturedLog.Clear();
                BitmapFont font = Parse(stage, "# made by hand\n\n   \ninfo face=\"Two Pages\" bold=1 size=12 italic=0\r\nsomething else\n" +
                                        "  common lineHeight=15 base=11 scaleW=64 scaleH=32 pages=2\r\nother\nchars count=1\r\n" +
                                        "char id=66 x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=9\r\n", "two pages");
                Assert.Equal("Two", font.faceName, "found past lines of other kinds");
                Assert.Equal(12, font.Size, "a key after another");
                Assert.Equal(15, font.LineHeight, "a trimmed common line; a carriage return at the end of lines");
                Assert.Equal(32, font.textureHeight, "atlas height");
                Assert.True(font.ContainsChar('B'), "the glyph is read");
                Assert.Near(9, font.GetAdvance('B'), 0, "its advance with the carriage return after it");
                Assert.Equal(1, CapturedLog.CountContaining("\"Two\""), "one error for the second page, naming the face");
                Assert.Equal(1, CapturedLog.CountContaining("pages"), "saying why");

                // Keys out of order: the key searched for after a later one is missing.
                CapturedLog.Clear();
                BitmapFont swapped = Parse(stage, "info face=X size=8\n" + Common(64) + "chars count=2\n" +
                                           "char x=0 id=65 y=0 width=8 height=8 xoffset=1 yoffset=2 xadvance=9\n" +
                                           "char id=66 x=8 y=0 width=6 height=8 xoffset=-1 yoffset=3 xadvance=7\n", "swapped keys");
                Assert.False(swapped.ContainsChar('A'), "the glyph whose x stands before its id is not entered");
                Assert.True(swapped.ContainsChar('B'), "the next line reads");
                Assert.Equal(1, CapturedLog.CountContaining("\"swapped keys\""), "one error naming the asset");
                Assert.Equal(1, CapturedLog.CountContaining("\"x\""), "and the key");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void BrokenDefinitionsLogWhatIsWrongAndLoadWhatTheyCan()
        {
            Stage stage = new Stage();
            try
            {
                // A missing key: the error names it and the asset; the rest of the line is unread.
                CapturedLog.Clear();
                BitmapFont missing = Parse(stage, "info face=X size=8\ncommon lineHeight=10 scaleW=64 scaleH=64 pages=1\nchars count=0\n", "no base");
                Assert.Equal(10, missing.LineHeight, "the key before it is read");
                Assert.Equal(0, missing.textureWidth, "the keys after it are not");
                Assert.Equal(1, CapturedLog.CountContaining("\"no base\""), "one error naming the asset");
                Assert.Equal(1, CapturedLog.CountContaining("\"base\""), "and the key");

                // Numbers that do not parse, and one too large for an integer.
                string[] bad = { "size=abc", "size=1e3", "size=99999999999" };
                foreach (string sizeKey in bad)
                {
                    CapturedLog.Clear();
                    BitmapFont f = Parse(stage, "info face=X " + sizeKey + " scale=2\n" + Common(64) + "chars count=0\n", "bad " + sizeKey);
                    Assert.Equal(0, f.Size, sizeKey + ": no size");
                    Assert.Near(1, f.PixelScale, 0, sizeKey + ": the scale after it is not read");
                    Assert.Equal(1, CapturedLog.CountContaining("\"bad " + sizeKey + "\""), sizeKey + ": one error naming the asset");
                }
                CapturedLog.Clear();
                BitmapFont notFinite = Parse(stage, "info face=X size=8 scale=NaN\n" + Common(64) +
                                             "chars count=1\nchar id=65 x=0 y=0 width=Infinity height=8 xoffset=1 yoffset=2 xadvance=9\n", "not finite");
                Assert.Near(1, notFinite.PixelScale, 0, "a scale that is not a number is not taken");
                Assert.False(notFinite.ContainsChar('A'), "a width that is not finite drops the glyph");
                Assert.Equal(2, CapturedLog.CountContaining("\"not finite\""), "an error for each");

                // A count line without a count; a negative count; a huge one.
                CapturedLog.Clear();
                BitmapFont noCount = Parse(stage, "info face=X size=8\n" + Common(64) + "chars\nchar id=65 x=0 y=0 width=8 height=8 xoffset=1 yoffset=2 xadvance=9\n", "no count");
                Assert.False(noCount.ContainsChar('A'), "no count: no glyphs");
                Assert.Equal(1, CapturedLog.CountContaining("\"no count\""), "an error naming the asset");
                CapturedLog.Clear();
                BitmapFont negative = Parse(stage, "info face=X size=8\n" + Common(64) + "chars count=-5\nchar id=65 x=0 y=0 width=8 height=8 xoffset=1 yoffset=2 xadvance=9\n", "negative");
                Assert.False(negative.ContainsChar('A'), "a negative count reads no glyphs");
                Assert.Equal(0, negative.glyphs.Length, "and holds none");
                Assert.Equal(1, CapturedLog.CountContaining("\"negative\""), "with an error naming the asset");
                BitmapFont huge = Parse(stage, "info face=X size=8\n" + Common(64) + "chars count=2000000000\n" +
                                        "char id=65 x=0 y=0 width=8 height=8 xoffset=1 yoffset=2 xadvance=9\n" +
                                        "char id=66 x=8 y=0 width=6 height=8 xoffset=-1 yoffset=3 xadvance=7\n", "huge");
                Assert.True(huge.ContainsChar('A') && huge.ContainsChar('B'), "a huge count reads the lines there are");
                Assert.True(huge.glyphs.Length <= 3, "the table holds no more than those lines and one");

                // A rectangle outside the atlas is cut to it, with a warning.
                CapturedLog.Clear();
                BitmapFont outside = Parse(stage, "info face=X size=8\n" + Common(64) + "chars count=2\n" +
                                           "char id=65 x=60 y=-4 width=8 height=8 xoffset=1 yoffset=2 xadvance=9\n" +
                                           "char id=66 x=8 y=0 width=6 height=8 xoffset=-1 yoffset=3 xadvance=7\n", "outside");
                SpriteHarness.Near(new Rect(60 / 64f, 1f - 4 / 64f, 4 / 64f, 4 / 64f), outside.GetGlyph('A').uvRect, "cut to x 60..64, y 0..4");
                Assert.Equal(1, CapturedLog.CountContaining("\"outside\""), "one warning naming the asset");

                // A duplicate code: the first glyph stays, with a warning naming the asset and code.
                CapturedLog.Clear();
                BitmapFont twice = Parse(stage, "info face=X size=8\n" + Common(64) + "chars count=3\n" +
                                         "char id=65 x=0 y=0 width=8 height=8 xoffset=1 yoffset=2 xadvance=9\n" +
                                         "char id=65 x=8 y=0 width=6 height=8 xoffset=-1 yoffset=3 xadvance=7\n" +
                                         "char id=66 x=16 y=0 width=6 height=8 xoffset=-1 yoffset=3 xadvance=5\n" +
                                         "kernings count=2\nkerning first=65 second=67 amount=3\nkerning first=67 second=66 amount=4\n", "twice");
                Assert.Near(9, twice.GetAdvance('A'), 0, "the first A is kept");
                Assert.True(twice.ContainsChar('B'), "the load goes on past it");
                Assert.Equal(1, CapturedLog.CountContaining("\"twice\""), "one warning naming the asset");
                Assert.Equal(1, CapturedLog.CountContaining("65"), "and the code");
                // Kerning: for an absent second character ignored; an absent first one is never met.
                Assert.Near(5 + 4, twice.GetAdvanceAfter('C', 'B'), 0, "a pair after a character the font lacks is kept on B");
                Assert.Near(9, twice.GetAdvanceAfter('A', 'A'), 0, "nothing is read for C");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void TheFilterAndTheCache()
        {
            Stage stage = new Stage();
            try
            {
                TextAsset asset = TextFixture.FontAsset(stage);
                BitmapFont font = BitmapFontCache.GetFont(asset);
                Assert.Equal("AB\n\t#[](),a", font.FilterText("AcB\n\t#[](),xa\u00e9\ud83d\ude00"), "kept: the font's characters and the markup");
                Assert.Equal("", font.FilterText(null), "null: empty");
                Assert.True(BitmapFontCache.GetFont(null) == null, "no asset: no font");
                Assert.True(BitmapFontCache.GetFont(asset) == font, "in play mode the same font each time");
                SpriteKitPlayMode.IsPlaying = false;
                BitmapFont edited = BitmapFontCache.GetFont(asset);
                Assert.True(edited != font && edited.textAsset == asset, "outside play mode a fresh parse");
                Assert.True(BitmapFontCache.GetFont(asset) != edited, "each time");
                SpriteKitPlayMode.IsPlaying = true;
                Assert.True(BitmapFontCache.GetFont(asset) == BitmapFontCache.GetFont(asset), "back in play mode, one font");
            }
            finally { stage.Discard(); }
        }
    }
}

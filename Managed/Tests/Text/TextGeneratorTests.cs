// The text generator from scripts on the engine's own layout over DejaVu Sans: the managed cache,
// validation and lazy copies, the five fit modes, the placement in the box by anchor and pivot, and
// the copies into short arrays. Expected positions are running sums of FreeType's advances at each
// size, rounded to whole pixels as the glyph records hold them; a line is 19 x size / 16 high (the
// test font's line spacing at its size 16).
using System;
using System.Reflection;
using System.Runtime.InteropServices;
using CorvaEngine;

namespace CorvaTests.TextTests
{
    public static class TextGeneratorTests
    {
        static TextGenerationSettings Settings(Font font)
        {
            TextGenerationSettings s = new TextGenerationSettings();
            s.color = new Color(0.5f, 0.25f, 1f, 1f);
            s.font = font;
            s.extents = new Vector2(100, 50);
            s.pivot = new Vector2(0.5f, 0.5f);
            s.layoutMode = 1;
            s.textAnchor = TextAnchor.LowerRight;
            return s;
        }

        static float Advance(char c, int size)
        {
            int[] metrics = new int[5];
            Native.FreeTypeGlyph(c, size, metrics);
            return (float)Math.Floor(metrics[4] / 64.0 + 0.5);
        }

        static float Width(string text, int size)
        {
            float width = 0;
            foreach (char c in text)
                width += Advance(c, size);
            return width;
        }

        static float LineHeight(int size) { return 19f * size / 16f; }

        static int Copy(TextGenerator g, string method, Array array)
        {
            MethodInfo m = typeof(TextGenerator).GetMethod(method, BindingFlags.NonPublic | BindingFlags.Instance);
            return (int)m.Invoke(g, new object[] { array });
        }

        [CorvaTest]
        public static void EqualInputKeepsTheCacheAndAnyChangeLaysOutAgain()
        {
            Font font = Native.MakeDynamicFont(12f);
            Font other = Native.MakeDynamicFont(12f);
            TextGenerator generator = new TextGenerator();
            TextGenerationSettings baseline = Settings(font);
            Assert.True(generator.Populate("Hi", baseline), "first layout");
            Assert.Equal(12, generator.verts.Count, "a quad for H, i and the end of the text");
            Assert.False(generator.Populate("Hi", baseline), "the cached result holds");
            Assert.Equal(12, generator.verts.Count, "the lists keep their contents");

            // change, keeps the cache
            var cases = new[] {
                new object[] { "colour under one 8-bit step", (Func<TextGenerationSettings, TextGenerationSettings>)(s => { s.color.r += 0.001f; return s; }), true },
                new object[] { "extents (100.00001, 50)", (Func<TextGenerationSettings, TextGenerationSettings>)(s => { s.extents = new Vector2(100.00001f, 50); return s; }), true },
                new object[] { "font size + 1", (Func<TextGenerationSettings, TextGenerationSettings>)(s => { s.fontSize += 1; return s; }), false },
                new object[] { "colour one step", (Func<TextGenerationSettings, TextGenerationSettings>)(s => { s.color.r += 1f / 255f + 0.0001f; return s; }), false },
                new object[] { "another font", (Func<TextGenerationSettings, TextGenerationSettings>)(s => { s.font = other; return s; }), false },
                new object[] { "rich text", (Func<TextGenerationSettings, TextGenerationSettings>)(s => { s.richText = true; return s; }), false },
                new object[] { "anchor", (Func<TextGenerationSettings, TextGenerationSettings>)(s => { s.textAnchor = TextAnchor.UpperLeft; return s; }), false },
                new object[] { "layout mode", (Func<TextGenerationSettings, TextGenerationSettings>)(s => { s.layoutMode = 0; return s; }), false },
                new object[] { "style", (Func<TextGenerationSettings, TextGenerationSettings>)(s => { s.fontStyle = FontStyle.Bold; return s; }), false },
                new object[] { "pivot", (Func<TextGenerationSettings, TextGenerationSettings>)(s => { s.pivot = new Vector2(0.6f, 0.5f); return s; }), false },
            };
            foreach (object[] c in cases)
            {
                TextGenerator g = new TextGenerator();
                g.Populate("Hi", baseline);
                bool generated = g.Populate("Hi", ((Func<TextGenerationSettings, TextGenerationSettings>)c[1])(baseline));
                Assert.Equal(!(bool)c[2], generated, (string)c[0]);
                g.Dispose();
            }
            // (0, 0) and (1e-07, 0) are not approximately equal.
            TextGenerationSettings zero = baseline;
            zero.extents = Vector2.zero;
            TextGenerationSettings tiny = baseline;
            tiny.extents = new Vector2(1e-07f, 0);
            generator.Populate("Hi", zero);
            Assert.True(generator.Populate("Hi", tiny), "(1e-07, 0) lays out again");
            // A changed text, and Invalidate, lay out again; a NaN extent always does, without raising.
            Assert.True(generator.Populate("Ho", tiny));
            generator.Invalidate();
            Assert.True(generator.Populate("Ho", tiny), "after Invalidate");
            TextGenerationSettings nan = baseline;
            nan.extents = new Vector2(float.NaN, 1);
            nan.layoutMode = 0;
            Assert.True(generator.Populate("Ho", nan), "NaN extents lay out");
            Assert.True(generator.Populate("Ho", nan), "NaN extents never equal");
            generator.Dispose();
        }

        [CorvaTest]
        public static void ListsAreCopiedOnceAfterEachLayoutIntoTheirArrays()
        {
            TextGenerator generator = new TextGenerator(0);
            Assert.Equal(4, generator.verts.Buffer.Length, "vertex capacity (0 + 1) x 4");
            Assert.Equal(1, generator.characters.Buffer.Length, "character capacity 0 + 1");
            Assert.Equal(20, generator.lines.Buffer.Length, "line capacity 20");
            TextGenerator standard = new TextGenerator();
            Assert.Equal(204, standard.verts.Buffer.Length);
            Assert.Equal(51, standard.characters.Buffer.Length);
            standard.Dispose();

            Font font = Native.MakeDynamicFont(12f);
            Assert.True(generator.Populate("Hi a\nb", Settings(font)));
            BufferList<UIVertex> first = generator.verts;
            Assert.Equal(28, first.Count, "a quad for each of the 6 characters and the end");
            // A mark in the copied array survives a second read: the list is not copied again.
            first.Buffer[0].uv = new Vector2(-7f, -7f);
            BufferList<UIVertex> second = generator.verts;
            Assert.True(ReferenceEquals(first, second), "the same list object");
            Assert.Equal(-7f, second[0].uv.x, "read twice, copied once");
            Assert.Equal(7, generator.characters.Count, "a caret for each character and the end");
            Assert.Equal(2, generator.lines.Count, "a line break makes two lines");
            Assert.Equal(5, generator.lines[1].startCharIdx);
            Assert.Equal(new Vector2(Width("Hi a", 16), 38f), generator.generatedExtents, "mode 1: the text's size");
            generator.Populate("x", Settings(font));
            Assert.Equal(8, generator.verts.Count, "copied again after a layout");
            Assert.True(generator.verts[0].uv.x != -7f, "the new layout's vertices");
            generator.Dispose();
        }

        [CorvaTest]
        public static void AStaticFontIsLaidOutWithItsOwnSizeAfterTwoWarnings()
        {
            Font font = new Font();
            Assert.False(font.dynamic);
            TextGenerationSettings s = Settings(font);
            s.fontSize = 12;
            s.fontStyle = FontStyle.Bold;
            s.layoutMode = 3;
            TextGenerator generator = new TextGenerator();
            Native.ClearCapturedLog();
            Assert.True(generator.Populate("Hi", s), "a static font lays out");
            Assert.Equal(2, Native.CapturedLogCount(), "two warnings");
            Assert.Equal(new Vector2(100, 50), generator.generatedExtents, "mode 0: the box as given");
            Assert.False(generator.Populate("Hi", s), "the stored settings keep 12, so the same call is cached");
            Assert.Equal(2, Native.CapturedLogCount(), "no more warnings");
            // A dynamic font passes unchanged.
            s.font = Native.MakeDynamicFont(12f);
            s.layoutMode = 1;
            Native.ClearCapturedLog();
            generator.Populate("Hi", s);
            Assert.Equal(0, Native.CapturedLogCount());
            // Size only, on the static font: one warning.
            s.font = font;
            s.layoutMode = 1;
            s.fontStyle = FontStyle.Normal;
            Native.ClearCapturedLog();
            generator.Populate("Hi", s);
            Assert.Equal(1, Native.CapturedLogCount(), "one warning");
            generator.Dispose();
        }

        [CorvaTest]
        public static void NoTextOrNoFontGivesFalseAndEmptyLists()
        {
            Font gone = Native.MakeDynamicFont(12f);
            CorvaEngine.Object.DestroyImmediate(gone);
            var fonts = new[] { null, gone };
            foreach (Font f in fonts)
            {
                TextGenerator g = new TextGenerator();
                Assert.True(g.Populate("Hi", Settings(Native.MakeDynamicFont(12f))), "a layout before");
                Assert.Equal(12, g.vertexCount);
                bool made = g.Populate("Hi", Settings(f));
                Assert.False(made, ReferenceEquals(f, null) ? "null font" : "destroyed font");
                Assert.Equal(0, g.vertexCount, "nothing reported after a failed layout");
                Assert.Equal(0, g.verts.Count);
                Assert.Equal(0, g.characters.Count);
                Assert.Equal(0, g.lines.Count);
                Assert.False(g.Populate("Hi", Settings(f)), "the failure is cached");
                g.Dispose();
            }
            TextGenerator n = new TextGenerator();
            Assert.True(n.Populate(null, Settings(Native.MakeDynamicFont(12f))), "a null text lays out as an empty one");
            Assert.Equal(1, n.lines.Count);
            Assert.Equal(4, n.vertexCount, "the end of the text");
            n.Dispose();
        }

        [CorvaTest]
        public static void AfterDisposeMembersRaiseAndASecondDisposeDoesNothing()
        {
            TextGenerator g = new TextGenerator();
            g.Dispose();
            NullReferenceException e = Assert.Throws<NullReferenceException>(() => { int unused = g.vertexCount; });
            Assert.Equal("GetRef", e.Message);
            var members = new Action[] {
                () => g.Populate("x", Settings(null)),
                () => { Vector2 unused = g.generatedExtents; },
                () => { int unused = g.characterCount; },
                () => { int unused = g.lineCount; },
                () => Copy(g, "GetVerts", new UIVertex[1]),
                () => Copy(g, "GetCharacters", new UICharInfo[1]),
                () => Copy(g, "GetLines", new UILineInfo[1]),
            };
            foreach (Action member in members)
            {
                try
                {
                    member();
                    Assert.Fail("a member of a disposed generator returned");
                }
                catch (TargetInvocationException wrapped)
                {
                    Assert.True(wrapped.InnerException is NullReferenceException, wrapped.InnerException.ToString());
                    Assert.Equal("GetRef", wrapped.InnerException.Message);
                }
                catch (NullReferenceException raised)
                {
                    Assert.Equal("GetRef", raised.Message);
                }
            }
            g.Dispose();
            g.Dispose();
            Assert.Throws<NullReferenceException>(() => { int unused = g.lineCount; }, "still no record after two releases");
        }

        [CorvaTest]
        public static void ElementRecordsKeepTheirSizesAndHoldNoPointer()
        {
            Assert.Equal(24, Marshal.SizeOf(typeof(UIVertex)));
            Assert.Equal(12, Marshal.SizeOf(typeof(UICharInfo)));
            Assert.Equal(8, Marshal.SizeOf(typeof(UILineInfo)));
            Assert.Equal(12, (int)Marshal.OffsetOf(typeof(UIVertex), "color"));
            Assert.Equal(16, (int)Marshal.OffsetOf(typeof(UIVertex), "uv"));
            Assert.Equal(8, (int)Marshal.OffsetOf(typeof(UICharInfo), "charWidth"));
            Assert.Equal(4, (int)Marshal.OffsetOf(typeof(UILineInfo), "height"));
        }

        static TextGenerationSettings Box(Font font, int mode, int size, Vector2 extents)
        {
            TextGenerationSettings s = Settings(font);
            s.layoutMode = mode;
            s.fontSize = size;
            s.extents = extents;
            s.textAnchor = TextAnchor.UpperLeft;
            s.pivot = Vector2.zero;
            return s;
        }

        // The size a layout was made at, read back from what only it sets: the second line's
        // height, 19 x size / 16 truncated, and the first character's advance.
        static void ExpectSize(TextGenerator g, string text, int size, string what)
        {
            Assert.Equal((int)LineHeight(size), g.lines[1].height, what + ": line height at " + size);
            Assert.Equal(Advance(text[0], size), g.characters[0].charWidth, what + ": advance at " + size);
        }

        [CorvaTest]
        public static void FitModesSearchTheSizeOnePixelAtATime()
        {
            Font font = Native.MakeDynamicFont(15f);
            // Three lines fit a 50-unit box while 3 x 19 x size / 16 <= 50: up to size 14.
            const string text = "A\nB\nC";
            Vector2 box = new Vector2(400, 50);
            Assert.True(3 * LineHeight(14) <= 50 && 3 * LineHeight(15) > 50, "the box takes size 14 and not 15");
            var cases = new[] {
                // (what, mode, requested size, size laid out, lines kept: those that fit the box)
                new object[] { "shrink from 40", 2, 40, 14, 3 },
                new object[] { "shrink from a size that fits keeps it", 2, 12, 12, 3 },
                new object[] { "grow from 8 steps back to the last that fitted", 3, 8, 14, 3 },
                new object[] { "grow whose first size does not fit keeps that attempt", 3, 20, 20, 2 },
                new object[] { "best fit down from 30", 4, 30, 14, 3 },
                new object[] { "best fit up from 9", 4, 9, 14, 3 },
                new object[] { "no fitting cuts the third line", 0, 15, 15, 2 },
            };
            foreach (object[] c in cases)
            {
                string what = (string)c[0];
                TextGenerator g = new TextGenerator();
                Assert.True(g.Populate(text, Box(font, (int)c[1], (int)c[2], box)), what);
                Assert.Equal((int)c[4], g.lineCount, what);
                ExpectSize(g, text, (int)c[3], what);
                Assert.Equal(box, g.generatedExtents, what + ": the box as given");
                g.Dispose();
            }
            // A box lower than one line at size 1 leaves the shrink search nothing: no result.
            TextGenerator none = new TextGenerator();
            Assert.False(none.Populate(text, Box(font, 2, 5, new Vector2(400, 0.5f))), "shrink reaches size 0");
            Assert.Equal(0, none.vertexCount);
            Assert.Equal(0, none.lineCount);
            none.Dispose();
        }

        [CorvaTest]
        public static void AGrowThatAlwaysFitsStopsAtTheFontTextureLimit()
        {
            Font font = Native.MakeDynamicFont(15f);
            TextGenerator g = new TextGenerator();
            // Nothing to lay out, or a box nothing fills: each size fits, up to the largest glyph.
            Assert.True(g.Populate("", Box(font, 3, 16, new Vector2(100, 100))), "an empty text");
            Assert.Equal(1, g.lineCount);
            Assert.True(g.Populate("A\nB", Box(font, 4, 16, new Vector2(1e30f, 1e30f))), "a huge box");
            int limit = Math.Min(Native.MaxTextureSize(), 4096);
            Assert.Equal((int)LineHeight(limit), g.lines[1].height, "the last size that fitted is the limit " + limit);
            // A requested size past the limit is clamped before the search; a negative one is the font's own.
            Assert.True(g.Populate("A\nB", Box(font, 0, 1000000, new Vector2(1e30f, 1e30f))));
            Assert.Equal((int)LineHeight(limit), g.lines[1].height, "clamped to the limit");
            Assert.True(g.Populate("A\nB", Box(font, 0, -5, new Vector2(100, 100))));
            ExpectSize(g, "A\nB", 16, "negative size");
            g.Dispose();
        }

        [CorvaTest]
        public static void ModeOneSizesTheBoxToTheTextRounded()
        {
            Font font = Native.MakeDynamicFont(15f);
            TextGenerator g = new TextGenerator();
            // At size 17 the line is 20.1875 high; the width is whole advances.
            Assert.True(g.Populate("Hello", Box(font, 1, 17, new Vector2(10, 10))));
            Assert.Equal(new Vector2(Width("Hello", 17), 20f), g.generatedExtents, "(floor(w + 0.5), floor(20.1875 + 0.5))");
            Assert.Equal(1, g.lineCount, "no wrap at the box's width");
            g.Dispose();
        }

        [CorvaTest]
        public static void AnchorAndPivotPlaceTheTextWithYUp()
        {
            Font font = Native.MakeDynamicFont(15f);
            const string text = "Hi";
            float w = Width(text, 16);
            float line = LineHeight(16);
            Vector2 box = new Vector2(200, 100);
            // (anchor, pivot, expected first caret): the box's pivot is the origin, y grows upwards,
            // a caret sits on its line's top.
            var cases = new[] {
                new object[] { TextAnchor.UpperLeft, new Vector2(0.5f, 0.5f), new Vector2(-100, 50) },
                new object[] { TextAnchor.UpperLeft, new Vector2(0f, 1f), new Vector2(0, 0) },
                new object[] { TextAnchor.MiddleCenter, new Vector2(0.5f, 0.5f), new Vector2(-w / 2, line / 2) },
                new object[] { TextAnchor.LowerRight, new Vector2(0.5f, 0.5f), new Vector2(100 - w, -50 + line) },
                new object[] { TextAnchor.LowerLeft, new Vector2(0f, 0f), new Vector2(0, line) },
                new object[] { TextAnchor.UpperRight, new Vector2(1f, 1f), new Vector2(-w, 0) },
            };
            foreach (object[] c in cases)
            {
                TextGenerationSettings s = Box(font, 0, 0, box);
                s.textAnchor = (TextAnchor)c[0];
                s.pivot = (Vector2)c[1];
                string what = c[0] + " pivot " + c[1];
                TextGenerator g = new TextGenerator();
                Assert.True(g.Populate(text, s), what);
                Vector2 expected = (Vector2)c[2];
                Assert.Near(expected.x, g.characters[0].cursorPos.x, 1e-4, what + ": x");
                Assert.Near(expected.y, g.characters[0].cursorPos.y, 1e-4, what + ": y");
                Assert.Near(expected.x + Advance('H', 16), g.characters[1].cursorPos.x, 1e-4, what + ": second caret");
                Assert.Near(expected.x + w, g.characters[2].cursorPos.x, 1e-4, what + ": end caret");
                g.Dispose();
            }
            // Anchor middle centre in a box lower than one line: laid out from the box's top edge
            // (shrinking, whose forced layout of one line always passes, keeps the text).
            TextGenerationSettings low = Box(font, 2, 0, new Vector2(200, 10));
            low.textAnchor = TextAnchor.MiddleCenter;
            low.pivot = new Vector2(0.5f, 0.5f);
            TextGenerator lowG = new TextGenerator();
            Assert.True(lowG.Populate(text, low));
            Assert.Near(5f, lowG.characters[0].cursorPos.y, 1e-4, "the top of a 10-high box about its centre");
            Assert.Near(-w / 2, lowG.characters[0].cursorPos.x, 1e-4, "still centred across");
            lowG.Dispose();
        }

        [CorvaTest]
        public static void ArraysTakeAsManyRecordsAsFit()
        {
            Font font = Native.MakeDynamicFont(15f);
            TextGenerator g = new TextGenerator();
            Assert.True(g.Populate("ab\ncd", Box(font, 0, 0, new Vector2(200, 100))));
            Assert.Equal(24, g.vertexCount);
            Assert.Equal(6, g.characterCount);
            Assert.Equal(2, g.lineCount);
            // (method, array, count it returns)
            var cases = new[] {
                new object[] { "GetVerts", new UIVertex[5], 5 },
                new object[] { "GetVerts", new UIVertex[30], 24 },
                new object[] { "GetVerts", new UIVertex[0], 0 },
                new object[] { "GetCharacters", new UICharInfo[2], 2 },
                new object[] { "GetCharacters", new UICharInfo[9], 6 },
                new object[] { "GetLines", new UILineInfo[1], 1 },
                new object[] { "GetLines", new UILineInfo[3], 2 },
            };
            foreach (object[] c in cases)
            {
                Array array = (Array)c[1];
                Assert.Equal((int)c[2], Copy(g, (string)c[0], array), c[0] + " into " + array.Length);
            }
            UICharInfo[] carets = new UICharInfo[9];
            Copy(g, "GetCharacters", carets);
            Assert.Equal(Advance('a', 16), carets[1].cursorPos.x, "b's caret after a's advance");
            Assert.Equal(0f, carets[7].charWidth, "past the copied records nothing is written");
            UILineInfo[] lines = new UILineInfo[3];
            Copy(g, "GetLines", lines);
            Assert.Equal(3, lines[1].startCharIdx);
            Assert.Equal(0, lines[2].startCharIdx);
            // The vertices carry the settings' colour as 8-bit components.
            UIVertex[] verts = new UIVertex[1];
            Copy(g, "GetVerts", verts);
            Color32 c32 = verts[0].color;
            Assert.True(c32.r == 128 && c32.g == 64 && c32.b == 255 && c32.a == 255, "colour (128, 64, 255, 255)");
            g.Dispose();
        }

        [CorvaTest]
        public static void TheRealGeneratorLaysOutQuadsAndLines()
        {
            Font font = Native.MakeDynamicFont(12f);
            TextGenerator g = new TextGenerator();
            TextGenerationSettings s = Settings(font);
            s.fontSize = 16;
            Assert.True(g.Populate("Hi", s));
            Assert.Equal(12, g.vertexCount, "four vertices per character position, the end's among them");
            Assert.Equal(12, g.verts.Count);
            Assert.True(g.Populate("a\nb", s));
            Assert.Equal(2, g.lines.Count, "two line records");
            Assert.Equal(0, g.lines[0].startCharIdx);
            Assert.Equal(2, g.lines[1].startCharIdx);
            g.Dispose();
        }
    }
}

// The text generator's cache, validation and lazy copies on the host's recording double of its
// native calls, which counts every populate and copy; the layouts on the real generator are marked
// until it registers its calls.
using System;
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

        static int Count(string calls, string prefix)
        {
            int n = 0;
            foreach (string line in calls.Split('\n'))
                if (line.StartsWith(prefix))
                    ++n;
            return n;
        }

        static string Populates() { return Native.TakeScriptedDoubleCalls(); }

        [CorvaTest]
        public static void EqualInputKeepsTheCacheAndAnyChangeLaysOutAgain()
        {
            Font font = Native.MakeDynamicFont(12f);
            Font other = Native.MakeDynamicFont(12f);
            TextGenerator generator = new TextGenerator();
            TextGenerationSettings baseline = Settings(font);
            Native.TakeScriptedDoubleCalls();
            Assert.True(generator.Populate("Hi", baseline), "first layout");
            Assert.Equal(1, Count(Populates(), "Populate"));
            Assert.Equal(8, generator.verts.Count);
            Assert.False(generator.Populate("Hi", baseline), "the cached result holds");
            Assert.Equal(0, Count(Populates(), "Populate"), "no second layout");
            Assert.Equal(8, generator.verts.Count, "the lists keep their contents");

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
                Populates();
                bool generated = g.Populate("Hi", ((Func<TextGenerationSettings, TextGenerationSettings>)c[1])(baseline));
                Assert.Equal(!(bool)c[2], generated, (string)c[0]);
                Assert.Equal((bool)c[2] ? 0 : 1, Count(Populates(), "Populate"), (string)c[0] + ": layouts");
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
            Populates();
            generator.Populate("Ho", nan);
            generator.Populate("Ho", nan);
            Assert.Equal(2, Count(Populates(), "Populate"), "NaN extents never equal");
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
            Populates();
            Assert.True(generator.Populate("Hi a\nb", Settings(font)));
            BufferList<UIVertex> first = generator.verts;
            BufferList<UIVertex> second = generator.verts;
            Assert.True(ReferenceEquals(first, second), "the same list object");
            string calls = Populates();
            Assert.Equal(1, Count(calls, "GetVerts"), "read twice, copied once: " + calls);
            Assert.Equal(16, first.Count, "four per visible character");
            Assert.True(calls.Contains("GetVerts 16 16"), "one bulk copy into the grown array: " + calls);
            Assert.Equal(7f, first[7].position.x);
            Assert.Equal(30, first[7].color.b);
            Assert.Equal(0.25f, first[15].uv.y);
            Assert.Equal(6, generator.characters.Count);
            Assert.Equal(7f, generator.characters[5].charWidth);
            Assert.Equal(2, generator.lines.Count, "a line break makes two lines");
            Assert.Equal(16, generator.lines[1].height);
            Assert.Equal(new Vector2(100, 50), generatedExtents(generator));
            Populates();
            generator.Populate("x", Settings(font));
            Assert.Equal(0, Count(Populates(), "GetVerts"), "nothing copied until a list is read");
            Assert.Equal(4, generator.verts.Count);
            Assert.Equal(1, Count(Populates(), "GetVerts"));
            generator.Dispose();
        }

        static Vector2 generatedExtents(TextGenerator g) { return g.generatedExtents; }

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
            Populates();
            generator.Populate("Hi", s);
            string calls = Populates();
            Assert.Equal(2, Native.CapturedLogCount(), "two warnings");
            Assert.True(calls.Contains(" size 0 style 0 rich 0 mode 0 anchor 8 "), "the native call gets size 0, style 0, mode 0: " + calls);
            Assert.False(generator.Populate("Hi", s), "the stored settings keep 12, so the same call is cached");
            Assert.Equal(2, Native.CapturedLogCount(), "no more warnings");
            // A dynamic font passes unchanged, layout mode before anchor.
            s.font = Native.MakeDynamicFont(12f);
            Native.ClearCapturedLog();
            generator.Populate("Hi", s);
            calls = Populates();
            Assert.Equal(0, Native.CapturedLogCount());
            Assert.True(calls.Contains(" size 12 style 1 rich 0 mode 3 anchor 8 extents 100 50 pivot 0.5 0.5"), calls);
            Assert.True(calls.Contains("color 0.5 0.25 1 1"), calls);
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
                Populates();
                bool made = g.Populate("Hi", Settings(f));
                Assert.False(made, (ReferenceEquals(f, null) ? "null font" : "destroyed font") + ": " + Populates());
                Assert.Equal(0, g.vertexCount);
                Assert.Equal(0, g.verts.Count);
                Assert.Equal(0, g.characters.Count);
                Assert.Equal(0, g.lines.Count);
                Assert.False(g.Populate("Hi", Settings(f)), "the failure is cached");
                g.Dispose();
            }
            TextGenerator n = new TextGenerator();
            Assert.False(n.Populate(null, Settings(Native.MakeDynamicFont(12f))), "null text");
            Assert.Equal(0, n.lines.Count);
            // A destroyed font equals none for the cache.
            TextGenerator c = new TextGenerator();
            c.Populate("Hi", Settings(null));
            Populates();
            Assert.False(c.Populate("Hi", Settings(gone)), "destroyed equals none");
            Assert.Equal(0, Count(Populates(), "Populate"));
            c.Dispose();
            n.Dispose();
        }

        [CorvaTest]
        public static void AfterDisposeMembersRaiseAndASecondDisposeDoesNothing()
        {
            TextGenerator g = new TextGenerator();
            Populates();
            g.Dispose();
            Assert.Equal("Dispose\n", Populates());
            NullReferenceException e = Assert.Throws<NullReferenceException>(() => { int unused = g.vertexCount; });
            Assert.Equal("GetRef", e.Message);
            Assert.Throws<NullReferenceException>(() => g.Populate("x", Settings(null)));
            Assert.Throws<NullReferenceException>(() => { Vector2 unused = g.generatedExtents; });
            g.Dispose();
            Assert.Equal("Dispose none\n", Populates(), "the second release does nothing");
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

        [CorvaTest]
        [NeedsInternalCall("CorvaEngine.TextGenerator::INTERNAL_CALL_Populate_Internal")]
        public static void TheRealGeneratorLaysOutQuadsAndLines()
        {
            Font font = Native.MakeDynamicFont(12f);
            TextGenerator g = new TextGenerator();
            TextGenerationSettings s = Settings(font);
            s.fontSize = 16;
            Assert.True(g.Populate("Hi", s));
            Assert.Equal(8, g.vertexCount, "four vertices per visible character");
            Assert.Equal(8, g.verts.Count);
            Assert.True(g.Populate("a\nb", s));
            Assert.Equal(2, g.lines.Count, "two line records");
            Assert.Equal(0, g.lines[0].startCharIdx);
            Assert.Equal(2, g.lines[1].startCharIdx);
            g.Dispose();
        }
    }
}

// Text from scripts, the UI and downloaded data through SetText: a seeded stream of strings made
// of the font's characters, markup pieces cut anywhere, numbers that overflow or are not numbers,
// surrogates alone and in pairs, control characters, characters the font lacks, with wrapping,
// password, one-line and filtering each on and off; and texts of 100,000 characters.
using System;
using System.Text;
using Random = System.Random;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;

namespace SpriteKitTests.TextBadInputTests
{
    public static class TextBadInputTests
    {
        static readonly string[] kPieces = {
            "A", "B", "C", "a", "b", "W", " ", ".", "*", "0", "7", "9", "\n", "\t", "[(", "[#", ")", "]", ",", "(", "[", "#",
            "NaN", "Infinity", "-Infinity", "1e39", "-1e39", "0.5", "CC00AA", "CC00AA80", "12", "c", "\ud83d\ude00", "\ud83d", "\ude00",
            "\u0000", "\u0001", "\r", "\u007f", "\u00a0", "\u2028", "\ufeff", "\uffff", "[#12", "[(1,1,1", "[(1,1,1,1)", "[#CC0000]",
        };

        static string RandomText(Random random)
        {
            StringBuilder s = new StringBuilder();
            int pieces = random.Next(0, 40);
            for (int i = 0; i < pieces; ++i)
                s.Append(kPieces[random.Next(kPieces.Length)]);
            return s.ToString();
        }

        static bool Finite(float v) { return !float.IsNaN(v) && !float.IsInfinity(v); }

        static void Sound(SpriteText text, Random random, string what)
        {
            Mesh mesh = text.mesh;
            Assert.Equal(4 * text.capacity, text.vertices.Length, what + ": four vertices a slot");
            Assert.True(text.uvs.Length == text.vertices.Length && text.colors.Length == text.vertices.Length, what + ": and four of the rest");
            Assert.Equal(6 * text.capacity, text.triangles.Length, what + ": six indices a slot");
            Assert.Equal(text.vertices.Length, mesh.vertexCount, what + ": the mesh took them");
            foreach (Vector3 v in text.vertices)
                if (!Finite(v.x) || !Finite(v.y) || !Finite(v.z))
                    Assert.Fail(what + ": a vertex that is not a number");
            foreach (Color c in text.colors)
                if (!Finite(c.r) || !Finite(c.g) || !Finite(c.b) || !Finite(c.a))
                    Assert.Fail(what + ": a colour that is not a number");
            int display = text.displayText.Length, plain = text.plainText.Length;
            for (int k = 0; k < 4; ++k)
            {
                int p = random.Next(-2, plain + 3), d = random.Next(-2, display + 3);
                int toDisplay = text.PlainIndexToDisplayIndex(p), toPlain = text.DisplayIndexToPlainIndex(d);
                Assert.True(toDisplay >= 0 && toDisplay <= display, what + ": plain " + p + " maps inside the display text");
                Assert.True(toPlain >= 0 && toPlain <= plain, what + ": display " + d + " maps inside the plain text");
                Vector3 caret = text.GetInsertionPointPosition(d);
                Assert.True(Finite(caret.x) && Finite(caret.y) && Finite(caret.z), what + ": the caret of " + d + " is a point");
                int line, start, end;
                int lines = text.GetLineInfo(d, out line, out start, out end);
                Assert.True(line >= 1 && line <= lines && start >= 0 && start <= display && end >= 0 && end <= Math.Max(0, display - 1),
                            what + ": the line of " + d + " is inside the text (" + line + " of " + lines + ", " + start + " to " + end + " in \"" + text.displayText.Replace("\n", "\\n") + "\")");
                int nearest = text.GetNearestInsertionPoint(new Vector3(random.Next(-300, 300), random.Next(-300, 300), 0));
                Assert.True(nearest >= 0 && nearest <= display, what + ": a touch answers inside the text");
            }
        }

        [CorvaTest]
        public static void TenThousandStringsFromOutside()
        {
            TextFixture.Scene scene = new TextFixture.Scene();
            try
            {
                Random random = new Random(92);
                SpriteText[] texts = new SpriteText[16];
                for (int k = 0; k < 16; ++k)
                {
                    int flags = k;
                    texts[k] = scene.Text("Untrusted " + k, t =>
                    {
                        t.maxWidth = (flags & 1) != 0 ? 40 : 0;
                        t.password = (flags & 2) != 0;
                        t.multiline = (flags & 4) != 0;
                        t.removeUnsupportedCharacters = (flags & 8) != 0;
                    });
                }
                for (int i = 0; i < 10000; ++i)
                {
                    int k = i % 16;
                    string s = RandomText(random);
                    texts[k].SetText(s);
                    Sound(texts[k], random, "string " + i + " on text " + k);
                }
                texts[1].SetMaxWidth(float.NaN);
                texts[1].SetText("AAA BBB AAA");
                Assert.Equal("AAA BBB AAA", texts[1].displayText, "a width that is not a number: no wrapping");
            }
            finally { scene.Discard(); }
        }

        [CorvaTest]
        public static void AHundredThousandCharacters()
        {
            TextFixture.Scene scene = new TextFixture.Scene();
            try
            {
                Random random = new Random(7);
                StringBuilder s = new StringBuilder();
                while (s.Length < 100000)
                    s.Append(kPieces[random.Next(12)]);
                string huge = s.ToString(0, 100000);
                bool[] wraps = { false, true };
                foreach (bool wrap in wraps)
                {
                    CapturedLog.Clear();
                    SpriteText text = scene.Text("Long " + wrap, t => { t.maxWidth = wrap ? 300 : 0; });
                    text.SetText(huge);
                    Assert.True(text.displayText.Length >= 100000, "laid out whole");
                    Assert.Equal(SpriteText.kMaxSlots, text.capacity, "a mesh's worth of slots");
                    Sound(text, random, "100,000 characters" + (wrap ? ", wrapped" : ""));
                    Assert.Equal(1, CapturedLog.CountContaining("\"Long " + wrap + "\""), "one warning naming the object");
                    Assert.Equal(0, CapturedLog.CountContaining("Mesh."), "the mesh refused nothing");
                    text.SetText(huge.Substring(1));
                    Assert.Equal(1, CapturedLog.CountContaining("\"Long " + wrap + "\""), "still one warning");
                }
                SpriteText oneLine = scene.Text("Long one line", t => { t.multiline = false; t.maxWidth = 200; });
                oneLine.SetText(huge);
                Assert.True(oneLine.displayText.EndsWith(SpriteText.kEllipsis) && TextFixture.Width(oneLine.displayText) <= 200, "cut to its width");
            }
            finally { scene.Discard(); }
        }
    }
}

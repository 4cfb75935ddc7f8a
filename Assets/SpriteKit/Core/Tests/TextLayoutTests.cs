// Sprite text layout with the fixture's font at one world unit a font pixel: the display text and
// the line breaks of wrapped texts with and without tags, with password, tabs and newlines, worked
// out here from the advances, widths and kerning; the two index mappings; one-line texts; the
// colour spans of tags, adjacent and malformed ones.
using System;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitTests.TextLayoutTests
{
    public static class TextLayoutTests
    {
        static string Shown(string s) { return s.Replace("\n", "\\n"); }

        static string Inserts(SpriteText text)
        {
            List<string> parts = new List<string>();
            foreach (SpriteText.NewlineInsertInfo info in text.newlineInserts)
                parts.Add("(" + info.index + "," + info.count + ")");
            return string.Join(" ", parts.ToArray());
        }

        // Plain index p and its display index stand on the same character (a replaced whitespace
        // became the newline), and the two mappings undo each other.
        static void MappingsAreExact(SpriteText text, string what)
        {
            for (int p = 0; p <= text.plainText.Length; ++p)
            {
                int d = text.PlainIndexToDisplayIndex(p);
                Assert.Equal(p, text.DisplayIndexToPlainIndex(d), what + ": plain " + p + " there and back");
                if (p < text.plainText.Length && !text.password)
                {
                    char expected = char.IsWhiteSpace(text.plainText[p]) && text.displayText[d] == '\n' ? '\n' : text.plainText[p];
                    Assert.Equal(expected, text.displayText[d], what + ": plain " + p + " shows at display " + d);
                }
            }
        }

        sealed class Wrap
        {
            public string source, display, inserts, plain;
            public float maxWidth;
            public bool password;
            public int tabSize = 4;
        }

        [CorvaTest]
        public static void WrappedTextsBreakWhereTheirWidthsSay()
        {
            // Advances A 11, B 10, a 8, space 5, '*' 7; pixel widths A 10, '*' 6.
            Wrap[] cases = {
                // "AAA " leaves 2; B overflows; "B" alone fits (9): the space becomes the break.
                new Wrap { source = "AAA BBB", maxWidth = 40, display = "AAA\nBBB", inserts = "(3,0)" },
                // A word wider than a line breaks in front of the character that overflows, each
                // line measured from its own start.
                new Wrap { source = "AAAAA", maxWidth = 30, display = "AA\nAA\nA", inserts = "(2,1) (4,1)" },
                // Forced breaks before a space that then breaks the line too.
                new Wrap { source = "AAAAA AA", maxWidth = 30, display = "AA\nAA\nA\nAA", inserts = "(2,1) (4,1) (5,0)" },
                // The same with tags: the same breaks at the same plain positions.
                new Wrap { source = "[#CC0000]AAAAA [#00CC00]AA", maxWidth = 30, display = "AA\nAA\nA\nAA", inserts = "(2,1) (4,1) (5,0)", plain = "AAAAA AA" },
                new Wrap { source = "AA[(1,1,1,1)AAA", maxWidth = 30, display = "AA\nAA\nA", inserts = "(2,1) (4,1)", plain = "AAAAA" },
                new Wrap { source = "[#CC0000]AAA [(1,1,1,0.5)BBB", maxWidth = 40, display = "AAA\nBBB", inserts = "(3,0)", plain = "AAA BBB" },
                // Password: every character but newlines masked, the word re-measured in masks.
                new Wrap { source = "AAA BBB", maxWidth = 40, password = true, display = "***\n***", inserts = "(3,0)" },
                new Wrap { source = "AA\nBB", maxWidth = 100, password = true, display = "**\n**", inserts = "" },
                // A newline starts the width again and stays.
                new Wrap { source = "AA\nAA", maxWidth = 30, display = "AA\nAA", inserts = "" },
                // A tab is two spaces; the second overflows and becomes the break.
                new Wrap { source = "A\tB", maxWidth = 20, tabSize = 2, display = "A \nB", inserts = "(2,0)", plain = "A  B" },
                // A line that a newline started: its first character alone, too wide, stays on it
                // (no empty line before it), and a word that fits after re-measuring makes no
                // second break at that newline.
                new Wrap { source = "A\nW", maxWidth = 15, display = "A\nW", inserts = "" },
                new Wrap { source = "AA\nAAA", maxWidth = 32, display = "AA\nAAA", inserts = "" },
                // Without a width there is no wrapping; password then masks newlines too.
                new Wrap { source = "AA\nBB", maxWidth = 0, password = true, display = "*****", inserts = "" },
                new Wrap { source = "AAAAA", maxWidth = float.NaN, display = "AAAAA", inserts = "" },
                new Wrap { source = "AAAAA", maxWidth = -3, display = "AAAAA", inserts = "" },
            };
            TextFixture.Scene scene = new TextFixture.Scene();
            try
            {
                foreach (Wrap c in cases)
                {
                    string what = "\"" + Shown(c.source) + "\" in " + c.maxWidth + (c.password ? " with password" : "");
                    SpriteText text = scene.Text("Wrapped", t => { t.maxWidth = c.maxWidth; t.password = c.password; t.tabSize = c.tabSize; });
                    Assert.Near(1, text.worldUnitsPerFontPixel, 0, "one world unit a font pixel");
                    text.SetText(c.source);
                    Assert.Equal(Shown(c.display), Shown(text.displayText), what + ": display");
                    Assert.Equal(c.inserts, Inserts(text), what + ": breaks");
                    Assert.Equal(Shown(c.plain ?? c.source.Replace("\t", "  ")), Shown(text.plainText), what + ": plain");
                    MappingsAreExact(text, what);
                }
            }
            finally { scene.Discard(); }
        }

        [CorvaTest]
        public static void OneLineTextsEndWithTheEllipsis()
        {
            TextFixture.Scene scene = new TextFixture.Scene();
            try
            {
                SpriteText text = scene.Text("One line", t => { t.multiline = false; });
                text.SetText("AA\nBB");
                Assert.Equal("AA...", text.displayText, "the first line and the ellipsis");
                // "AAAAA" is 54 wide; the ellipsis 11 ("." 3, then 4 and 4): "AA" (21) is the
                // longest start that fits 40 with it, "AAA" (32) is not.
                text.SetMaxWidth(40);
                text.SetText("AAAAA");
                Assert.Equal("AA...", text.displayText, "cut to fit with the ellipsis");
                text.SetMaxWidth(54);
                text.SetText("AAAAA");
                Assert.Equal("AAAAA", text.displayText, "a text that fits stays whole");
                text.SetMaxWidth(0);
                text.SetPassword(true);
                text.SetText("AA\nBB");
                Assert.Equal("*****", text.displayText, "password masks the ellipsis too");
                text.SetPassword(false);
                text.SetText("[#FF0000]AA\nBB");
                Assert.Equal("AA...", text.displayText, "the tagged path too");
                Assert.Equal("AA\nBB", text.plainText, "whose plain text keeps both lines");
            }
            finally { scene.Discard(); }
        }

        static void ColourIs(Color expected, Color actual, string what)
        {
            Assert.Near(expected.r, actual.r, 1e-6, what + " r");
            Assert.Near(expected.g, actual.g, 1e-6, what + " g");
            Assert.Near(expected.b, actual.b, 1e-6, what + " b");
            Assert.Near(expected.a, actual.a, 1e-6, what + " a");
        }

        [CorvaTest]
        public static void TagsColourTheCharactersAfterThem()
        {
            TextFixture.Scene scene = new TextFixture.Scene();
            try
            {
                Color base_ = new Color(0.5f, 1f, 0.8f, 1f);
                Color white = new Color(1, 1, 1, 1);
                SpriteText text = scene.Text("Tags", t => { t.color = base_; });
                Func<float, float, float, float, Color> times = (r, g, b, a) => new Color(base_.r * r, base_.g * g, base_.b * b, base_.a * a);

                text.SetText("A[#CC8000]B[(0.5,2,1,0.25)C");
                Assert.Equal("ABC", text.displayText, "the tags are gone");
                Assert.Equal("ABC", text.plainText, "from the plain text too");
                ColourIs(base_, text.charColors[0], "before the first tag: the base colour");
                ColourIs(times(204 / 255f, 128 / 255f, 0f, 1f), text.charColors[1], "the hex form, six digits: alpha 255");
                ColourIs(times(0.5f, 2f, 1f, 0.25f), text.charColors[2], "the component form");

                text.SetText("[#CC80000]A[#CC800040]B");
                ColourIs(times(204 / 255f, 128 / 255f, 0f, 1f), text.charColors[0], "seven digits: alpha 255");
                ColourIs(times(204 / 255f, 128 / 255f, 0f, 64 / 255f), text.charColors[1], "eight digits: alpha read");

                text.SetText("A[#CC0000][#00CC00]B[(1,1,1,0.5)C");
                Assert.Equal("ABC", text.displayText, "adjacent tags");
                ColourIs(times(0f, 204 / 255f, 0f, 1f), text.charColors[1], "the second of two adjacent tags");
                ColourIs(times(1f, 1f, 1f, 0.5f), text.charColors[2], "a later tag still applies");

                // Malformed: each gives the base colour and leaves no tag text behind (read
                // unfiltered: the font lacks most of their letters).
                text.removeUnsupportedCharacters = false;
                string[] malformed = { "A[#12", "A[#12]B", "A[#GG0000]B", "A[(1,2)B", "A[(x,1,1,1)B", "A[(1,1,1,1,1)B",
                                       "A[(NaN,1,1,1)B", "A[(Infinity,1,1,1)B", "A[(1e39,1,1,1)B", "A[(1,1,1,1" };
                string[] shown = { "A", "AB", "AB", "AB", "AB", "AB", "AB", "AB", "AB", "A" };
                for (int i = 0; i < malformed.Length; ++i)
                {
                    text.SetText(malformed[i]);
                    Assert.Equal(shown[i], text.displayText, malformed[i] + ": shown");
                    for (int p = 0; p < text.displayText.Length; ++p)
                        ColourIs(base_, text.charColors[p], malformed[i] + ": character " + p);
                }
                text.SetText("[(1e30,1,1,1)A");
                ColourIs(times(1e30f, 1f, 1f, 1f), text.charColors[0], "a huge but finite colour is kept");
                text.removeUnsupportedCharacters = true;
                // A tag inside another's content is read as that content.
                text.SetText("[([#FF0000]1,1,1,1)A");
                Assert.Equal("A", text.displayText, "nested tags");
                ColourIs(base_, text.charColors[0], "whose content is not four numbers");

                // Without tag parsing the openers are characters like any other.
                text.parseColorTags = false;
                text.SetText("A[#CC0000]B");
                Assert.Equal("A[#CC0000]B", text.displayText, "shown as they stand");
                for (int p = 0; p < text.displayText.Length; ++p)
                    ColourIs(base_, text.charColors[p], "no tag: character " + p);
                text.parseColorTags = true;

                // With password and tags, characters the font lacks give no mask.
                text.removeUnsupportedCharacters = false;
                text.SetPassword(true);
                text.SetText("[#FF0000]AcB");
                Assert.Equal("AcB", text.plainText, "the plain text keeps c");
                Assert.Equal("**", text.displayText, "two masks: c gives none");

                // In the wrapping path a newline put in front of a character moves the colour
                // that starts at that character with it.
                text.SetPassword(false);
                text.color = white;
                text.SetMaxWidth(30);
                text.SetText("AA[#0000CC]AAA");
                Assert.Equal("AA\nAA\nA", Shown(text.displayText).Replace("\\n", "\n"), "wrapped");
                ColourIs(white, text.charColors[1], "A before the tag");
                ColourIs(new Color(0, 0, 0.8f, 1), text.charColors[3], "the first A after it, on the next line");
                ColourIs(new Color(0, 0, 0.8f, 1), text.charColors[6], "and the last");
                ColourIs(white, text.charColors[2], "the newline in front of it keeps the colour before");
                // A colour that starts before a later forced break stays on its character: "AA" on
                // the third line, then B alone (advances 11, 11 and 9 after A's kerning).
                text.SetMaxWidth(25);
                text.SetText("AAAAA[#00CC00]AB");
                Assert.Equal("AA\nAA\nAA\nB", text.displayText, "wrapped three times");
                Assert.Equal("(2,1) (4,1) (6,1)", Inserts(text), "each in front of its character");
                Color green = new Color(0, 0.8f, 0, 1);
                ColourIs(white, text.charColors[6], "the A before the tag");
                ColourIs(green, text.charColors[7], "the A after it");
                ColourIs(green, text.charColors[9], "and B");
            }
            finally { scene.Discard(); }
        }
    }
}

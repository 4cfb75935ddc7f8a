// Sprite text sizing and carets: the world size of a screen pixel under orthographic and
// perspective cameras from their geometry, pixel-perfect text, the measuring queries, and the
// caret positions and touch lookups of a multi-line text under every anchor and alignment,
// worked out from the glyph table, the baseline and the line span.
using System;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitTests.TextSizingTests
{
    public static class TextSizingTests
    {
        [CorvaTest]
        public static void AScreenPixelAtTheTextsDepth()
        {
            Stage stage = new Stage();
            try
            {
                Material material = TextFixture.AtlasMaterial(stage);
                TextAsset font = TextFixture.FontAsset(stage);
                Camera ortho = stage.Camera("Orthographic", new Vector3(0, 0, -10), 120f);
                SpriteText flat = TextFixture.Text<SpriteText>(stage, "Flat", new Vector3(30, -20, 40), ortho, material, font, null);
                flat.SetText("A");
                Assert.Near(2 * 120.0 / ortho.pixelHeight, flat.worldUnitsPerScreenPixel, 1e-5, "orthographic: the view's height over its pixels");
                Assert.Near(ortho.pixelWidth, flat.screenSize.x, 0, "screen width");

                Camera perspective = stage.Camera("Perspective", new Vector3(0, 0, -10), 0f);
                SpriteText deep = TextFixture.Text<SpriteText>(stage, "Deep", new Vector3(3, 2, 5), perspective, material, font, null);
                deep.SetText("A");
                double d = 15, expected = 2 * d * Math.Tan(30 * Math.PI / 180) / perspective.pixelHeight;
                Assert.Near(expected, deep.worldUnitsPerScreenPixel, 1e-4 * expected, "perspective: 60 degrees seen 15 units off");

                // Pixel-perfect: one font pixel is one screen pixel, whatever the character size.
                deep.pixelPerfect = true;
                deep.RefreshCamera();
                Assert.Near(deep.worldUnitsPerScreenPixel, deep.worldUnitsPerFontPixel, 1e-9, "a font pixel is a screen pixel");
                Assert.Near(16 * deep.worldUnitsPerScreenPixel, deep.characterSize, 1e-6, "the character size follows the camera");
                Vector3[] v = deep.mesh.vertices;
                Vector3 left = perspective.WorldToScreenPoint(deep.transform.TransformPoint(v[1]));
                Vector3 right = perspective.WorldToScreenPoint(deep.transform.TransformPoint(v[2]));
                Vector3 top = perspective.WorldToScreenPoint(deep.transform.TransformPoint(v[0]));
                Assert.Near(10, right.x - left.x, 1e-2, "A's 10 texture pixels cover 10 screen pixels");
                Assert.Near(12, top.y - left.y, 1e-2, "and its 12 rows 12");
                Assert.Near(20 * deep.worldUnitsPerScreenPixel * 1.1, deep.lineSpan, 1e-6, "the line span in font pixels");

                deep.SetCharacterSize(32);
                Assert.False(deep.pixelPerfect, "SetCharacterSize turns pixel-perfect off");
                Assert.Near(2, deep.worldUnitsPerFontPixel, 1e-6, "32 over the font's 16");
                Assert.Near(2 * 2 * 256, deep.textureWorldSize.x * 2, 1e-3, "the texture's world size");
            }
            finally { stage.Discard(); }
        }

        [CorvaTest]
        public static void Measuring()
        {
            TextFixture.Scene scene = new TextFixture.Scene();
            try
            {
                SpriteText text = scene.Text("Measured", t => { t.characterSpacing = 2f; });
                text.SetText("AB");
                Assert.Near(TextFixture.Width("AB"), text.GetWidth("AB"), 1e-5, "GetWidth ignores the character spacing");
                Assert.Near(TextFixture.Width("AB", 2f), text.TotalWidth, 1e-5, "the build does not");
                Assert.Near(14, text.BaselineHeight, 1e-6, "the base line in world units");
                float h = 16;
                SpriteHarness.Near(new Vector3(text.TotalWidth / 2, -h / 2, 0), text.GetCenterPoint(), "the centre");
                Assert.Near(text.TotalWidth / text.worldUnitsPerScreenPixel, text.GetScreenWidth(), 1e-3, "screen width");
                Assert.Near(TextFixture.Width("AB") / text.worldUnitsPerScreenPixel, text.GetScreenWidth("AB"), 1e-3, "of a string");
                SpriteHarness.Near(new Vector2(text.TotalWidth, h) / text.worldUnitsPerScreenPixel, text.GetScreenSize(), "screen size");
                SpriteHarness.Near(new Vector2(16 / 256f, 8 / 256f), text.PixelSpaceToUVSpace(16, 8), "a pixel size in texture units");
                SpriteHarness.Near(new Vector2(0, 1), text.PixelCoordToUVCoord(0, 0), "the top-left texel");
                SpriteHarness.Near(new Vector2(1, 0), text.PixelCoordToUVCoord(new Vector2(255, 255)), "the bottom-right one");
                Assert.Equal(1, text.CountLines(), "one line");
                Assert.True(text.GetVertices() != null && text.GetVertices().Length == 4 * text.capacity, "the mesh's vertices");
            }
            finally { scene.Discard(); }
        }

        static int LineOf(string s, int i)
        {
            int line = 1;
            for (int p = 0; p < i && p < s.Length; ++p)
                if (s[p] == '\n')
                    ++line;
            return line;
        }

        static int LineStart(string s, int line)
        {
            int p = 0;
            for (int l = 1; l < line; ++p)
                if (s[p] == '\n')
                    ++l;
            return p;
        }

        static int LineEnd(string s, int start)
        {
            int p = start;
            while (p < s.Length && s[p] != '\n')
                ++p;
            return p;
        }

        [CorvaTest]
        public static void CaretsStandOnTheDrawnLines()
        {
            TextFixture.Scene scene = new TextFixture.Scene();
            try
            {
                Vector3 at = new Vector3(7, 3, 0);
                SpriteText text = TextFixture.Text<SpriteText>(scene.stage, "Carets", at, scene.camera, scene.material, scene.font,
                                                                t => { t.lineSpacing = 1.25f; t.offsetZ = -1; });
                string s = "AB\nCab b\nW";
                string[] lines = s.Split('\n');
                int n = lines.Length;
                float span = 25, b = 14, height = 16 * n + (span - 16) * (n - 1), widest = 0;
                foreach (string line in lines)
                    widest = Math.Max(widest, TextFixture.Width(line));
                for (int anchor = 0; anchor < 9; ++anchor)
                    for (int alignment = 0; alignment < 3; ++alignment)
                    {
                        text.anchor = (SpriteText.Anchor)anchor;
                        text.alignment = (SpriteText.Alignment)alignment;
                        text.SetText(s);
                        string what = "anchor " + anchor + " alignment " + alignment;
                        Assert.Equal(n, text.CountLines(), what + ": lines");
                        int column = anchor % 3, row = anchor / 3;
                        for (int i = 0; i <= s.Length; ++i)
                        {
                            // A caret at a newline stands at the end of the line before it.
                            int line = i < s.Length && s[i] == '\n' ? LineOf(s, i) : LineOf(s, Math.Min(i, s.Length));
                            int start = LineStart(s, line), end = LineEnd(s, start);
                            float x0 = TextFixture.Width(s.Substring(start, Math.Min(i, end) - start));
                            float w = TextFixture.Width(s.Substring(start, end - start)), W = widest;
                            float x;
                            if (column == 0)
                                x = alignment == 0 ? x0 : alignment == 1 ? x0 + W / 2 - w / 2 : x0 + W - w;
                            else if (column == 1)
                                x = alignment == 0 ? x0 - W / 2 : alignment == 1 ? x0 - w / 2 : x0 + W / 2 - w;
                            else
                                x = alignment == 0 ? x0 - W : alignment == 1 ? x0 - W / 2 - w / 2 : x0 - w;
                            float y = -(line * span) + (span - b) + (row == 0 ? 0 : row == 1 ? height / 2 : height);
                            SpriteHarness.Near(at + new Vector3(x, y, -1), text.GetInsertionPointPosition(i), 1e-3, what + ": caret " + i);
                            if (i == start && i < end)
                                Assert.Near(text.mesh.vertices[4 * i].x, x, 1e-3, what + ": the caret at a line's start stands at its first glyph");
                        }
                        // Touches: left of a line, on each character's right half, right of it.
                        for (int line = 1; line <= n; ++line)
                        {
                            int start = LineStart(s, line), end = LineEnd(s, start);
                            float y = text.GetInsertionPointPosition(start).y + b / 2;
                            Assert.Equal(start, text.GetNearestInsertionPoint(new Vector3(-500, y, 0)), what + ": left of line " + line);
                            Assert.Equal(end, text.GetNearestInsertionPoint(new Vector3(500, y, 0)), what + ": right of line " + line);
                            for (int p = start; p < end; ++p)
                            {
                                if (s[p] == ' ')
                                    continue;
                                Vector3[] v = text.mesh.vertices;
                                float centre = v[4 * p].x + (v[4 * p + 2].x - v[4 * p].x) / 2;
                                Assert.Equal(p, text.GetNearestInsertionPoint(new Vector3(at.x + centre - 0.01f, y, 0)), what + ": just left of the centre of " + p);
                            }
                        }
                    }

                // One line: centre anchor, right alignment, and the end.
                text.anchor = SpriteText.Anchor.MIDDLE_CENTER;
                text.alignment = SpriteText.Alignment.RIGHT;
                text.SetText("ABa");
                float whole = TextFixture.Width("ABa");
                Assert.Near(at.x - whole / 2, text.GetInsertionPointPosition(0).x, 1e-4, "before the first character: -W/2");
                Assert.Near(at.x + whole / 2, text.GetInsertionPointPosition(3).x, 1e-4, "at the length: after the last");
                Assert.Equal(0, text.GetNearestInsertionPoint(new Vector3(-500, at.y, 0)), "a touch left of the line: its first character");
                text.SetText(" A");
                Assert.Equal(1, text.GetNearestInsertionPoint(new Vector3(-500, at.y, 0)), "its first that is not whitespace");

                int lineNumber, lineStart, lineEnd;
                text.SetText("AB\nC");
                Assert.Equal(2, text.GetLineInfo(2, out lineNumber, out lineStart, out lineEnd), "two lines");
                Assert.True(lineNumber == 2 && lineStart == 3 && lineEnd == 3, "a newline belongs to the line after it");
                text.GetLineInfo(1, out lineNumber, out lineStart, out lineEnd);
                Assert.True(lineNumber == 1 && lineStart == 0 && lineEnd == 1, "the first line ends before its newline");
                text.GetLineInfo(9, out lineNumber, out lineStart, out lineEnd);
                Assert.True(lineNumber == 2 && lineStart == 3, "past the end: the last line");

                text.SetText("");
                text.anchor = SpriteText.Anchor.UPPER_LEFT;
                SpriteHarness.Near(at + new Vector3(0, -14, -1), text.GetInsertionPointPosition(0), "an empty text: the first baseline");
            }
            finally { scene.Discard(); }
        }
    }
}

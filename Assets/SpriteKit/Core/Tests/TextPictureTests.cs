// A sprite text drawn by the GL device and read back: the fixture's font on its atlas (each glyph
// cell one solid colour, magenta around), pixel-perfect under the target camera of one world unit
// a pixel. First one line at the upper left; then the same text wrapped to two lines, centred,
// with a colour tag, clipped to a rectangle narrower and lower than its glyphs. The expected
// picture is each quad's rectangle from the pen, offsets, advances and kerning, showing its cell's
// colour times its character's colour, later quads over earlier ones, the background elsewhere.
using System;
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitTests.DrawnPictureTests
{
    public static class TextPictureTests
    {
        sealed class Drawn
        {
            public int left, right, bottom, top;   // pixel columns left..right-1, rows bottom..top-1
            public byte[] rgb;
            public Color tint;
        }

        // The quads of the display text placed at the object's position, each cut to the clip
        // rectangle (x, y, width, height) when there is one.
        static Drawn[] Quads(string display, int alignment, Vector3 at, Color[] tints, Rect? clip)
        {
            Vector3 tl, br;
            float total;
            TextMeshTests.TextMeshTests.Quad[] quads = TextMeshTests.TextMeshTests.Expected(display, 0, alignment, 1f, 22f, 16f, 0f, out tl, out br, out total);
            Drawn[] drawn = new Drawn[quads.Length];
            for (int k = 0; k < quads.Length; ++k)
            {
                TextMeshTests.TextMeshTests.Quad q = quads[k];
                if (q == null || q.collapsed || display[k] == '\n' || display[k] == ' ')
                    continue;
                Drawn d = new Drawn
                {
                    left = (int)Math.Round(at.x + q.v[0].x), right = (int)Math.Round(at.x + q.v[2].x),
                    bottom = (int)Math.Round(at.y + q.v[1].y), top = (int)Math.Round(at.y + q.v[0].y),
                    rgb = TextFixture.Find(display[k]).rgb, tint = tints[k],
                };
                if (clip.HasValue)
                {
                    Rect r = clip.Value;
                    d.left = Math.Max(d.left, (int)r.x);
                    d.right = Math.Min(d.right, (int)(r.x + r.width));
                    d.bottom = Math.Max(d.bottom, (int)r.y);
                    d.top = Math.Min(d.top, (int)(r.y + r.height));
                }
                drawn[k] = d;
            }
            return drawn;
        }

        static byte Tinted(byte value, float tint) { return (byte)Math.Round(value * tint); }

        static byte[] Pixel(Drawn[] drawn, int x, int y)
        {
            for (int k = drawn.Length - 1; k >= 0; --k)
            {
                Drawn d = drawn[k];
                if (d == null || x < d.left || x >= d.right || y < d.bottom || y >= d.top)
                    continue;
                return new byte[] { Tinted(d.rgb[0], d.tint.r), Tinted(d.rgb[1], d.tint.g), Tinted(d.rgb[2], d.tint.b), 255 };
            }
            return DrawnPictureTests.kBackground;
        }

        static Color[] Same(int count, Color c)
        {
            Color[] all = new Color[count];
            for (int i = 0; i < count; ++i)
                all[i] = c;
            return all;
        }

        [CorvaTest]
        public static IEnumerator ALabelOneLineThenWrappedTintedAndClipped()
        {
            Stage stage = new Stage();
            try
            {
                Material material = TextFixture.AtlasMaterial(stage);
                Camera camera = DrawnPictureTests.TargetCamera(stage);
                TextAsset font = TextFixture.FontAsset(stage);
                Vector3 at = new Vector3(20, 450, 0);
                Color tint = new Color(1f, 0.8f, 0.6f, 1f);
                SpriteText text = TextFixture.Text<SpriteText>(stage, "Picture text", at, camera, material, font, t =>
                {
                    t.pixelPerfect = true;
                    t.color = tint;
                });
                string line = "ABaW.b*07";
                text.SetText(line);
                Assert.Near(1, text.worldUnitsPerFontPixel, 1e-5, "pixel-perfect: a font pixel is a screen pixel, one world unit");
                yield return 1;
                Drawn[] drawn = Quads(line, 0, at, Same(line.Length, tint), null);
                string differs = DrawnPictureTests.Compare((x, y) => Pixel(drawn, x, y));
                Assert.True(differs == null, "one line: " + differs);

                // "ABa WbC" in 40 pixels breaks at the space; the tag colours W, b and C.
                at = new Vector3(100, 300, 0);
                text.transform.position = at;
                text.color = new Color(1, 1, 1, 1);
                text.alignment = SpriteText.Alignment.CENTER;
                text.SetMaxWidth(40);
                text.SetText("ABa [#80CC00]WbC");
                Assert.Equal("ABa\nWbC", text.displayText, "wrapped at the space");
                Rect clip = new Rect(104, 268, 12, 28);
                text.SetClippingRect(new Rect3D(clip));
                yield return 1;
                Color green = new Color(128 / 255f, 204 / 255f, 0f, 1f), white = new Color(1, 1, 1, 1);
                Color[] tints = { white, white, white, white, green, green, green };
                drawn = Quads("ABa\nWbC", 1, at, tints, clip);
                differs = DrawnPictureTests.Compare((x, y) => Pixel(drawn, x, y));
                Assert.True(differs == null, "wrapped, centred, tinted and clipped: " + differs);
            }
            finally { stage.Discard(); }
        }
    }
}

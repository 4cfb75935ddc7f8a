// The sprite text tests' font: a definition in the plain text form font tools write, for a
// 256 x 256 atlas whose glyph cells are each one solid colour of their own (magenta elsewhere),
// with known rectangles, offsets and advances (letters, space, '.', '*' and the digits), four kerning pairs (one for a character the font
// lacks) and no 'c'. The tests work every expected string, width, vertex and pixel from the
// tables here and the rules the text follows, never from the text's own answers.
using System;
using System.Collections.Generic;
using System.Text;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitTests
{
    public static class TextFixture
    {
        public const int kAtlas = 256, kSize = 16, kLineHeight = 20, kBase = 14;
        public static readonly byte[] kMagenta = { 255, 0, 255, 255 };

        public sealed class Glyph
        {
            public char c;
            public int x, y, w, h, xOffset, yOffset, advance;
            public byte[] rgb;
        }

        // id, atlas x, y (from the top), width, height, x offset, y offset (downwards), advance.
        public static readonly Glyph[] kGlyphs = WithDigits(new Glyph[] {
            new Glyph { c = 'A', x = 0, y = 0, w = 10, h = 12, xOffset = 1, yOffset = 2, advance = 11, rgb = new byte[] { 230, 40, 40 } },
            new Glyph { c = 'B', x = 16, y = 0, w = 9, h = 12, xOffset = 0, yOffset = 2, advance = 10, rgb = new byte[] { 40, 200, 60 } },
            new Glyph { c = 'C', x = 32, y = 0, w = 8, h = 10, xOffset = 2, yOffset = 4, advance = 9, rgb = new byte[] { 40, 60, 220 } },
            new Glyph { c = 'a', x = 48, y = 0, w = 7, h = 8, xOffset = 1, yOffset = 6, advance = 8, rgb = new byte[] { 220, 200, 40 } },
            new Glyph { c = 'b', x = 64, y = 0, w = 7, h = 12, xOffset = -1, yOffset = 2, advance = 8, rgb = new byte[] { 160, 90, 30 } },
            new Glyph { c = ' ', x = 80, y = 0, w = 0, h = 0, xOffset = 0, yOffset = 0, advance = 5, rgb = new byte[] { 0, 0, 0 } },
            new Glyph { c = '.', x = 96, y = 0, w = 3, h = 3, xOffset = 1, yOffset = 11, advance = 4, rgb = new byte[] { 30, 180, 180 } },
            new Glyph { c = '*', x = 112, y = 0, w = 6, h = 6, xOffset = 0, yOffset = 3, advance = 7, rgb = new byte[] { 240, 240, 120 } },
            new Glyph { c = 'W', x = 128, y = 16, w = 20, h = 14, xOffset = 0, yOffset = 1, advance = 18, rgb = new byte[] { 90, 60, 160 } },
        });

        // The digits, in a row of cells of their own below: a score label's characters, and the
        // digits of colour tags.
        static Glyph[] WithDigits(Glyph[] letters)
        {
            Glyph[] all = new Glyph[letters.Length + 10];
            Array.Copy(letters, all, letters.Length);
            for (int k = 0; k < 10; ++k)
                all[letters.Length + k] = new Glyph { c = (char)('0' + k), x = 16 * k, y = 48, w = 8, h = 12, xOffset = 0, yOffset = 2, advance = 9,
                                                      rgb = new byte[] { (byte)(20 + 20 * k), 110, (byte)(250 - 20 * k) } };
            return all;
        }

        // first, second, amount: second stands closer (or further) after first.
        public static readonly int[,] kKerning = { { 'A', 'B', -1 }, { 'B', 'a', -2 }, { 'a', 'a', 1 }, { 'A', 'c', -3 } };

        public const string kAssetName = "Test Font";

        public static string Definition()
        {
            StringBuilder d = new StringBuilder();
            d.Append("info face=\"Test Face\" size=" + kSize + " bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 aa=1 padding=0,0,0,0 spacing=1,1\n");
            d.Append("common lineHeight=" + kLineHeight + " base=" + kBase + " scaleW=" + kAtlas + " scaleH=" + kAtlas + " pages=1 packed=0\n");
            d.Append("page id=0 file=\"test.png\"\n");
            d.Append("chars count=" + kGlyphs.Length + "\n");
            foreach (Glyph g in kGlyphs)
                d.Append("char id=" + (int)g.c + " x=" + g.x + " y=" + g.y + " width=" + g.w + " height=" + g.h + " xoffset=" + g.xOffset +
                         " yoffset=" + g.yOffset + " xadvance=" + g.advance + " page=0 chnl=15\n");
            d.Append("kernings count=" + kKerning.GetLength(0) + "\n");
            for (int k = 0; k < kKerning.GetLength(0); ++k)
                d.Append("kerning first=" + kKerning[k, 0] + " second=" + kKerning[k, 1] + " amount=" + kKerning[k, 2] + "\n");
            return d.ToString();
        }

        public static TextAsset Asset(Stage stage, string content, string name)
        {
            TextAsset asset = Native.MakeTextAsset(Encoding.UTF8.GetBytes(content));
            Assert.True(asset != null, "the text asset was made");
            asset.name = name;
            return stage.Keep(asset);
        }

        public static TextAsset FontAsset(Stage stage) { return Asset(stage, Definition(), kAssetName); }

        public static Glyph Find(char c)
        {
            foreach (Glyph g in kGlyphs)
                if (g.c == c)
                    return g;
            return null;
        }

        public static int Kerning(char previous, char c)
        {
            for (int k = 0; k < kKerning.GetLength(0); ++k)
                if (kKerning[k, 0] == previous && kKerning[k, 1] == c)
                    return kKerning[k, 2];
            return 0;
        }

        // The width rule of the font: the first character's pixel width, then each later
        // character's advance plus its kerning after the one before, times the spacing.
        public static float Width(string s, float spacing)
        {
            if (string.IsNullOrEmpty(s))
                return 0f;
            Glyph first = Find(s[0]);
            float width = first != null ? first.w : 0f;
            for (int i = 1; i < s.Length; ++i)
            {
                Glyph g = Find(s[i]);
                if (g != null)
                    width += (g.advance + Kerning(s[i - 1], s[i])) * spacing;
            }
            return width;
        }

        public static float Width(string s) { return Width(s, 1f); }

        // RGBA rows top first, as a PNG stores them: every glyph cell its colour, magenta around.
        public static byte[] AtlasTexels()
        {
            byte[] rgba = new byte[kAtlas * kAtlas * 4];
            for (int p = 0; p < kAtlas * kAtlas; ++p)
                Array.Copy(kMagenta, 0, rgba, p * 4, 4);
            foreach (Glyph g in kGlyphs)
                for (int row = g.y; row < g.y + g.h; ++row)
                    for (int column = g.x; column < g.x + g.w; ++column)
                    {
                        int at = (row * kAtlas + column) * 4;
                        rgba[at] = g.rgb[0];
                        rgba[at + 1] = g.rgb[1];
                        rgba[at + 2] = g.rgb[2];
                        rgba[at + 3] = 255;
                    }
            return rgba;
        }

        public static Material AtlasMaterial(Stage stage)
        {
            byte[] png = Native.EncodeTestPNG(AtlasTexels(), kAtlas, kAtlas);
            Assert.True(png != null, "the atlas PNG was written");
            Texture2D atlas = stage.Keep(new Texture2D(2, 2));
            Assert.True(atlas.LoadImage(png), "LoadImage takes the atlas");
            Assert.Equal(kAtlas, atlas.width, "256 wide");
            atlas.filterMode = SpriteHarness.kPointFilter;
            atlas.wrapMode = SpriteHarness.kClampWrap;
            return stage.Keep(SpriteHarness.SpriteMaterial(atlas));
        }

        // A text on an object of its own with a mesh filter and renderer, woken with the fixture's
        // font and the atlas material; configure runs before it wakes. Its font pixel is one world
        // unit (character size 16) unless configure says otherwise.
        public static T Text<T>(Stage stage, string name, Vector3 position, Camera camera, Material material, TextAsset font,
                                Action<T> configure) where T : SpriteText
        {
            GameObject holder = stage.Made(name);
            holder.SetActive(false);
            holder.transform.position = position;
            holder.AddComponent(typeof(MeshFilter));
            MeshRenderer renderer = holder.AddComponent(typeof(MeshRenderer)) as MeshRenderer;
            renderer.sharedMaterial = material;
            T text = holder.AddComponent(typeof(T)) as T;
            Assert.True(text != null, "the object has a sprite text");
            text.fontAsset = font;
            text.renderCamera = camera;
            text.characterSize = kSize;
            if (configure != null)
                configure(text);
            holder.SetActive(true);
            return text;
        }

        public static SpriteText Text(Stage stage, string name, Camera camera, Material material, TextAsset font, Action<SpriteText> configure)
        {
            return Text<SpriteText>(stage, name, Vector3.zero, camera, material, font, configure);
        }

        // What the text tests share: a camera looking along +z, the material and the font.
        public sealed class Scene
        {
            public Stage stage = new Stage();
            public Camera camera;
            public Material material;
            public TextAsset font;

            public Scene()
            {
                camera = stage.Camera("Text camera", new Vector3(0, 0, -10), 240f);
                material = AtlasMaterial(stage);
                font = FontAsset(stage);
            }

            public SpriteText Text(string name, Action<SpriteText> configure)
            {
                return TextFixture.Text(stage, name, camera, material, font, configure);
            }

            public void Discard() { stage.Discard(); }
        }
    }
}

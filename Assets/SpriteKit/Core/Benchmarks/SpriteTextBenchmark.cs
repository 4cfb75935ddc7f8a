// Sprite text against plain loops in the same run. A 64-character label and a 2,000-character
// paragraph wrapped at 300 units, each given a new text every frame (layout, mesh build and the
// mesh's assignment), against a C# loop that writes the same vertices, texture coordinates and
// colours for the same display text, character by character from the same glyphs, and assigns
// them: goal within 3 times. Parsing a font definition of 256 glyphs and 1,000 kerning pairs
// against a loop that reads the same text and splits its lines at spaces and '=': goal within 2
// times.
using System;
using System.Collections.Generic;
using System.Text;
using CorvaEngine;
using CorvaTests;
using SpriteKitTests;

namespace CorvaTests.Benchmarks
{
    public static class SpriteTextBenchmark
    {
        const int kVariants = 8;
        const int kLabelFrames = 2000;
        const int kParagraphFrames = 100;
        const string kCharacters = "ABCab.*0123456789W";

        static string[] Texts(int length, bool words)
        {
            string[] texts = new string[kVariants];
            for (int v = 0; v < kVariants; ++v)
            {
                StringBuilder s = new StringBuilder(length);
                for (int i = 0; s.Length < length; ++i)
                {
                    if (words && i % 7 == 6)
                        s.Append(' ');
                    else
                        s.Append(kCharacters[(i * 5 + v * 3) % kCharacters.Length]);
                }
                texts[v] = s.ToString(0, length);
            }
            return texts;
        }

        // The same quads written directly: the pen moves by each glyph's advance, a newline starts
        // the next line, every slot after the text is parked.
        static void PlainBuild(string display, BitmapGlyph[] table, float lineSpan, Vector3[] vertices, Vector2[] uvs, Color[] colours, Mesh mesh)
        {
            float x = 0f, y = 0f;
            Color white = new Color(1f, 1f, 1f, 1f);
            int slots = vertices.Length / 4;
            for (int i = 0; i < slots; ++i)
            {
                int v = 4 * i;
                BitmapGlyph g = i < display.Length && display[i] < table.Length ? table[display[i]] : null;
                if (i < display.Length && display[i] == '\n')
                {
                    x = 0f;
                    y -= lineSpan;
                }
                if (g == null)
                {
                    vertices[v] = vertices[v + 1] = vertices[v + 2] = vertices[v + 3] = Vector3.zero;
                    continue;
                }
                Rect r = g.uvRect;
                float left = x + g.xOffset, top = y + g.yOffset, right = left + r.width * 256f, bottom = top - r.height * 256f;
                vertices[v] = new Vector3(left, top, 0f);
                vertices[v + 1] = new Vector3(left, bottom, 0f);
                vertices[v + 2] = new Vector3(right, bottom, 0f);
                vertices[v + 3] = new Vector3(right, top, 0f);
                uvs[v] = new Vector2(r.x, r.y + r.height);
                uvs[v + 1] = new Vector2(r.x, r.y);
                uvs[v + 2] = new Vector2(r.x + r.width, r.y);
                uvs[v + 3] = new Vector2(r.x + r.width, r.y + r.height);
                colours[v] = colours[v + 1] = colours[v + 2] = colours[v + 3] = white;
                x += g.xAdvance;
            }
            mesh.vertices = vertices;
            mesh.uv = uvs;
            mesh.colors = colours;
            mesh.RecalculateBounds();
        }

        static void Compare(Stage stage, Camera camera, Material material, TextAsset font, string what, int length, float maxWidth, int frames)
        {
            string[] texts = Texts(length, maxWidth > 0f);
            SpriteText text = TextFixture.Text<SpriteText>(stage, what, Vector3.zero, camera, material, font, t => { t.maxWidth = maxWidth; });
            // The display texts the plain loop draws, and the glyphs by character, taken once.
            string[] displays = new string[kVariants];
            for (int v = 0; v < kVariants; ++v)
            {
                text.SetText(texts[v]);
                displays[v] = text.displayText;
            }
            BitmapGlyph[] table = new BitmapGlyph[128];
            for (char c = (char)0; c < 128; ++c)
                table[c] = text.font.GetGlyph(c);
            int slots = text.capacity;
            Mesh mesh = stage.Keep(new Mesh());
            mesh.MarkDynamic();
            Vector3[] vertices = new Vector3[4 * slots];
            Vector2[] uvs = new Vector2[4 * slots];
            Color[] colours = new Color[4 * slots];
            mesh.vertices = vertices;
            mesh.uv = uvs;
            mesh.colors = colours;
            int[] triangles = new int[6 * slots];
            for (int k = 0; k < slots; ++k)
            {
                int v = 4 * k;
                triangles[6 * k] = v; triangles[6 * k + 1] = v + 3; triangles[6 * k + 2] = v + 1;
                triangles[6 * k + 3] = v + 3; triangles[6 * k + 4] = v + 2; triangles[6 * k + 5] = v + 1;
            }
            mesh.triangles = triangles;
            float lineSpan = text.lineSpan;

            double bestText = double.MaxValue, bestPlain = double.MaxValue;
            for (int round = 0; round < Figures.kRounds; ++round)
            {
                double spent = Figures.Seconds(() => { for (int f = 0; f < frames; ++f) text.SetText(texts[f % kVariants]); });
                double plain = Figures.Seconds(() => { for (int f = 0; f < frames; ++f) PlainBuild(displays[f % kVariants], table, lineSpan, vertices, uvs, colours, mesh); });
                bestText = Math.Min(bestText, spent);
                bestPlain = Math.Min(bestPlain, plain);
            }
            double perText = Figures.NanosecondsPer(bestText, frames * length), perPlain = Figures.NanosecondsPer(bestPlain, frames * length);
            Figures.Report("SpriteTextBenchmark: " + what + " (" + length + " characters" + (maxWidth > 0f ? ", wrapped into " + text.CountLines() + " lines" : "") +
                           "), new text each frame, per character: " + Figures.Format(perText) + " ns; plain mesh loop: " +
                           Figures.Format(perPlain) + " ns; ratio " + Figures.Format(perText / perPlain));
            Figures.Goal(perText <= 3 * perPlain, what + " within 3 x the plain loop");
        }

        [CorvaTest]
        public static void LabelsAndParagraphsAgainstAPlainMeshLoop()
        {
            Stage stage = new Stage();
            try
            {
                Camera camera = stage.Camera("Benchmark camera", new Vector3(0, 0, -10), 240f);
                Material material = TextFixture.AtlasMaterial(stage);
                TextAsset font = TextFixture.FontAsset(stage);
                Compare(stage, camera, material, font, "label", 64, 0f, kLabelFrames);
                Compare(stage, camera, material, font, "paragraph", 2000, 300f, kParagraphFrames);
            }
            finally { stage.Discard(); }
            Figures.FailOnMissedGoals();
        }

        static readonly char[] kSeparators = { ' ', '=' };

        [CorvaTest]
        public static void ParsingAgainstSplittingTheLines()
        {
            Stage stage = new Stage();
            try
            {
                StringBuilder d = new StringBuilder();
                d.Append("info face=\"Bench\" size=16 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\n");
                d.Append("common lineHeight=20 base=14 scaleW=512 scaleH=512 pages=1 packed=0\n");
                d.Append("page id=0 file=\"bench.png\"\n");
                d.Append("chars count=256\n");
                for (int i = 0; i < 256; ++i)
                    d.Append("char id=" + (32 + i) + " x=" + (i % 32) * 16 + " y=" + (i / 32) * 16 + " width=12 height=14 xoffset=1 yoffset=2 xadvance=13 page=0 chnl=15\n");
                d.Append("kernings count=1000\n");
                for (int k = 0; k < 1000; ++k)
                    d.Append("kerning first=" + (32 + k % 256) + " second=" + (32 + (k * 7) % 256) + " amount=" + (k % 5 - 2) + "\n");
                TextAsset asset = TextFixture.Asset(stage, d.ToString(), "Bench font");
                const int kParses = 50;
                int tokens = 0;
                BitmapFont parsed = null;
                double bestParse = double.MaxValue, bestSplit = double.MaxValue;
                for (int round = 0; round < Figures.kRounds; ++round)
                {
                    double parse = Figures.Seconds(() => { for (int n = 0; n < kParses; ++n) parsed = new BitmapFont(asset); });
                    double split = Figures.Seconds(() =>
                    {
                        for (int n = 0; n < kParses; ++n)
                        {
                            string[] lines = asset.text.Split('\n');
                            tokens = 0;
                            foreach (string line in lines)
                                tokens += line.Split(kSeparators).Length;
                        }
                    });
                    bestParse = Math.Min(bestParse, parse);
                    bestSplit = Math.Min(bestSplit, split);
                }
                Assert.True(parsed.ContainsChar((char)287) && parsed.kerningCount == 1000, "the whole definition is read");
                double perParse = bestParse / kParses * 1e6, perSplit = bestSplit / kParses * 1e6;
                Figures.Report("SpriteTextBenchmark: parsing 256 glyphs and 1,000 kerning pairs: " + Figures.Format(perParse) + " us; reading and splitting the same " +
                               tokens + " tokens' lines: " + Figures.Format(perSplit) + " us; ratio " + Figures.Format(perParse / perSplit));
                Figures.Goal(perParse <= 2 * perSplit, "parsing within 2 x splitting the lines");
            }
            finally { stage.Discard(); }
            Figures.FailOnMissedGoals();
        }
    }
}

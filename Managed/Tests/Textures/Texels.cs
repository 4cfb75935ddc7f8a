// Colours given as bytes, so that what the engine stores (each channel rounded to the nearest of
// 256 steps) is known exactly, and byte rows compared texel by texel with the place named.
using System;
using CorvaEngine;

namespace CorvaTests.TextureTests
{
    public struct Texel
    {
        public byte r, g, b, a;

        public Texel(int r, int g, int b, int a)
        {
            this.r = (byte)r; this.g = (byte)g; this.b = (byte)b; this.a = (byte)a;
        }

        public Color Color { get { return new Color(r / 255f, g / 255f, b / 255f, a / 255f); } }

        public override string ToString() { return "(" + r + ", " + g + ", " + b + ", " + a + ")"; }
    }

    public static class Texels
    {
        public static Color[] Colors(Texel[] texels)
        {
            Color[] colors = new Color[texels.Length];
            for (int i = 0; i < texels.Length; ++i)
                colors[i] = texels[i].Color;
            return colors;
        }

        public static Texel[] Filled(int count, Texel texel)
        {
            Texel[] texels = new Texel[count];
            for (int i = 0; i < count; ++i)
                texels[i] = texel;
            return texels;
        }

        public static Texel At(byte[] rgba, int index)
        {
            return new Texel(rgba[4 * index], rgba[4 * index + 1], rgba[4 * index + 2], rgba[4 * index + 3]);
        }

        public static void Expect(Texel[] expected, byte[] rgba, string what) { Expect(expected, rgba, expected.Length, what); }

        // RGBA rows, each texel exactly as expected, or the first texel that differs.
        public static void Expect(Texel[] expected, byte[] rgba, int width, string what)
        {
            Assert.True(rgba != null, what + ": no pixels");
            Assert.Equal(expected.Length * 4, rgba.Length, what + ": byte count");
            for (int i = 0; i < expected.Length; ++i)
            {
                Texel got = At(rgba, i);
                if (got.r != expected[i].r || got.g != expected[i].g || got.b != expected[i].b || got.a != expected[i].a)
                    Assert.Fail(what + ": texel (" + (i % width) + ", " + (i / width) + ") expected " + expected[i] + ", got " + got);
            }
        }

        public static byte[] Bytes(Texel[] texels)
        {
            byte[] bytes = new byte[texels.Length * 4];
            for (int i = 0; i < texels.Length; ++i)
            {
                bytes[4 * i] = texels[i].r; bytes[4 * i + 1] = texels[i].g; bytes[4 * i + 2] = texels[i].b; bytes[4 * i + 3] = texels[i].a;
            }
            return bytes;
        }

        // The rows of a width-wide picture in the other order: files store the top row first,
        // textures the bottom row.
        public static Texel[] Flipped(Texel[] texels, int width)
        {
            int height = texels.Length / width;
            Texel[] flipped = new Texel[texels.Length];
            for (int y = 0; y < height; ++y)
                Array.Copy(texels, y * width, flipped, (height - 1 - y) * width, width);
            return flipped;
        }
    }
}

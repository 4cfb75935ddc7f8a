// Pixels a script writes: whole mip levels sized from the virtual getters, the texels the GL
// device holds after Apply, the refusals of unreadable textures and of short arrays.
using System;
using CorvaEngine;
using CorvaTests.ApplicationTests;

namespace CorvaTests.TextureTests
{
    public static class PixelTests
    {
        // Level 0 of a 16 x 4 texture as four 4 x 4 blocks of one colour each: its mip levels are
        // then known exactly, whatever averaging builds them. Level 2 (4 x 1) is the four colours,
        // level 3 (2 x 1) the means of the pairs (each channel's sum even, so no rounding).
        static readonly Texel[] kBlocks = {
            new Texel(204, 0, 51, 255), new Texel(0, 204, 153, 255), new Texel(255, 51, 0, 255), new Texel(51, 255, 102, 255),
        };
        static readonly Texel[] kBlockMeans = { new Texel(102, 102, 102, 255), new Texel(153, 153, 51, 255) };

        static Texel[] BlockLevel0()
        {
            Texel[] texels = new Texel[16 * 4];
            for (int i = 0; i < texels.Length; ++i)
                texels[i] = kBlocks[(i % 16) / 4];
            return texels;
        }

        static byte[] GPULevel(Texture2D texture, int level, int width, int height)
        {
            return Native.ReadGLTextureLevel(texture.GetNativeTextureID(), level, width, height);
        }

        [CorvaTest]
        public static void ApplyUploadsEachLevelBuiltFromLevelZero()
        {
            Texture2D texture = new Texture2D(16, 4);
            texture.SetPixels(Texels.Colors(BlockLevel0()));
            texture.Apply();
            Texels.Expect(BlockLevel0(), GPULevel(texture, 0, 16, 4), "level 0 on the device");
            Texels.Expect(kBlocks, GPULevel(texture, 2, 4, 1), "level 2 on the device");
            Texels.Expect(kBlockMeans, GPULevel(texture, 3, 2, 1), "level 3 on the device");
            CorvaEngine.Object.DestroyImmediate(texture);
        }

        // A level's block is the level's whole size, at least one pixel a side: 4 x 1 at level 2 and
        // 2 x 1 at level 3 of 16 x 4. Without rebuilding the mipmaps the device gets exactly those.
        [CorvaTest]
        public static void SetPixelsOfALevelWritesTheWholeLevel()
        {
            Texel[] level2 = { new Texel(255, 0, 0, 255), new Texel(0, 255, 0, 255), new Texel(0, 0, 255, 255), new Texel(255, 255, 255, 51) };
            Texel[] level3 = { new Texel(51, 102, 153, 204), new Texel(204, 153, 102, 51) };
            Texture2D texture = new Texture2D(16, 4);
            texture.SetPixels(Texels.Colors(BlockLevel0()));
            texture.SetPixels(Texels.Colors(level2), 2);
            texture.SetPixels(Texels.Colors(level3), 3);
            Texels.Expect(level2, Native.TextureLevelPixels(texture, 2), "level 2 kept");
            Texels.Expect(level3, Native.TextureLevelPixels(texture, 3), "level 3 kept");
            texture.Apply(false, false);
            Texels.Expect(BlockLevel0(), GPULevel(texture, 0, 16, 4), "level 0 on the device");
            Texels.Expect(level2, GPULevel(texture, 2, 4, 1), "level 2 on the device");
            Texels.Expect(level3, GPULevel(texture, 3, 2, 1), "level 3 on the device");

            // Apply() rebuilds the levels from level 0 and keeps the pixels readable.
            texture.Apply();
            Texels.Expect(kBlocks, GPULevel(texture, 2, 4, 1), "level 2 rebuilt by Apply()");
            Texels.Expect(kBlockMeans, GPULevel(texture, 3, 2, 1), "level 3 rebuilt by Apply()");
            texture.SetPixel(0, 0, kBlocks[1].Color);
            CorvaEngine.Object.DestroyImmediate(texture);
        }

        // A texture reporting half its width: SetPixels sizes the block from what it reports.
        class HalfWidthTexture : Texture2D
        {
            public HalfWidthTexture() : base(16, 4) {}
            public override int width { get { return 8; } }
        }

        // A new texture's memory is filled with 0xCD bytes until something writes it.
        [CorvaTest]
        public static void TheLevelSizeComesThroughTheVirtualGetters()
        {
            Texel background = new Texel(0xCD, 0xCD, 0xCD, 0xCD);
            Texel written = new Texel(255, 204, 0, 255);
            Texture2D texture = new HalfWidthTexture();
            texture.SetPixels(Texels.Colors(Texels.Filled(32, written)));
            Texel[] expected = new Texel[64];
            for (int i = 0; i < 64; ++i)
                expected[i] = i % 16 < 8 ? written : background;
            Texels.Expect(expected, Native.TextureLevelPixels(texture, 0), "an 8 x 4 block at the origin");
            CorvaEngine.Object.DestroyImmediate(texture);
        }

        [CorvaTest]
        public static void SetPixelWritesOneTexel()
        {
            Texel black = new Texel(0, 0, 0, 255);
            Texel written = new Texel(51, 102, 153, 204);
            Texture2D texture = new Texture2D(3, 2, TextureFormat.ARGB32, false);
            texture.SetPixels(Texels.Colors(Texels.Filled(6, black)));
            texture.SetPixel(2, 1, written.Color);
            texture.Apply();
            Texel[] expected = { black, black, black, black, black, written };
            Texels.Expect(expected, Native.TextureLevelPixels(texture, 0), "kept");
            Texels.Expect(expected, GPULevel(texture, 0, 3, 2), "on the device");
            CorvaEngine.Object.DestroyImmediate(texture);
        }

        [CorvaTest]
        public static void AnUnreadableTextureRefusesPixelAccess()
        {
            const string expected = "Texture 'Cabinet Screen' is not readable, the texture memory can not be accessed from scripts. You can make the texture readable in the Texture Import Settings.";
            Texture2D texture = new Texture2D(4, 4);
            texture.name = "Cabinet Screen";
            texture.Apply(false, true);
            Color[] colors = new Color[16];
            var calls = new[] {
                new { what = "SetPixel", call = (Action)(() => texture.SetPixel(0, 0, Color.red)) },
                new { what = "SetPixels", call = (Action)(() => texture.SetPixels(colors)) },
                new { what = "SetPixels of level 1", call = (Action)(() => texture.SetPixels(colors, 1)) },
                new { what = "Apply()", call = (Action)(() => texture.Apply()) },
                new { what = "Apply(false, false)", call = (Action)(() => texture.Apply(false, false)) },
            };
            foreach (var c in calls)
                Assert.Equal(expected, Assert.Throws<CorvaException>(c.call, c.what).Message, c.what);
            Assert.True(Native.IsGLTexture(texture.GetNativeTextureID()), "the uploaded texture stays on the device");
            CorvaEngine.Object.DestroyImmediate(texture);
        }

        // An array shorter than the block, or none, is refused with an error and writes nothing.
        [CorvaTest]
        public static void AShortArrayIsRefusedAndWritesNothing()
        {
            Texel kept = new Texel(51, 51, 51, 255);
            Texture2D texture = new Texture2D(4, 4);
            texture.SetPixels(Texels.Colors(Texels.Filled(16, kept)));
            var cases = new[] {
                new { what = "15 colours for 4 x 4", colors = Texels.Colors(Texels.Filled(15, new Texel(255, 0, 0, 255))), level = 0 },
                new { what = "no colours", colors = new Color[0], level = 0 },
                new { what = "a null array", colors = (Color[])null, level = 0 },
                new { what = "3 colours for level 1 (2 x 2)", colors = Texels.Colors(Texels.Filled(3, new Texel(255, 0, 0, 255))), level = 1 },
            };
            foreach (var c in cases)
            {
                byte[] before = Native.TextureLevelPixels(texture, c.level);
                CapturedLog.Clear();
                texture.SetPixels(c.colors, c.level);
                Assert.Equal(1, CapturedLog.CountContaining("Array size must be at least width*height"), c.what + ": the error");
                Assert.Equal(BitConverter.ToString(before), BitConverter.ToString(Native.TextureLevelPixels(texture, c.level)), c.what + ": the level unchanged");
            }
            Texels.Expect(Texels.Filled(16, kept), Native.TextureLevelPixels(texture, 0), "level 0 as it was written");
            CorvaEngine.Object.DestroyImmediate(texture);
        }
    }
}

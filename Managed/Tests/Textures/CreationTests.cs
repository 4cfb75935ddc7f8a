// Textures a script creates: what each constructor makes, the GL texture behind it, the sizes
// the engine refuses (raising, and keeping no object), and the order of the size getters' slots.
using System;
using System.Reflection;
using CorvaEngine;

namespace CorvaTests.TextureTests
{
    public static class CreationTests
    {
        const string kInvalid = "Failed to create texture because of invalid parameters.";

        static int LiveTextures() { return Resources.FindObjectsOfTypeAll(typeof(Texture2D)).Length; }

        [CorvaTest]
        public static void TheTwoSizeConstructorMakesAMipmappedTextureOfFormatFive()
        {
            Texture2D texture = new Texture2D(4, 4);
            Assert.Equal("4x4", texture.width + "x" + texture.height, "size");
            Assert.Equal(5, Native.TextureFormatOf(texture), "format");
            Assert.Equal(3, Native.MipCountOf(texture), "levels 4x4, 2x2 and 1x1");
            CorvaEngine.Object.DestroyImmediate(texture);
        }

        [CorvaTest]
        public static void TheFormatConstructorKeepsTheFormatAndTheMipmapFlag()
        {
            var cases = new[] {
                new { format = TextureFormat.RGB24, mipmap = false, width = 16, height = 4, levels = 1 },
                new { format = TextureFormat.ARGB32, mipmap = true, width = 16, height = 4, levels = 5 },
                new { format = TextureFormat.Alpha8, mipmap = true, width = 3, height = 9, levels = 4 },
            };
            foreach (var c in cases)
            {
                Texture2D texture = new Texture2D(c.width, c.height, c.format, c.mipmap);
                string what = c.format + (c.mipmap ? " with" : " without") + " mipmaps";
                Assert.Equal(c.width + "x" + c.height, texture.width + "x" + texture.height, what + ": size");
                Assert.Equal((int)c.format, Native.TextureFormatOf(texture), what + ": format");
                Assert.Equal(c.levels, Native.MipCountOf(texture), what + ": levels");
                CorvaEngine.Object.DestroyImmediate(texture);
            }
        }

        [CorvaTest]
        public static void TheNativeTextureIDNamesTheTexturesOwnGLTexture()
        {
            Texture2D first = new Texture2D(4, 4);
            Texture2D second = new Texture2D(8, 2, TextureFormat.RGB24, false);
            int a = first.GetNativeTextureID();
            int b = second.GetNativeTextureID();
            Assert.True(Native.IsGLTexture(a), "the first texture's name " + a + " is a GL texture");
            Assert.True(Native.IsGLTexture(b), "the second texture's name " + b + " is a GL texture");
            Assert.NotEqual(a, b, "each texture has its own");
            Assert.False(Native.IsGLTexture(a + b + 1000), "a name nothing made is none");
            CorvaEngine.Object.DestroyImmediate(first);
            CorvaEngine.Object.DestroyImmediate(second);
        }

        // A plug-in (a machine rendering its screen) writes into a script's new texture with
        // sub-uploads only: the texture has storage of its size and an RGB layout from its creation,
        // before any Apply, or the first write fails and the screen stays empty.
        [CorvaTest]
        public static void AScriptsNewRGB24TextureTakesAPlugInsSubUploadBeforeAnyApply()
        {
            var sizes = new[] { new { width = 512, height = 512 }, new { width = 5, height = 3 } };
            foreach (var size in sizes)
            {
                string what = size.width + "x" + size.height;
                Texture2D texture = new Texture2D(size.width, size.height, TextureFormat.RGB24, false);
                int name = texture.GetNativeTextureID();
                Assert.True(Native.IsGLTexture(name), what + ": a GL texture from the start");
                Assert.True(Native.ReadGLTextureLevel(name, 0, size.width, size.height) != null,
                            what + ": level 0 has storage before the first write");
                int count = size.width * size.height;
                byte[] rgb = new byte[count * 3];
                for (int i = 0; i < rgb.Length; ++i)
                    rgb[i] = (byte)(i * 7 + 3);
                Assert.Equal(0, Native.SubUploadGLTextureRGB(name, size.width, size.height, rgb), what + ": no GL error");
                byte[] read = Native.ReadGLTextureLevel(name, 0, size.width, size.height);
                Texel[] expected = new Texel[count];
                for (int i = 0; i < count; ++i)
                    expected[i] = new Texel(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], 255);
                Texels.Expect(expected, read, what + ": the written texels");
                CorvaEngine.Object.DestroyImmediate(texture);
            }
        }

        // Sizes compare unsigned against 10000, so negative ones fail too; 0 x 0 is the placeholder
        // that images are loaded into, and 10000 itself is allowed.
        [CorvaTest]
        public static void InvalidParametersRaiseAndLeaveNoTexture()
        {
            var refused = new[] {
                new { width = 10001, height = 4, format = TextureFormat.ARGB32 },
                new { width = 4, height = 10001, format = TextureFormat.ARGB32 },
                new { width = -1, height = 4, format = TextureFormat.ARGB32 },
                new { width = 4, height = int.MinValue, format = TextureFormat.ARGB32 },
                new { width = 4, height = 4, format = (TextureFormat)0 },
                new { width = 4, height = 4, format = (TextureFormat)99 },
            };
            int before = LiveTextures();
            foreach (var c in refused)
            {
                string what = c.width + "x" + c.height + " of format " + (int)c.format;
                CorvaException raised = Assert.Throws<CorvaException>(() => new Texture2D(c.width, c.height, c.format, false), what);
                Assert.Equal(kInvalid, raised.Message, what);
                Assert.Equal(before, LiveTextures(), what + ": no texture is left behind");
            }
            Assert.Equal(kInvalid, Assert.Throws<CorvaException>(() => new Texture2D(20000, 20000)).Message, "the two-size constructor");
            Assert.Equal(before, LiveTextures(), "the two-size constructor leaves none either");

            Texture2D widest = new Texture2D(10000, 1, TextureFormat.Alpha8, false);
            Texture2D placeholder = new Texture2D(0, 0);
            Assert.Equal("10000x1 0x0", widest.width + "x" + widest.height + " " + placeholder.width + "x" + placeholder.height, "the sizes allowed");
            Assert.Equal(before + 2, LiveTextures(), "both exist");
            CorvaEngine.Object.DestroyImmediate(widest);
            CorvaEngine.Object.DestroyImmediate(placeholder);
        }

        // The size getters are virtual with height's slot first; render textures override both.
        [CorvaTest]
        public static void TheSizeGettersAreVirtualHeightFirst()
        {
            MethodInfo height = typeof(Texture).GetProperty("height").GetGetMethod();
            MethodInfo width = typeof(Texture).GetProperty("width").GetGetMethod();
            Assert.True(height.IsVirtual && width.IsVirtual, "both are virtual");
            Assert.True(height.MetadataToken < width.MetadataToken, "height is declared, and gets its slot, before width");
            foreach (string name in new[] { "width", "height" })
            {
                MethodInfo getter = typeof(RenderTexture).GetProperty(name).GetGetMethod();
                Assert.Equal(typeof(RenderTexture), getter.DeclaringType, "RenderTexture declares its own " + name);
                Assert.Equal(typeof(Texture), getter.GetBaseDefinition().DeclaringType, "and it overrides the texture's " + name);
            }
        }
    }
}

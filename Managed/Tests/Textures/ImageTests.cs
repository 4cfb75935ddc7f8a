// Encoded pictures: EncodeToPNG read back by libpng, LoadImage of PNG and JPEG files libpng and
// libjpeg wrote, and bytes that are no picture, cut short or claim an enormous size.
using System;
using CorvaEngine;
using CorvaTests.ApplicationTests;

namespace CorvaTests.TextureTests
{
    public static class ImageTests
    {
        const string kOutOfRange = "Texture has out of range width / height";

        // Six distinct texels of a 3 x 2 picture, rows bottom first as a texture holds them.
        static readonly Texel[] kSix = {
            new Texel(255, 0, 0, 255), new Texel(0, 255, 0, 204), new Texel(0, 0, 255, 153),
            new Texel(51, 102, 153, 102), new Texel(204, 153, 102, 51), new Texel(255, 255, 255, 0),
        };

        static byte[] TestPNG(Texel[] topFirst, int width)
        {
            byte[] png = Native.EncodeTestPNG(Texels.Bytes(topFirst), width, topFirst.Length / width);
            Assert.True(png != null, "libpng wrote the test picture");
            return png;
        }

        // Two 16 x 16 halves of one colour each, written without colour subsampling: whole blocks of
        // one colour, so only the codec's rounding remains.
        static readonly byte[] kLeft = { 200, 40, 40 };
        static readonly byte[] kRight = { 30, 60, 220 };
        const int kJpegTolerance = 6;

        static byte[] TestJPEG()
        {
            byte[] rgb = new byte[32 * 16 * 3];
            for (int i = 0; i < 32 * 16; ++i)
                Array.Copy(i % 32 < 16 ? kLeft : kRight, 0, rgb, 3 * i, 3);
            byte[] jpeg = Native.EncodeTestJPEG(rgb, 32, 16, 95);
            Assert.True(jpeg != null && jpeg.Length > 100, "libjpeg wrote the test picture");
            return jpeg;
        }

        [CorvaTest]
        public static void EncodeToPNGGivesThePixelsSet()
        {
            Texture2D texture = new Texture2D(3, 2, TextureFormat.ARGB32, false);
            texture.SetPixels(Texels.Colors(kSix));
            int width, height;
            byte[] decoded = Native.DecodeTestPNG(texture.EncodeToPNG(), out width, out height);
            Assert.Equal("3x2", width + "x" + height, "the PNG's size");
            Texels.Expect(Texels.Flipped(kSix, 3), decoded, 3, "the PNG's pixels, top row first");
            CorvaEngine.Object.DestroyImmediate(texture);
        }

        [CorvaTest]
        public static void LoadImageOfAPNGTakesItsSizeAndPixels()
        {
            Texel[] topFirst = new Texel[5 * 3];
            for (int i = 0; i < topFirst.Length; ++i)
                topFirst[i] = new Texel(17 * i, 255 - 17 * i, (i * 51) % 256, 255 - 10 * i);
            Texture2D texture = new Texture2D(2, 2);
            Assert.True(texture.LoadImage(TestPNG(topFirst, 5)), "loaded");
            Assert.Equal("5x3", texture.width + "x" + texture.height, "the picture's size");
            Texels.Expect(Texels.Flipped(topFirst, 5), Native.TextureLevelPixels(texture, 0), 5, "the picture's pixels, bottom row first");
            CorvaEngine.Object.DestroyImmediate(texture);
        }

        [CorvaTest]
        public static void LoadImageOfAJPEGTakesItsSizeAndPixelsWithinTheCodecsRounding()
        {
            Texture2D texture = new Texture2D(0, 0);
            Assert.True(texture.LoadImage(TestJPEG()), "loaded");
            Assert.Equal("32x16", texture.width + "x" + texture.height, "the picture's size");
            byte[] pixels = Native.TextureLevelPixels(texture, 0);
            Assert.Equal(32 * 16 * 4, pixels.Length, "byte count");
            for (int i = 0; i < 32 * 16; ++i)
            {
                byte[] expected = i % 32 < 16 ? kLeft : kRight;
                string where = "texel (" + (i % 32) + ", " + (i / 32) + ")";
                for (int channel = 0; channel < 3; ++channel)
                    Assert.Near(expected[channel], pixels[4 * i + channel], kJpegTolerance, where + " channel " + channel);
                Assert.Equal(255, (int)pixels[4 * i + 3], where + " is opaque");
            }
            CorvaEngine.Object.DestroyImmediate(texture);
        }

        static uint Crc(byte[] bytes, int start, int count)
        {
            uint crc = 0xFFFFFFFFu;
            for (int i = start; i < start + count; ++i)
            {
                crc ^= bytes[i];
                for (int bit = 0; bit < 8; ++bit)
                    crc = (crc & 1) != 0 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
            }
            return ~crc;
        }

        static void BigEndian(byte[] bytes, int at, uint value)
        {
            bytes[at] = (byte)(value >> 24); bytes[at + 1] = (byte)(value >> 16); bytes[at + 2] = (byte)(value >> 8); bytes[at + 3] = (byte)value;
        }

        // A well-formed PNG of 2 x 2 with its header's size replaced (and the header's checksum
        // made right again), so that the decoder gets past the header and trusts the size.
        static byte[] PNGClaiming(uint width, uint height, bool interlaced = false)
        {
            byte[] png = TestPNG(Texels.Filled(4, new Texel(1, 2, 3, 4)), 2);
            // Signature (8), then the header chunk: length (4), "IHDR", width, height, bit depth,
            // colour type, compression, filter, interlace, checksum.
            BigEndian(png, 16, width);
            BigEndian(png, 20, height);
            if (interlaced)
                png[28] = 1;
            BigEndian(png, 29, Crc(png, 12, 17));
            return png;
        }

        // The frame header's height and width (after its marker, length and precision byte).
        static byte[] JPEGClaiming(int width, int height)
        {
            byte[] jpeg = TestJPEG();
            for (int i = 2; i + 8 < jpeg.Length; ++i)
                if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0)
                {
                    jpeg[i + 5] = (byte)(height >> 8); jpeg[i + 6] = (byte)height;
                    jpeg[i + 7] = (byte)(width >> 8); jpeg[i + 8] = (byte)width;
                    return jpeg;
                }
            Assert.Fail("the test JPEG has no baseline frame header");
            return null;
        }

        static byte[] Cut(byte[] bytes, int length)
        {
            byte[] cut = new byte[length];
            Array.Copy(bytes, cut, length);
            return cut;
        }

        static byte[] RandomBytes(int seed, int length)
        {
            byte[] bytes = new byte[length];
            new System.Random(seed).NextBytes(bytes);
            bytes[0] = 0; // neither signature
            return bytes;
        }

        // A picture neither codec reads gives false and the 8 x 8 placeholder; one whose header
        // claims more than a texture may hold logs that, one within the limit whose rows its few
        // bytes could not inflate to (deflate gives at most 1032 bytes a byte) logs that, and the
        // claimed size is never allocated (the texture allocator's peak does not move).
        [CorvaTest]
        public static void BytesThatAreNoPictureGiveFalseAndThePlaceholder()
        {
            byte[] png = TestPNG(Texels.Filled(64, new Texel(9, 9, 9, 255)), 8);
            byte[] jpeg = TestJPEG();
            var cases = new[] {
                new { what = "a PNG cut after its header", bytes = Cut(png, 33), logs = (string)null },
                new { what = "a PNG cut in its data", bytes = Cut(png, png.Length - 20), logs = (string)null },
                new { what = "a JPEG cut in its headers", bytes = Cut(jpeg, 100), logs = (string)null },
                new { what = "random bytes", bytes = RandomBytes(7, 4096), logs = (string)null },
                new { what = "one byte", bytes = new byte[] { 0x89 }, logs = (string)null },
                new { what = "nothing", bytes = new byte[0], logs = (string)null },
                new { what = "a null array", bytes = (byte[])null, logs = (string)null },
                new { what = "a PNG claiming 100000 x 100000", bytes = PNGClaiming(100000, 100000), logs = kOutOfRange },
                new { what = "a PNG claiming 2^31 - 1 x 1", bytes = PNGClaiming(0x7FFFFFFF, 1), logs = (string)null },
                // 9000 rows of a filter byte and 9000 RGBA pixels: 324,009,000 bytes from about 70.
                new { what = "a PNG claiming 9000 x 9000", bytes = PNGClaiming(9000, 9000),
                      logs = "PNG image for texture 'Claimed' claims 9000 x 9000 pixels (324009000 bytes of rows)" },
                new { what = "an interlaced PNG claiming 9000 x 9000", bytes = PNGClaiming(9000, 9000, true),
                      logs = "PNG image for texture 'Claimed' claims 9000 x 9000 pixels (324000000 bytes of rows)" },
                new { what = "a PNG claiming 10000 x 1000", bytes = PNGClaiming(10000, 1000),
                      logs = "PNG image for texture 'Claimed' claims 10000 x 1000 pixels" },
                new { what = "a JPEG claiming 65000 x 65000", bytes = JPEGClaiming(65000, 65000), logs = kOutOfRange },
                new { what = "a JPEG claiming 60000 x 2", bytes = JPEGClaiming(60000, 2), logs = kOutOfRange },
            };
            // A 16 MB texture first, so that the peak stands above anything the test does itself.
            long start = Native.PeakTextureMemory();
            Texture2D large = new Texture2D(2048, 2048, TextureFormat.ARGB32, false);
            CorvaEngine.Object.DestroyImmediate(large);
            long peak = Native.PeakTextureMemory();
            Assert.True(peak >= start + 8 * 1024 * 1024, "the texture allocator's peak follows a 16 MB texture (" + start + " then " + peak + ")");

            Texture2D texture = new Texture2D(4, 4);
            texture.name = "Claimed";
            foreach (var c in cases)
            {
                CapturedLog.Clear();
                Assert.False(texture.LoadImage(c.bytes), c.what + ": false");
                Assert.Equal("8x8", texture.width + "x" + texture.height, c.what + ": the placeholder's size");
                if (c.logs != null)
                    Assert.Equal(1, CapturedLog.CountContaining(c.logs), c.what + ": the error");
                Assert.Equal(peak, Native.PeakTextureMemory(), c.what + ": nothing of the claimed size was allocated");
            }
            CorvaEngine.Object.DestroyImmediate(texture);
        }

        // The inflation bound refuses only what deflate cannot give: a large picture of one colour,
        // which libpng packs close to deflate's limit, still loads whole.
        [CorvaTest]
        public static void APNGPackedCloseToDeflatesLimitStillLoads()
        {
            const int side = 1024;
            byte[] png = TestPNG(Texels.Filled(side * side, new Texel(10, 20, 30, 255)), side);
            long rows = (long)side * (1 + 4 * side);
            Assert.True(rows > 200L * png.Length, "the picture inflates more than 200 times (" + png.Length + " bytes)");
            Texture2D texture = new Texture2D(2, 2);
            CapturedLog.Clear();
            Assert.True(texture.LoadImage(png), "loaded");
            Assert.Equal(side + "x" + side, texture.width + "x" + texture.height, "the picture's size");
            Assert.Equal(0, CapturedLog.CountContaining("more than its"), "refused as unreal");
            CorvaEngine.Object.DestroyImmediate(texture);
        }
    }
}

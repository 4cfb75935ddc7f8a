// Text assets: the text stops at the first NUL byte and is empty for bytes that are not UTF-8,
// while the bytes are a copy of the whole content.
using System;
using System.Text;
using CorvaEngine;

namespace CorvaTests.PreferencesTests
{
    public static class TextAssetTests
    {
        static byte[] Bytes(params int[] values)
        {
            byte[] bytes = new byte[values.Length];
            for (int i = 0; i < values.Length; ++i)
                bytes[i] = (byte)values[i];
            return bytes;
        }

        static void SameBytes(byte[] expected, byte[] actual, string what)
        {
            Assert.Equal(expected.Length, actual.Length, what + " length");
            for (int i = 0; i < expected.Length; ++i)
                Assert.Equal(expected[i], actual[i], what + " byte " + i);
        }

        [CorvaTest]
        public static void TextStopsAtTheFirstNulWhileBytesKeepEverything()
        {
            var cases = new[] {
                new { content = Bytes(), text = "" },
                new { content = Encoding.UTF8.GetBytes("plain"), text = "plain" },
                new { content = Bytes('a', 'b', 0, 'c', 0, 'd'), text = "ab" },
                new { content = Bytes(0, 'x'), text = "" },
                new { content = Bytes(0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0, 0xFF), text = "\u00e9\u20ac" },
                new { content = Bytes('o', 'k', 0xFF, 'x'), text = "" },
            };
            for (int i = 0; i < cases.Length; ++i)
            {
                TextAsset asset = Native.MakeTextAsset(cases[i].content);
                string what = "case " + i;
                Assert.Equal(cases[i].text, asset.text, what + " text");
                Assert.Equal(cases[i].text, asset.ToString(), what + " ToString");
                SameBytes(cases[i].content, asset.bytes, what + " bytes");
            }
        }

        [CorvaTest]
        public static void EachReadOfTheBytesIsAFreshCopy()
        {
            TextAsset asset = Native.MakeTextAsset(Bytes('a', 0, 'b'));
            byte[] first = asset.bytes;
            first[0] = (byte)'z';
            Assert.Equal((byte)'a', asset.bytes[0]);
            Assert.False(object.ReferenceEquals(first, asset.bytes));
            Assert.Equal("a", asset.text);
        }
    }
}

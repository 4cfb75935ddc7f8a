// WWW.EscapeUrlText against python3's urllib.parse.quote_plus over seeded random texts (the build
// writes the cases with escape_cases.py), and the texts the escaping treats specially.
using System;
using System.IO;
using System.Text;
using CorvaEngine;

namespace CorvaTests.WebRequests
{
    public static class EscapeTests
    {
        [CorvaTest]
        public static void SeededRandomTextsEscapeAsPythonsQuotePlus()
        {
            string path = Environment.GetEnvironmentVariable("CORVA_ESCAPE_CASES");
            Assert.True(!string.IsNullOrEmpty(path) && File.Exists(path), "the build wrote the cases: " + path);
            string[] lines = File.ReadAllLines(path, Encoding.ASCII);
            Assert.True(lines.Length > 400, "every case is there");
            for (int i = 0; i < lines.Length; ++i)
            {
                string[] fields = lines[i].Split('\t');
                string text = Encoding.UTF8.GetString(Convert.FromBase64String(fields[0]));
                string escaped = WWW.EscapeUrlText(text);
                if (escaped != fields[1])
                    Assert.Fail("case " + (i + 1) + ": " + (escaped.Length > 200 ? escaped.Substring(0, 200) : escaped));
            }
        }

        [CorvaTest]
        public static void NullEmptyBlankDelSurrogatesAndOtherEncodings()
        {
            Assert.Equal(null, WWW.EscapeUrlText(null), "null text");
            Assert.Equal(null, WWW.EscapeUrlText(null, Encoding.ASCII), "null text with an encoding");
            Assert.Equal("", WWW.EscapeUrlText(""), "empty text");
            Assert.Equal("", WWW.EscapeUrlText("", null), "empty text, even without an encoding");
            Assert.Equal(null, WWW.EscapeUrlText("a", null), "null encoding");
            Assert.Equal("+", WWW.EscapeUrlText(" "), "a blank");
            Assert.Equal("%7F", WWW.EscapeUrlText("\u007f"), "byte 127");
            Assert.Equal("%2B", WWW.EscapeUrlText("+"), "a plus is escaped, so it cannot read as a blank");
            // The UTF-8 encoder puts its replacement character in place of a lone surrogate.
            Assert.Equal("a%EF%BF%BDb", WWW.EscapeUrlText("a\ud800b"), "a lone high surrogate");
            Assert.Equal("%EF%BF%BD", WWW.EscapeUrlText("\udc00"), "a lone low surrogate");
            // Each byte of the given encoding, escaped on its own.
            Assert.Equal("caf%E9", WWW.EscapeUrlText("caf\u00e9", Encoding.GetEncoding("ISO-8859-1")), "Latin-1");
            Assert.Equal("%FF%FEA%00", WWW.EscapeUrlText("\ufeffA", Encoding.Unicode), "UTF-16, little-endian");
        }

        [CorvaTest]
        public static void MegabyteTextsEscapeWhole()
        {
            StringBuilder text = new StringBuilder();
            for (int i = 0; i < (1 << 20); ++i)
                text.Append(i % 3 == 0 ? ' ' : i % 3 == 1 ? 'a' : '\u00e9');
            string escaped = WWW.EscapeUrlText(text.ToString());
            // Per three characters: "+", "a", "%C3%A9"; a third of a million of each, plus the first.
            int groups = (1 << 20) / 3;
            Assert.Equal(groups * 8 + 1, escaped.Length, "the whole text escaped");
            Assert.Equal("+a%C3%A9+a%C3%A9", escaped.Substring(0, 16), "its start");
            Assert.Equal("+a%C3%A9+", escaped.Substring(escaped.Length - 9), "its end");
        }
    }
}

// The reader and writer against an independent reference: seeded random documents are decoded by
// the reader and by python3's json module, the reader's values are written again by our writer,
// and python compares both decodings (keys in order). Then random bytes and cut documents: each
// call gives a value or null, never raises, and a failure logs one line.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Text;
using CorvaTests;
using Vantrel;

namespace VantrelTests
{
    public static class JsonReferenceTests
    {
        const int kDocuments = 3000;
        // Separates documents in the files python reads: never raw in a document or in our output.
        const char kSeparator = '\0';

        const string kCompare = @"
import json, sys
def pairs(p):
    d = {}
    for k, v in p:
        d[k] = v
    return list(d.items())
src = open(sys.argv[1], encoding='utf-8', newline='').read().split('\0')
ours = open(sys.argv[2], encoding='utf-8', newline='').read().split('\0')
if len(src) != len(ours):
    print('count', len(src), len(ours)); sys.exit(1)
bad = 0
for i, (a, b) in enumerate(zip(src, ours)):
    x = json.loads(a, object_pairs_hook=pairs)
    y = json.loads(b, object_pairs_hook=pairs)
    if x != y:
        bad += 1
        if bad <= 3:
            print('differs', i, repr(a)[:300], repr(b)[:300])
print('compared', len(src), 'differing', bad)
";

        sealed class Generator
        {
            readonly Random m_Random;
            readonly StringBuilder m_Text = new StringBuilder();

            public Generator(int seed)
            {
                m_Random = new Random(seed);
            }

            public string Document()
            {
                m_Text.Length = 0;
                Space();
                Value(0);
                Space();
                return m_Text.ToString();
            }

            void Space()
            {
                const string kJsonSpace = " \t\r\n";
                int count = m_Random.Next(4) == 0 ? m_Random.Next(3) : 0;
                for (int i = 0; i < count; ++i)
                    m_Text.Append(kJsonSpace[m_Random.Next(kJsonSpace.Length)]);
            }

            void Value(int depth)
            {
                int kind = m_Random.Next(depth > 6 ? 5 : 7);
                switch (kind)
                {
                case 0: m_Text.Append(new[] { "true", "false", "null" }[m_Random.Next(3)]); break;
                case 1: case 2: Number(); break;
                case 3: case 4: String(); break;
                case 5: Array(depth); break;
                default: Object(depth); break;
                }
            }

            void Array(int depth)
            {
                m_Text.Append('[');
                int count = m_Random.Next(5);
                for (int i = 0; i < count; ++i)
                {
                    if (i > 0)
                        m_Text.Append(',');
                    Space();
                    Value(depth + 1);
                    Space();
                }
                m_Text.Append(']');
            }

            void Object(int depth)
            {
                m_Text.Append('{');
                int count = m_Random.Next(5);
                for (int i = 0; i < count; ++i)
                {
                    if (i > 0)
                        m_Text.Append(',');
                    Space();
                    // Few names, so that keys repeat.
                    if (m_Random.Next(3) == 0)
                        m_Text.Append("\"k").Append(m_Random.Next(3)).Append('"');
                    else
                        String();
                    Space();
                    m_Text.Append(':');
                    Space();
                    Value(depth + 1);
                }
                m_Text.Append('}');
            }

            void Digits(int count, bool leadingZeroAllowed)
            {
                for (int i = 0; i < count; ++i)
                    m_Text.Append((char)('0' + (i == 0 && !leadingZeroAllowed ? 1 + m_Random.Next(9) : m_Random.Next(10))));
            }

            void Number()
            {
                switch (m_Random.Next(6))
                {
                case 0:
                    m_Text.Append(m_Random.Next(2) == 0 ? "-" : "").Append(m_Random.Next(1000));
                    break;
                case 1:
                    {
                        long big = ((long)m_Random.Next() << 32) | (uint)m_Random.Next();
                        m_Text.Append((m_Random.Next(2) == 0 ? big : -big).ToString(CultureInfo.InvariantCulture));
                        break;
                    }
                case 2:
                    m_Text.Append(new[] { "9223372036854775807", "-9223372036854775808", "0", "-0" }[m_Random.Next(4)]);
                    break;
                case 3:
                    {
                        byte[] bits = new byte[8];
                        double value;
                        do
                        {
                            m_Random.NextBytes(bits);
                            value = BitConverter.ToDouble(bits, 0);
                        } while (double.IsNaN(value) || double.IsInfinity(value));
                        string text = value.ToString("R", CultureInfo.InvariantCulture);
                        if (text.IndexOf('.') < 0 && text.IndexOf('E') < 0)
                            text += ".0";
                        m_Text.Append(text);
                        break;
                    }
                default:
                    if (m_Random.Next(2) == 0)
                        m_Text.Append('-');
                    if (m_Random.Next(3) == 0)
                        m_Text.Append('0');
                    else
                        Digits(1 + m_Random.Next(12), false);
                    bool fraction = m_Random.Next(2) == 0;
                    if (fraction)
                    {
                        m_Text.Append('.');
                        Digits(1 + m_Random.Next(12), true);
                    }
                    if (!fraction || m_Random.Next(2) == 0)
                    {
                        m_Text.Append(m_Random.Next(2) == 0 ? 'e' : 'E');
                        m_Text.Append(new[] { "", "+", "-" }[m_Random.Next(3)]);
                        // Within the range of doubles: python reads an overflow as infinity.
                        Digits(1 + m_Random.Next(2), true);
                    }
                    break;
                }
            }

            void String()
            {
                m_Text.Append('"');
                int count = m_Random.Next(8);
                for (int i = 0; i < count; ++i)
                {
                    switch (m_Random.Next(10))
                    {
                    case 0:
                        m_Text.Append(new[] { "\\\"", "\\\\", "\\/", "\\b", "\\f", "\\n", "\\r", "\\t" }[m_Random.Next(8)]);
                        break;
                    case 1:
                        {
                            int code;
                            do
                                code = m_Random.Next(0x10000);
                            while (code >= 0xD800 && code <= 0xDFFF);
                            m_Text.Append("\\u").Append(code.ToString(m_Random.Next(2) == 0 ? "x4" : "X4", CultureInfo.InvariantCulture));
                            break;
                        }
                    case 2:
                        {
                            int point = 0x10000 + m_Random.Next(0x100000);
                            string pair = char.ConvertFromUtf32(point);
                            if (m_Random.Next(2) == 0)
                                m_Text.Append(pair);
                            else
                                m_Text.Append("\\u").Append(((int)pair[0]).ToString("x4", CultureInfo.InvariantCulture))
                                      .Append("\\u").Append(((int)pair[1]).ToString("x4", CultureInfo.InvariantCulture));
                            break;
                        }
                    case 3:
                        {
                            int code;
                            do
                                code = 0xA0 + m_Random.Next(0xFFFF - 0xA0);
                            while (code >= 0xD800 && code <= 0xDFFF);
                            m_Text.Append((char)code);
                            break;
                        }
                    default:
                        {
                            // Quotes and backslashes only as escapes.
                            char c = (char)(0x20 + m_Random.Next(0x5F));
                            m_Text.Append(c == '"' || c == '\\' ? 'q' : c);
                            break;
                        }
                    }
                }
                m_Text.Append('"');
            }
        }

        static string ScratchFile(string name)
        {
            string folder = Environment.GetEnvironmentVariable("CORVA_TEST_SCRATCH");
            Assert.True(!string.IsNullOrEmpty(folder), "the test's scratch folder");
            Directory.CreateDirectory(folder);
            return Path.Combine(folder, name);
        }

        [CorvaTest]
        public static void RandomDocumentsDecodeAsPythonDecodesThem()
        {
            Generator generator = new Generator(20260109);
            StringBuilder sources = new StringBuilder();
            StringBuilder ours = new StringBuilder();
            for (int i = 0; i < kDocuments; ++i)
            {
                string document = generator.Document();
                object value;
                Assert.True(JsonText.TryRead(document, out value), "document " + i + " reads: " + document);
                string written = Json.Encode(value);
                Assert.True(written != null, "document " + i + " is written again");
                Assert.True(written.IndexOf(kSeparator) < 0, "no raw separator in what we write");
                if (i > 0)
                {
                    sources.Append(kSeparator);
                    ours.Append(kSeparator);
                }
                sources.Append(document);
                ours.Append(written);
            }
            string sourceFile = ScratchFile("reference-sources.json");
            string ourFile = ScratchFile("reference-ours.json");
            string scriptFile = ScratchFile("reference-compare.py");
            File.WriteAllText(sourceFile, sources.ToString(), new UTF8Encoding(false));
            File.WriteAllText(ourFile, ours.ToString(), new UTF8Encoding(false));
            File.WriteAllText(scriptFile, kCompare, new UTF8Encoding(false));

            ProcessStartInfo start = new ProcessStartInfo("python3", "\"" + scriptFile + "\" \"" + sourceFile + "\" \"" + ourFile + "\"");
            start.UseShellExecute = false;
            start.RedirectStandardOutput = true;
            start.RedirectStandardError = true;
            using (Process python = Process.Start(start))
            {
                string output = python.StandardOutput.ReadToEnd();
                string errors = python.StandardError.ReadToEnd();
                python.WaitForExit();
                Assert.Equal(0, python.ExitCode, "python ran: " + errors + output);
                Assert.Equal("compared " + kDocuments + " differing 0", output.Trim(), "both decodings agree");
            }
        }

        [CorvaTest]
        public static void RandomBytesAndCutDocumentsNeverRaise()
        {
            Random random = new Random(109);
            Generator generator = new Generator(7);
            for (int round = 0; round < 4000; ++round)
            {
                string text;
                if (round % 2 == 0)
                {
                    char[] chars = new char[random.Next(40)];
                    const string kAlphabet = "{}[]:,\"\\-+.eE0123456789truefalsn \t\f\vux";
                    for (int i = 0; i < chars.Length; ++i)
                        chars[i] = random.Next(4) == 0 ? (char)random.Next(0x10000) : kAlphabet[random.Next(kAlphabet.Length)];
                    text = new string(chars);
                }
                else
                {
                    string document = generator.Document();
                    text = document.Substring(0, random.Next(document.Length + 1));
                }
                LogWatch log = new LogWatch();
                object value = null;
                bool read;
                try
                {
                    read = JsonText.TryRead(text, out value);
                    value = Json.Decode(text);
                }
                catch (Exception error)
                {
                    Assert.Fail("raised " + error.GetType().Name + " for " + Shapes.Quoted(text));
                    return;
                }
                Assert.Equal(read ? 0 : 1, log.Count, "one line per failure for " + Shapes.Quoted(text));
                if (!read)
                    Assert.True(value == null, "a failure gives null");
            }
        }
    }
}

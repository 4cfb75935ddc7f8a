// The codec: texts in and the decoded shape or the failure position out, values in and text out,
// the stored high-score list read back, nesting depth bounded on both sides, the error snippet and
// the typed conveniences.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Text;
using CorvaTests;

namespace PlatformBridgeTests
{
    public static class JsonCodecTests
    {
        // A decoded tree as short text: objects by sorted key {k=v}, arrays [a,b], strings s'x',
        // numbers d<round-trip form>, true, false, null.
        static string Shape(object value)
        {
            if (value == null)
                return "null";
            if (value is bool)
                return (bool)value ? "true" : "false";
            if (value is double)
                return "d" + ((double)value).ToString("R", CultureInfo.InvariantCulture);
            string text = value as string;
            if (text != null)
                return "s'" + text + "'";
            ArrayList list = value as ArrayList;
            if (list != null)
            {
                List<string> parts = new List<string>();
                foreach (object element in list)
                    parts.Add(Shape(element));
                return "[" + string.Join(",", parts.ToArray()) + "]";
            }
            Hashtable table = value as Hashtable;
            if (table != null)
            {
                List<string> keys = new List<string>();
                foreach (object key in table.Keys)
                    keys.Add((string)key);
                keys.Sort(StringComparer.Ordinal);
                List<string> parts = new List<string>();
                foreach (string key in keys)
                    parts.Add(key + "=" + Shape(table[key]));
                return "{" + string.Join(",", parts.ToArray()) + "}";
            }
            return "unexpected " + value.GetType().FullName;
        }

        // Text in; the shape out, or "@n": decoding fails with the error position n.
        static readonly string[,] s_Decoding =
        {
            // nothing to read
            { "", "@0" },
            { "   ", "@0" },
            { " \t\r\n", "@0" },
            { "}", "@0" },
            { "]", "@0" },
            { ":", "@0" },
            { ",", "@0" },
            { "  x", "@0" },
            // only the four white-space characters of the format
            { "\f1", "@0" },
            { "\u00a01", "@0" },
            // containers, with optional and repeated commas
            { "{}", "{}" },
            { "[]", "[]" },
            { " [ \"x\" , { \"k\" : [ ] } ] ", "[s'x',{k=[]}]" },
            { "[1 2 3]", "[d1,d2,d3]" },
            { "[1,,2,]", "[d1,d2]" },
            { "[,1]", "[d1]" },
            { "{,\"a\":1,,\"b\":2,}", "{a=d1,b=d2}" },
            { "{\"a\":1 \"b\":2}", "{a=d1,b=d2}" },
            { "{\"a\":1,\"a\":2}", "{a=d2}" },
            { "{\"k\":[1,{\"x\":null}]}", "{k=[d1,{x=null}]}" },
            { "[", "@1" },
            { "[1", "@2" },
            { "{", "@1" },
            { "{\"a\":1", "@6" },
            { "[1}", "@2" },
            { "[1,:]", "@3" },
            // member names and colons
            { "{\"a\" 1}", "@6" },
            { "{\"a\":}", "@5" },
            { "{\"a\"}", "@5" },
            { "{abc\":1}", "@1" },
            { "{1:2}", "@1" },
            { "{\"a", "@3" },
            // what follows the first complete value is not looked at
            { "{\"a\":1} garbage", "{a=d1}" },
            { "7 8", "d7" },
            { "0x10", "d0" },
            // words, by prefix and case-sensitive
            { "true", "true" },
            { "false", "false" },
            { "null", "null" },
            { "nullx", "null" },
            { "[nullx]", "@5" },
            { "[truefalse]", "[true,false]" },
            { "tru", "@0" },
            { "True", "@0" },
            { "[NULL]", "@1" },
            // numbers: doubles for integers too, the full stop whatever the language
            { "12345", "d12345" },
            { "-0.5", "d-0.5" },
            { "1e3", "d1000" },
            { "1E+2", "d100" },
            { "2.5e-3", "d0.0025" },
            { "00012", "d12" },
            { "1.", "d1" },
            { "123456789012345678901", "d1.2345678901234568E+20" },
            { "+1", "@0" },
            { ".5", "@0" },
            // a run of number characters that is no literal fails where the run starts
            { "-", "@0" },
            { "--1", "@0" },
            { "1-2", "@0" },
            { "1.5.2", "@0" },
            { "1e", "@0" },
            { "[1, 2-]", "@4" },
            { "[1e999]", "@1" },
            { "-1e999", "@0" },
            // strings and escapes
            { "\"abc\"", "s'abc'" },
            { "  \"abc\"", "s'abc'" },
            { "\"a\\\"b\\\\c\\/d\"", "s'a\"b\\c/d'" },
            { "\"\\b\\f\\n\\r\\t\"", "s'\b\f\n\r\t'" },
            { "\"\\u00e9\\u00C9\"", "s'\u00e9\u00c9'" },
            { "\"\\ud83d\\ude00\"", "s'\U0001F600'" },
            { "\"a\tb\u0001\"", "s'a\tb\u0001'" },
            { "\"\\q\"", "s''" },
            { "\"a\\qb\"", "s'ab'" },
            { "\"abc", "@4" },
            { "\"ab\\", "@4" },
            { "\"\\u12\"", "@3" },
            { "\"\\u12G4\"", "@3" },
            { "[\"\\uzzzz\"]", "@4" },
            { "\"\\u00e9", "@7" },
        };

        [CorvaTest]
        public static void TextsDecodeToTheirValuesOrFailAtTheirErrorPositions()
        {
            List<string> wrong = new List<string>();
            for (int i = 0; i < s_Decoding.GetLength(0); ++i)
            {
                string text = s_Decoding[i, 0];
                string expected = s_Decoding[i, 1];
                object value = JsonCodec.Decode(text);
                string actual = JsonCodec.LastDecodeSucceeded() ? Shape(value)
                                                                : "@" + JsonCodec.GetLastErrorIndex();
                if (!JsonCodec.LastDecodeSucceeded() && value != null)
                    actual += " with a value";
                if (actual != expected)
                    wrong.Add(Escape(text) + ": expected " + expected + ", got " + actual);
                Assert.Equal(text, JsonCodec.lastDecodedText, "the text is kept");
            }
            Assert.Equal("", string.Join("\n", wrong.ToArray()));
        }

        static string Escape(string text)
        {
            StringBuilder builder = new StringBuilder("<");
            foreach (char c in text)
            {
                if (c < 32 || c > 126)
                    builder.Append("\\u").Append(((int)c).ToString("x4", CultureInfo.InvariantCulture));
                else
                    builder.Append(c);
            }
            return builder.Append('>').ToString();
        }

        [CorvaTest]
        public static void ANullTextDecodesToNullAndKeepsTheLastErrorPosition()
        {
            JsonCodec.Decode("[1");
            Assert.Equal(2, JsonCodec.GetLastErrorIndex());
            Assert.Equal(null, JsonCodec.Decode(null));
            Assert.Equal(2, JsonCodec.GetLastErrorIndex(), "unchanged");
            Assert.Equal(null, JsonCodec.lastDecodedText, "the null text is the last decoded text");
            Assert.Equal("", JsonCodec.GetLastErrorSnippet(), "no text to cut a snippet from");
        }

        static Hashtable TableOf(params object[] keysAndValues)
        {
            Hashtable table = new Hashtable();
            for (int i = 0; i < keysAndValues.Length; i += 2)
                table[keysAndValues[i]] = keysAndValues[i + 1];
            return table;
        }

        // Value in, text out; null: the value cannot be written.
        static readonly object[,] s_Encoding =
        {
            { null, "null" },
            { 12345, "12345" },
            { 0.5, "0.5" },
            { 1e15, "1E+15" },
            { 1e14, "100000000000000" },
            { 999999999999999.0, "999999999999999" },
            { 0.00001, "1E-05" },
            { 0.0001, "0.0001" },
            { -2.5f, "-2.5" },
            { 1.0 / 3.0, "0.33333333333333331" },
            { 0.1 + 0.2, "0.30000000000000004" },
            { 1234567890123456789L, "1234567890123456789" },
            { long.MinValue, "-9223372036854775808" },
            { ulong.MaxValue, "18446744073709551615" },
            { (byte)7, "7" },
            { (sbyte)-7, "-7" },
            { (short)-300, "-300" },
            { (ushort)65535, "65535" },
            { 4000000000u, "4000000000" },
            { true, "true" },
            { false, "false" },
            { 'x', "\"x\"" },
            { '"', "\"\\\"\"" },
            { 12.50m, "\"12.50\"" },
            { "a\"b\\c\td/\u00e9", "\"a\\\"b\\\\c\\td/\\u00e9\"" },
            { "\b\f\n\r\u0001\u001f \u007e\u007f", "\"\\b\\f\\n\\r\\u0001\\u001f ~\\u007f\"" },
            { "\U0001F600", "\"\\ud83d\\ude00\"" },
            { "", "\"\"" },
            { new int[] { 1, 2 }, "[1, 2]" },
            { new string[0], "[]" },
            { new object[] { "a", null, new int[] { 3 } }, "[\"a\", null, [3]]" },
            { new ArrayList { "a", 1, 2.25, true }, "[\"a\", 1, 2.25, true]" },
            { new ArrayList(), "[]" },
            { TableOf("a", 1), "{\"a\":1}" },
            { TableOf("n", TableOf("m", new ArrayList { null })), "{\"n\":{\"m\":[null]}}" },
            { new Hashtable(), "{}" },
            { new Dictionary<string, string> { { "k", "v\u00e9" } }, "{\"k\":\"v\\u00e9\"}" },
            { new Dictionary<string, string>(), "{}" },
            // other collection types are not written, wherever they are in the tree
            { new List<int> { 1 }, null },
            { new Dictionary<string, int> { { "k", 1 } }, null },
            { TableOf("a", new List<string> { "x" }), null },
            { new ArrayList { 1, new object() }, null },
            { new object[] { new Queue() }, null },
            { DateTime.MinValue, null },
            { IntPtr.Zero, null },
        };

        [CorvaTest]
        public static void ValuesEncodeToCompactText()
        {
            List<string> wrong = new List<string>();
            for (int i = 0; i < s_Encoding.GetLength(0); ++i)
            {
                string expected = (string)s_Encoding[i, 1];
                string actual = JsonCodec.Encode(s_Encoding[i, 0]);
                if (actual != expected)
                {
                    wrong.Add("row " + i + ": expected " + (expected ?? "(null)") + ", got "
                              + (actual == null ? "(null)" : actual));
                }
            }
            Assert.Equal("", string.Join("\n", wrong.ToArray()));
        }

        // What is written reads back as the same double: values that need all 17 digits, the ends
        // of the range, a float widened, and integers up to 2^53 (beyond it the text keeps every digit,
        // above in ValuesEncodeToCompactText, and the reader gives the nearest double).
        [CorvaTest]
        public static void WrittenNumbersReadBackEqual()
        {
            object[] values =
            {
                0.1 + 0.2, 1.0 / 3.0, Math.PI, Math.E, 2.0 / 3.0 * 1e-300, double.Epsilon, double.MaxValue,
                -double.MaxValue, 1.0 - 1e-16, 123456.78901234567, 0.1f, float.MaxValue, 9007199254740991L,
                -9007199254740991L, 9007199254740992UL, 4503599627370497L, 12345,
            };
            List<string> wrong = new List<string>();
            foreach (object value in values)
            {
                double expected = Convert.ToDouble(value, CultureInfo.InvariantCulture);
                string text = JsonCodec.Encode(new ArrayList { value });
                ArrayList back = JsonCodec.Decode(text) as ArrayList;
                if (back == null || back.Count != 1 || !(back[0] is double) || (double)back[0] != expected)
                    wrong.Add(expected.ToString("R", CultureInfo.InvariantCulture) + " written as " + text);
            }
            Assert.Equal("", string.Join("\n", wrong.ToArray()));
        }

        [CorvaTest]
        public static void ATwoMemberTableUsesTheTwoCharacterSeparator()
        {
            string text = JsonCodec.Encode(TableOf("a", 1, "b", "x"));
            Assert.True(text == "{\"a\":1, \"b\":\"x\"}" || text == "{\"b\":\"x\", \"a\":1}", text);
        }

        [CorvaTest]
        public static void NotANumberAndTheInfinitiesAreWrittenButDoNotReadBack()
        {
            foreach (double value in new double[] { double.NaN, double.PositiveInfinity, double.NegativeInfinity })
            {
                string text = JsonCodec.Encode(new ArrayList { value });
                Assert.True(text != null && text.StartsWith("[") && text.Length > 2, "written: " + text);
                Assert.Equal(null, JsonCodec.Decode(text), text);
                Assert.False(JsonCodec.LastDecodeSucceeded(), text);
            }
        }

        // The stored high-score form: names and scores alternating; scores come back as doubles.
        [CorvaTest]
        public static void AHighScoreListReadsBackAsItsNamesAndScores()
        {
            ArrayList stored = new ArrayList { "AAA", 9999999u, "B\"\\", 0u, "\u00e9 \U0001F600", 4294967295u, "   ", 12345u };
            string text = JsonCodec.Encode(stored);
            Assert.Equal("[\"AAA\", 9999999, \"B\\\"\\\\\", 0, \"\\u00e9 \\ud83d\\ude00\", 4294967295, \"   \", 12345]", text);
            ArrayList back = JsonExtensions.ListFromJson(text);
            Assert.True(JsonCodec.LastDecodeSucceeded(), JsonCodec.GetLastErrorSnippet());
            Assert.Equal(stored.Count, back.Count);
            for (int i = 0; i < stored.Count; i += 2)
            {
                Assert.Equal((string)stored[i], (string)back[i], "name " + i / 2);
                Assert.Equal((double)(uint)stored[i + 1], (double)back[i + 1], "score " + i / 2);
            }
            Assert.Equal(text, JsonCodec.Encode(back), "the decoded list writes the same text");
        }

        [CorvaTest]
        public static void NestingIsBoundedWhenReadingAndWriting()
        {
            int depth = JsonCodec.MaxNestingDepth;
            string deepest = new string('[', depth) + new string(']', depth);
            Assert.Equal(deepest, JsonCodec.Encode(JsonCodec.Decode(deepest)), "the deepest nesting reads and writes");

            string tooDeep = new string('[', depth + 1) + new string(']', depth + 1);
            Assert.Equal(null, JsonCodec.Decode(tooDeep));
            Assert.Equal(depth, JsonCodec.GetLastErrorIndex(), "fails at the bracket one level too deep");

            // Far deeper than any stack would take as recursion.
            Assert.Equal(null, JsonCodec.Decode(new string('[', 200000)));
            Assert.Equal(depth, JsonCodec.GetLastErrorIndex());
            StringBuilder objects = new StringBuilder();
            for (int i = 0; i < 100000; ++i)
                objects.Append("{\"k\": ");
            Assert.Equal(null, JsonCodec.Decode(objects.ToString()));
            Assert.Equal(6 * depth, JsonCodec.GetLastErrorIndex(), "at the object one level too deep");

            // A list that holds itself would recurse for ever.
            ArrayList loop = new ArrayList();
            loop.Add(loop);
            Assert.Equal(null, JsonCodec.Encode(loop));
            Hashtable tableLoop = new Hashtable();
            tableLoop["self"] = tableLoop;
            Assert.Equal(null, JsonCodec.Encode(tableLoop));
        }

        [CorvaTest]
        public static void TheErrorSnippetShowsFiveUnitsBeforeTheErrorAndFifteenAfter()
        {
            string text = "[10, 20, 30, 40, 50, oops, 70, 80, 90, 100, 110]";
            // The failed element is looked at, not consumed: the position stays after the comma.
            int error = text.IndexOf(" oops", StringComparison.Ordinal);
            Assert.Equal(null, JsonCodec.Decode(text));
            Assert.Equal(error, JsonCodec.GetLastErrorIndex());
            Assert.Equal(text.Substring(error - 5, 21), JsonCodec.GetLastErrorSnippet());

            Assert.Equal(null, JsonCodec.Decode("[1, x"));
            Assert.Equal("[1, x", JsonCodec.GetLastErrorSnippet(), "clipped at both ends of the text");

            JsonCodec.Decode("[1]");
            Assert.True(JsonCodec.LastDecodeSucceeded());
            Assert.Equal(-1, JsonCodec.GetLastErrorIndex());
            Assert.Equal("", JsonCodec.GetLastErrorSnippet(), "nothing after a success");
        }

        [CorvaTest]
        public static void TheTypedConveniencesKeepOnlyTheirKind()
        {
            Assert.Equal(null, JsonExtensions.TableFromJson("[1]"));
            Assert.Equal(null, JsonExtensions.ListFromJson("{\"a\":1}"));
            Assert.Equal("{a=d1}", Shape(JsonExtensions.TableFromJson("{\"a\":1}")));
            Assert.Equal("[d1]", Shape(JsonExtensions.ListFromJson("[1]")));
            Assert.Equal(null, JsonExtensions.ListFromJson("not json"));
            Dictionary<string, string> parameters = new Dictionary<string, string> { { "game", "Ostrak" } };
            Assert.Equal("{\"game\":\"Ostrak\"}", parameters.ToJson());
        }

        [CorvaTest]
        public static void SerializeObjectOrArrayTakesOnlyTablesAndUntypedLists()
        {
            StringBuilder builder = new StringBuilder();
            Assert.True(JsonCodec.SerializeObjectOrArray(new ArrayList { 1 }, builder));
            Assert.True(JsonCodec.SerializeObjectOrArray(TableOf("a", "b"), builder));
            Assert.Equal("[1]{\"a\":\"b\"}", builder.ToString());
            Assert.False(JsonCodec.SerializeObjectOrArray("text", builder));
            Assert.False(JsonCodec.SerializeObjectOrArray(new int[] { 1 }, builder));
            Assert.Equal("[1]{\"a\":\"b\"}", builder.ToString(), "nothing written for the others");
        }
    }
}

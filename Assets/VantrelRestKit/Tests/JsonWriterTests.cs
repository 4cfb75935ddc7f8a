// The main writer: compact output in insertion order, the string escapes, numbers in the invariant
// culture with doubles exact, keys that are not text, cyclic graphs; and the log indenter.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Threading;
using CorvaTests;
using Vantrel;

namespace VantrelTests
{
    public static class JsonWriterTests
    {
        [CorvaTest]
        public static void ObjectsAreWrittenCompactInInsertionOrder()
        {
            JsonObject value = new JsonObject();
            value["b"] = 1L;
            JsonArray array = new JsonArray();
            array.Add(true);
            array.Add(null);
            array.Add("x");
            value["a"] = array;
            Assert.Equal("{\"b\":1,\"a\":[true,null,\"x\"]}", Json.Encode(value), "b before a, no spaces");
            value["b"] = 2L;
            Assert.Equal("{\"b\":2,\"a\":[true,null,\"x\"]}", Json.Encode(value), "a replaced key keeps its place");
            Assert.Equal("{}", Json.Encode(new JsonObject()), "an empty object");
            Assert.Equal("[]", Json.Encode(new JsonArray()), "an empty array");
            Assert.Equal("null", Json.Encode(null), "null");
            Assert.Equal("[false,true]", Json.Encode(new bool[] { false, true }), "any enumerable is an array");
            Dictionary<string, string> texts = new Dictionary<string, string>();
            texts["k"] = "v";
            Assert.Equal("{\"k\":\"v\"}", Json.Encode(texts), "a dictionary of strings");
            Hashtable table = new Hashtable();
            table["only"] = 1;
            Assert.Equal("{\"only\":1}", Json.Encode(table), "a non-generic dictionary");
        }

        [CorvaTest]
        public static void StringsAreEscapedAsJsonNeeds()
        {
            string[,] cases =
            {
                { "\"\\\t\u0001", "\"\\\"\\\\\\t\\u0001\"" },
                { "\b\f\n\r", "\"\\b\\f\\n\\r\"" },
                { "\u0000\u001f\u007f", "\"\\u0000\\u001f\u007f\"" },
                { "/\u00e9\ud83d\ude00", "\"/\u00e9\ud83d\ude00\"" },
                { "", "\"\"" },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
            {
                Assert.Equal(cases[i, 1], Json.Encode(cases[i, 0]), "written: " + Shapes.Quoted(cases[i, 0]));
                Assert.Equal(cases[i, 0], (string)Json.Decode(cases[i, 1]), "read back: " + Shapes.Quoted(cases[i, 0]));
            }
            // Every code unit below 32 as JSON allows it, read back unchanged.
            char[] controls = new char[32];
            for (int c = 0; c < 32; ++c)
                controls[c] = (char)c;
            string written = Json.Encode(new string(controls));
            foreach (char c in written)
                Assert.True(c >= ' ', "no raw control character in " + written);
            Assert.Equal(new string(controls), (string)Json.Decode(written), "all 32 read back");
        }

        [CorvaTest]
        public static void KeysThatAreNotTextAreWrittenAsTheirInvariantText()
        {
            CultureInfo saved = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
            try
            {
                Dictionary<int, string> byNumber = new Dictionary<int, string>();
                byNumber[1] = "a";
                byNumber[-2] = "b";
                Assert.Equal("{\"1\":\"a\",\"-2\":\"b\"}", Json.Encode(byNumber), "integer keys");
                Dictionary<double, int> byReal = new Dictionary<double, int>();
                byReal[1.5] = 2;
                Assert.Equal("{\"1.5\":2}", Json.Encode(byReal), "a double key, invariant");
                Assert.True(Json.Decode(Json.Encode(byReal)) is JsonObject, "the text reads back");
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = saved;
            }
        }

        [CorvaTest]
        public static void NumbersAreWrittenInTheInvariantCulture()
        {
            CultureInfo saved = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
            try
            {
                object[] values = { 3, -3L, 18446744073709551615UL, 4000000000U, 1.50m, 0.1f, 0.1, 0.25, (byte)7, (sbyte)-8,
                                    (short)-300, (ushort)65535, 1e300, -2.5e-300, 123456789.0f };
                string[] texts = { "3", "-3", "18446744073709551615", "4000000000", "1.50", "0.1", "0.1", "0.25", "7", "-8",
                                   "-300", "65535", "1E+300", "-2.5E-300", "1.234568E+08" };
                for (int i = 0; i < values.Length; ++i)
                    Assert.Equal(texts[i], Json.Encode(values[i]), values[i].GetType().Name + " " + texts[i]);
                Assert.Equal("d1.5", Shapes.Of(Json.Decode("1.5")), "read in the invariant culture too");
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = saved;
            }
        }

        [CorvaTest]
        public static void DoublesComeBackExact()
        {
            System.Random random = new System.Random(109);
            byte[] bits = new byte[8];
            int checkedValues = 0;
            while (checkedValues < 20000)
            {
                random.NextBytes(bits);
                double value = BitConverter.ToDouble(bits, 0);
                if (double.IsNaN(value) || double.IsInfinity(value) || value == 0)
                    continue;
                object back = Json.Decode(Json.Encode(value));
                Assert.True(back is double || back is long, "a number: " + value.ToString("R", CultureInfo.InvariantCulture));
                double read = Convert.ToDouble(back, CultureInfo.InvariantCulture);
                Assert.Equal(BitConverter.DoubleToInt64Bits(value), BitConverter.DoubleToInt64Bits(read),
                             "exact: " + value.ToString("R", CultureInfo.InvariantCulture));
                ++checkedValues;
            }
            foreach (double edge in new double[] { double.MaxValue, double.Epsilon, -double.Epsilon, 0.1 + 0.2, 5e-324, 1.7976931348623157e308 })
                Assert.Equal(edge, Convert.ToDouble(Json.Decode(Json.Encode(edge)), CultureInfo.InvariantCulture), "edge " + edge);
        }

        static IList Nested(int levels)
        {
            JsonArray outer = new JsonArray();
            JsonArray current = outer;
            for (int i = 1; i < levels; ++i)
            {
                JsonArray inner = new JsonArray();
                current.Add(inner);
                current = inner;
            }
            return outer;
        }

        [CorvaTest]
        public static void GraphsDeeperThan512LevelsFailWithTheEncodeMessage()
        {
            Assert.True(Json.Encode(Nested(512)) != null, "512 levels are written");
            LogWatch log = new LogWatch();
            Assert.True(Json.Encode(Nested(513)) == null, "513 fail");
            Assert.Equal(1, log.Count, "one line");
            Assert.True(log.Lines[0].Contains("could not encode"), "the encode-failure message: " + log.Lines[0]);

            JsonArray cycle = new JsonArray();
            cycle.Add(cycle);
            log = new LogWatch();
            Assert.True(Json.Encode(cycle) == null, "an array holding itself");
            Assert.Equal(1, log.Count, "logged once");

            JsonObject self = new JsonObject();
            self["me"] = self;
            Assert.True(Json.Encode(self) == null, "an object holding itself");
            MappingRecords.Node node = new MappingRecords.Node();
            node.next = node;
            Assert.True(Json.Encode(node) == null, "a mapped object holding itself");
        }

        sealed class RefusingMapper : IJsonValueMapper
        {
            public bool TryConvertToJsonValue(object value, out object replacement)
            {
                replacement = null;
                return false;
            }

            public object MapToType(object value, Type type)
            {
                return value;
            }
        }

        [CorvaTest]
        public static void AValueTheMapperRefusesFailsTheWrite()
        {
            IJsonValueMapper saved = JsonText.CurrentMapper;
            JsonText.CurrentMapper = new RefusingMapper();
            try
            {
                JsonArray array = new JsonArray();
                array.Add(1L);
                array.Add(new object());
                LogWatch log = new LogWatch();
                Assert.True(Json.Encode(array) == null, "the whole text fails");
                Assert.Equal(1, log.Count, "logged once");
                Assert.True(JsonText.Write(array) == null, "Write gives null");
            }
            finally
            {
                JsonText.CurrentMapper = saved;
            }
            Assert.Equal("{}", Json.Encode(new object()), "the default mapper writes a plain object as an empty one");
        }

        [CorvaTest]
        public static void IndentPutsKeysOnTheirOwnLinesAndKeepsArraysOnOne()
        {
            string nl = Environment.NewLine;
            string[,] cases =
            {
                { "{\"a\":1}", "{" + nl + "\t\"a\": 1" + nl + "}" },
                { "{ \"a\" : 1 }", "{" + nl + "\t\"a\": 1" + nl + "}" },
                { "{\"a\":1,\"b\":{\"c\":[1,2]}}",
                  "{" + nl + "\t\"a\": 1, \t" + nl + "\t\"b\": " + nl + "\t{" + nl + "\t\t\"c\": [1, 2]" + nl + "\t}" + nl + "}" },
                { "[{\"a\":1}]", "[{" + nl + "\t\t\"a\": 1" + nl + "\t}]" },
                { "{\"k\":\"{a, b}: [c]\"}", "{" + nl + "\t\"k\": \"{a, b}: [c]\"" + nl + "}" },
                { "{\"k\":\"q\\\"{\"}", "{" + nl + "\t\"k\": \"q\\\"{\"" + nl + "}" },
                { "\"plain text\"", "\"plain text\"" },
                { "", "" },
            };
            for (int i = 0; i < cases.GetLength(0); ++i)
                Assert.Equal(cases[i, 1], JsonIndenter.Indent(cases[i, 0]), "indented: " + cases[i, 0]);
            foreach (string bad in new[] { "}", "]", ",", "{}}", "[1]]" })
                Assert.True(JsonIndenter.Indent(bad) == null, "null for " + bad);
            Assert.True(JsonIndenter.Indent(null) == null, "null for null");
        }

        [CorvaTest]
        public static void ContainersPrintAsIndentedJson()
        {
            JsonObject value = (JsonObject)Json.Decode("{\"a\":[1,2]}");
            Assert.Equal("{" + Environment.NewLine + "\t\"a\": [1, 2]" + Environment.NewLine + "}", value.ToString(), "an object");
            Assert.Equal("[1, \"x\"]", Json.Decode("[1,\"x\"]").ToString(), "an array");
            LogWatch log = new LogWatch();
            JsonLogger.LogObject(value);
            Assert.Equal(1, log.Count, "LogObject writes one line");
            Assert.Equal(value.ToString(), log.Lines[0], "the indented text");
        }
    }
}

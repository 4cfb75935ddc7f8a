// The main reader: tokens, numbers, strings and escapes, containers, keywords and trailing text,
// each case a text in and the decoded shape (or a failure) out; failures log one line that shows
// the input; documents nested past the limit and huge texts fail or decode without a crash.
using System.Collections.Generic;
using System.Text;
using CorvaTests;
using Vantrel;

namespace VantrelTests
{
    public static class JsonReaderTests
    {
        const string Fails = "FAILS";

        // Text in, shape out (Shapes.Of), or Fails: decoding logs one line and gives null.
        static readonly string[,] s_Cases =
        {
            // containers
            { "{}", "{}" },
            { "[]", "[]" },
            { "", Fails },
            { "   ", Fails },
            { "{", Fails },
            { "[", Fails },
            { "[1", Fails },
            { "{\"a\":1", Fails },
            { " [ \"x\" , { \"k\" : [ ] } ] ", "[s'x',{k=[]}]" },
            { "[1,,2,]", "[i1,i2]" },
            { "[,1]", "[i1]" },
            { "{,\"a\":1,,}", "{a=i1}" },
            { "{\"a\":1,\"a\":2}", "{a=i2}" },
            { "{\"a\":1,\"b\":2,\"a\":3}", "{a=i3,b=i2}" },
            { "{\"a\" 1}", Fails },
            { "{\"a\":}", Fails },
            { "{\"a\"}", Fails },
            { "[1:2]", Fails },
            { "[1}", Fails },
            { "[}", Fails },
            { "[oops]", Fails },
            { "]", Fails },
            { ":", Fails },
            { ",", Fails },
            // a key opens with a double quote, whatever token its first character makes
            { "{abc\":1}", Fails },
            { "{1abc\":1}", Fails },
            { "{true\":1}", Fails },
            { "{'a':1}", Fails },
            // trailing text is not examined
            { "{\"a\":1} garbage", "{a=i1}" },
            { "[1] ]", "[i1]" },
            { "7 8", "i7" },
            { "0x10", "i0" },
            { "1,000", "i1" },
            // whitespace: the four of JSON, form feed and vertical tab
            { " \t\r\n\f\v7\f", "i7" },
            { "\u00a07", Fails },
            // numbers
            { "12", "i12" },
            { "0", "i0" },
            { "-0", "i0" },
            { "12.0", "d12" },
            { "1e3", "d1000" },
            { "1E3", "d1000" },
            { "1.5", "d1.5" },
            { "-0.5e-3", "d-0.0005" },
            { "2E+2", "d200" },
            { "9223372036854775807", "i9223372036854775807" },
            { "-9223372036854775808", "i-9223372036854775808" },
            { "9223372036854775808", Fails },
            { "-9223372036854775809", Fails },
            { "99999999999999999999", Fails },
            { "-5", "i-5" },
            { "5-", "i-5" },
            { "-", Fails },
            { "+5", Fails },
            { "1.2.3", Fails },
            { "1e", Fails },
            { "[1-2]", Fails },
            // keywords, by their own letters
            { "true", "true" },
            { "truex", "true" },
            { "tru", Fails },
            { "false", "false" },
            { "falsey", "false" },
            { "fals", Fails },
            { "null", "null" },
            { "nul", Fails },
            { "[true,false,null]", "[true,false,null]" },
            { "True", Fails },
            // strings and escapes
            { "\"\"", "s''" },
            { "\"abc\"", "s'abc'" },
            { "\"\\\"\\\\\\/\"", "s'\"\\/'" },
            { "\"\\b\\f\\n\\r\\t\"", "s'\\u0008\\u000c\\u000a\\u000d\\u0009'" },
            { "\"\\u00e9\"", "s'\\u00e9'" },
            { "\"\\u00E9\"", "s'\\u00e9'" },
            { "\"\\u0041\\u0000\"", "s'A\\u0000'" },
            { "\"\\ud83d\\ude00\"", "s'\\ud83d\\ude00'" },
            { "\"\\uD83D\\uDE00!\"", "s'\\ud83d\\ude00!'" },
            { "\"\\ud83dx\"", Fails },
            { "\"\\ud83d\\u0041\"", Fails },
            { "\"\\ud83d\\ud83d\"", Fails },
            { "\"\\ud83d\"", Fails },
            { "\"\\ud83d\\ude0\"", Fails },
            { "\"\\udc00\"", Fails },
            { "\"\\udfff\"", Fails },
            { "\"\\uzzzz\"", Fails },
            { "\"\\u12\"", Fails },
            { "\"a\\xb\"", "s'ab'" },
            { "\"a\\", Fails },
            { "\"abc", Fails },
            { "\"raw\u0001\u00e9\"", "s'raw\\u0001\\u00e9'" },
            { "\"\ud83d\ude00\"", "s'\\ud83d\\ude00'" },
            { "{\"\\u00e9\":\"\"}", "{\u00e9=s''}" },
        };

        [CorvaTest]
        public static void EachTextDecodesToItsShapeOrFails()
        {
            for (int i = 0; i < s_Cases.GetLength(0); ++i)
            {
                string text = s_Cases[i, 0];
                string expected = s_Cases[i, 1];
                LogWatch log = new LogWatch();
                object value = Json.Decode(text);
                if (expected == Fails)
                {
                    Assert.True(value == null, Shapes.Quoted(text) + " fails, but gave " + Shapes.Of(value));
                    Assert.Equal(1, log.Count, Shapes.Quoted(text) + ": one log line for the failure");
                    string line = log.Lines[0];
                    Assert.True(line.Contains("could not decode"), "the line says what failed: " + line);
                }
                else
                {
                    Assert.Equal(expected, Shapes.Of(value), Shapes.Quoted(text));
                    Assert.Equal(0, log.Count, Shapes.Quoted(text) + ": nothing logged");
                }
                object tried;
                Assert.Equal(expected != Fails, JsonText.TryRead(text, out tried), Shapes.Quoted(text) + ": TryRead");
            }
        }

        [CorvaTest]
        public static void NullTextAndTheNullKeywordDecodeToNullWithoutALogLine()
        {
            LogWatch log = new LogWatch();
            Assert.True(Json.Decode(null) == null, "a null text");
            Assert.True(Json.Decode("null") == null, "the keyword");
            Assert.Equal(0, log.Count, "neither is a failure");
        }

        [CorvaTest]
        public static void TheTypedFormsKeepOnlyTheirKind()
        {
            string[] texts = { "{\"a\":1}", "[1]", "\"x\"", "3", "true", "null", "bad" };
            string[] asList = { null, "[i1]", null, null, null, null, null };
            string[] asDictionary = { "{a=i1}", null, null, null, null, null, null };
            for (int i = 0; i < texts.Length; ++i)
            {
                IList<object> list = Json.DecodeAsList(texts[i]);
                IDictionary<string, object> dictionary = Json.DecodeAsDictionary(texts[i]);
                Assert.Equal(asList[i], list == null ? null : Shapes.Of(list), "DecodeAsList of " + texts[i]);
                Assert.Equal(asDictionary[i], dictionary == null ? null : Shapes.Of(dictionary), "DecodeAsDictionary of " + texts[i]);
            }
        }

        [CorvaTest]
        public static void AFailureLogsTheInputUpToAThousandCharactersAndItsLength()
        {
            LogWatch log = new LogWatch();
            Assert.True(Json.Decode("[1,oops]") == null, "a short bad text");
            Assert.True(log.Lines[0].Contains("[1,oops]"), "its line shows the whole text: " + log.Lines[0]);

            string prefix = new string('x', 1000);
            string longText = "[" + prefix + "TAIL" + new string('y', 5000);
            log = new LogWatch();
            Assert.True(Json.Decode(longText) == null, "a long bad text");
            Assert.Equal(1, log.Count, "one line");
            string line = log.Lines[0];
            Assert.True(line.Contains("[" + new string('x', 999)), "the first thousand characters");
            Assert.False(line.Contains("TAIL"), "nothing after them");
            Assert.False(line.Contains("yyy"), "nothing of the rest");
            Assert.True(line.Contains("6005"), "the total length: " + line.Substring(line.Length - 60));
            Assert.True(line.Length < 1200, "the line stays short: " + line.Length);

            log = new LogWatch();
            Assert.True(Json.Decode("[\ud858x\ud83d\ude00") == null, "a bad text with an unpaired surrogate");
            Assert.Equal(1, log.Count, "one line");
            Assert.True(log.Lines[0].Contains("[\ufffdx\ud83d\ude00"), "shown with the replacement character: " + log.Lines[0]);
        }

        static string Nested(int levels, string open, string close, string inner)
        {
            StringBuilder text = new StringBuilder();
            for (int i = 0; i < levels; ++i)
                text.Append(open);
            text.Append(inner);
            for (int i = 0; i < levels; ++i)
                text.Append(close);
            return text.ToString();
        }

        [CorvaTest]
        public static void NestingDecodesTo512LevelsAndFailsPastThem()
        {
            object value = Json.Decode(Nested(512, "[", "]", "1"));
            int depth = 0;
            while (value is JsonArray)
            {
                value = ((JsonArray)value)[0];
                ++depth;
            }
            Assert.Equal(512, depth, "512 arrays");
            Assert.Equal((object)1L, value, "around the number");
            Assert.True(Json.Decode(Nested(512, "{\"k\":", "}", "1")) != null, "512 objects");

            LogWatch log = new LogWatch();
            Assert.True(Json.Decode(Nested(513, "[", "]", "1")) == null, "513 arrays fail");
            Assert.True(Json.Decode(Nested(257, "{\"k\":[", "]}", "1")) == null, "514 mixed levels fail");
            // Deep enough to overflow the stack of a reader without the limit.
            Assert.True(Json.Decode(Nested(200000, "[", "]", "")) == null, "200000 levels fail");
            Assert.True(Json.Decode(Nested(200000, "{\"a\":", "}", "1")) == null, "200000 objects fail");
            Assert.Equal(4, log.Count, "each logged once");
        }

        [CorvaTest]
        public static void AHugeTextDecodes()
        {
            StringBuilder text = new StringBuilder("[");
            for (int i = 0; i < 100000; ++i)
                text.Append(i == 0 ? "" : ",").Append("{\"n\":").Append(i).Append(",\"s\":\"\\u00e9x\"}");
            text.Append(", \"").Append(new string('z', 3000000)).Append("\"]");
            JsonArray array = Json.Decode(text.ToString()) as JsonArray;
            Assert.True(array != null, "decoded");
            Assert.Equal(100001, array.Count, "every element");
            Assert.Equal((object)99999L, ((JsonObject)array[99999])["n"], "the last object");
            Assert.Equal(3000000, ((string)array[100000]).Length, "the long string");
        }
    }
}

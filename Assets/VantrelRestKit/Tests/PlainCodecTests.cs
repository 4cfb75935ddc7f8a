// The plain codec behind the facade's switch: ordinary dictionaries and lists, the differences of
// its reader, its ASCII writer with dates as seconds, and its dictionary mapper.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Threading;
using CorvaTests;
using Vantrel;

namespace VantrelTests
{
    public static class PlainCodecTests
    {
        const string Fails = "FAILS";

        static readonly string[,] s_Cases =
        {
            { "{\"a\":[1,2.5,\"x\",true,false,null]}", "dict{a=list[i1,d2.5,s'x',true,false,null]}" },
            { "{\"a\":1,\"a\":2}", "dict{a=i2}" },
            { "{\"a\":}", "dict{a=null}" },
            { "[1,,2,]", "list[i1,i2]" },
            { "[1,oops]", Fails },
            { "[1:2]", Fails },
            { "[1}", Fails },
            { "12", "i12" },
            { "12.0", "d12" },
            { "1e3", "d1000" },
            { "9223372036854775808", "d9.2233720368547758E+18" },
            { "1.2.3", Fails },
            { "--5", Fails },
            { "[1,1.2.3]", Fails },
            { "{\"k\":1.2.3}", Fails },
            { "\"\\u00e9\"", "s'\\u00e9'" },
            { "\"\\ud83d\\ude00\"", "s'd83dde00'" },
            { "\"\\uzzzz\"", "s'zzzz'" },
            { "\"\\u12\"", Fails },
            { "\"\f1\"", "s'\\u000c1'" },
            { "\f1", Fails },
        };

        static void WithPlainCodec(Action action)
        {
            Json.UseMainCodec = false;
            try
            {
                action();
            }
            finally
            {
                Json.UseMainCodec = true;
            }
        }

        [CorvaTest]
        public static void TheMainCodecIsSelected()
        {
            Assert.True(Json.UseMainCodec, "set by the facade's initialiser");
        }

        [CorvaTest]
        public static void EachTextDecodesToItsShapeOrFails()
        {
            WithPlainCodec(() =>
            {
                for (int i = 0; i < s_Cases.GetLength(0); ++i)
                {
                    string text = s_Cases[i, 0];
                    LogWatch log = new LogWatch();
                    object value = Json.Decode(text);
                    if (s_Cases[i, 1] == Fails)
                    {
                        Assert.True(value == null, Shapes.Quoted(text) + " fails, but gave " + Shapes.Of(value));
                        Assert.Equal(1, log.Count, Shapes.Quoted(text) + ": the facade logs the failure");
                    }
                    else
                        Assert.Equal(s_Cases[i, 1], Shapes.Of(value), Shapes.Quoted(text));
                }
                Assert.True(PlainJsonParser.Decode(null) == null, "a null text");
            });
        }

        [CorvaTest]
        public static void TheWriterWritesAsciiAndDatesAsSeconds()
        {
            CultureInfo saved = Thread.CurrentThread.CurrentCulture;
            Thread.CurrentThread.CurrentCulture = new CultureInfo("de-DE");
            try
            {
                WithPlainCodec(() =>
                {
                    Assert.Equal("\"\\u00e9\\\"\\n\\u0001\"", Json.Encode("\u00e9\"\n\u0001"), "outside 32-126 as \\u");
                    Assert.Equal("\"1500000000\"", Json.Encode(new DateTime(2017, 7, 14, 2, 40, 0, DateTimeKind.Utc)), "a date");
                    Assert.Equal("1.5", Json.Encode(1.5), "a double, invariant");
                    Dictionary<string, object> entries = new Dictionary<string, object>();
                    entries["b"] = 1;
                    entries["a"] = new List<object> { true, null, "x", 2.25f };
                    Assert.Equal("{\"b\":1, \"a\":[true, null, \"x\", 2.25]}", Json.Encode(entries), "containers");
                    Assert.Equal("{\"px\":3, \"py\":0}", Json.Encode(new MappingRecords.Point { px = 3 }), "an object's fields");
                    Assert.Equal("{\"m_Y\":2, \"Y\":2}", Json.Encode(new MappingRecords.Mixed()).Replace("\"x\":1, ", ""),
                                 "fields, then properties with getters");
                    MappingRecords.Node node = new MappingRecords.Node();
                    node.next = node;
                    LogWatch log = new LogWatch();
                    Assert.True(Json.Encode(node) == null, "a cycle fails");
                    Assert.Equal(1, log.Count, "with the encode-failure message");
                });
            }
            finally
            {
                Thread.CurrentThread.CurrentCulture = saved;
            }
        }

        public sealed class Pair
        {
            public string name;
            public int size;
            public Action callback;
        }

        public sealed class Other
        {
            public double weight;
        }

        [CorvaTest]
        public static void TheMapperFillsRecordsAndListsOfThem()
        {
            WithPlainCodec(() =>
            {
                Pair pair = Json.Decode<Pair>("{\"name\":\"n\",\"size\":3,\"unknown\":1}", null);
                Assert.Equal("n", pair.name, "a string");
                Assert.Equal(3, pair.size, "a number");
                Other other = Json.Decode<Other>("{\"weight\":2}", null);
                Assert.Equal(2.0, other.weight, "a second type gets its own setters");
                List<Pair> pairs = Json.Decode<List<Pair>>("{\"root\":[{\"size\":1},{\"size\":2},3,{\"size\":4}]}", "root");
                Assert.Equal(2, pairs.Count, "the list up to the element that is not an object");
                Assert.Equal(2, pairs[1].size, "in order");

                LogWatch log = new LogWatch();
                Assert.True(Json.Decode<Pair>("[1]", "root") == null, "a root key on a list");
                Assert.True(Json.Decode<Pair>("{\"a\":1}", "root") == null, "a missing root key");
                Assert.True(Json.Decode<List<Pair>>("{\"a\":1}", null) == null, "an object for a list");
                Assert.Equal(3, log.Count, "each logged");
                Pair partly = Json.Decode<Pair>("{\"name\":\"kept\",\"size\":null,\"callback\":1}", null);
                Assert.Equal("kept", partly.name, "a member that fails is logged and skipped");
                Assert.True(partly.callback == null, "callback members are not data");
            });
        }
    }
}

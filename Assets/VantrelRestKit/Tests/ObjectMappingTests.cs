// The reflection mapper: objects written by their members (properties first), known types as
// text or numbers, decoded values mapped onto records member by member, and the errors that reach
// the caller instead of a half-built object.
using System;
using System.Collections.Generic;
using CorvaTests;
using Vantrel;

namespace VantrelTests
{
    public static class ObjectMappingTests
    {
        [CorvaTest]
        public static void AnObjectIsWrittenWithItsPropertiesThenItsFields()
        {
            Assert.Equal("{\"Y\":2,\"x\":1,\"m_Y\":2}", Json.Encode(new MappingRecords.Mixed()),
                         "private field and public property, properties first; no getter, not written");
            Assert.Equal("{\"Name\":2,\"m_Name\":2}", Json.Encode(new MappingRecords.Renamed()),
                         "an inherited field named as a property is not mapped");
            MappingRecords.Point point;
            point.px = 3;
            point.py = -4;
            Assert.Equal("{\"px\":3,\"py\":-4}", Json.Encode(point), "a struct");
        }

        [CorvaTest]
        public static void KnownTypesAreWrittenAsTextOrNumbers()
        {
            Assert.Equal("{\"when\":\"2017-07-14T02:40:00Z\",\"shade\":5,\"id\":\"0f8fad5b-d9cb-469f-a165-70867728950e\"," +
                         "\"address\":\"http://127.0.0.1/a?b=c\"}",
                         Json.Encode(new MappingRecords.Everything()), "date, enumeration, identifier, address");
            Assert.Equal("\"2017-07-14T02:40:00.125Z\"", Json.Encode(new DateTime(2017, 7, 14, 2, 40, 0, 125, DateTimeKind.Utc)),
                         "fractions of a second");
            DateTime local = new DateTime(2017, 7, 14, 4, 40, 0, DateTimeKind.Local);
            Assert.Equal(Json.Encode(local.ToUniversalTime()), Json.Encode(local), "a local time is written as universal time");
        }

        [CorvaTest]
        public static void DecodedValuesFillARecordMemberByMember()
        {
            string text = "{\"when\":1500000000,\"count\":3,\"big\":9000000000,\"name\":\"n\",\"flag\":true,\"unknown\":1," +
                          "\"maybe\":7,\"maybeNull\":null,\"whenMaybe\":\"2017-07-14T02:40:00Z\",\"values\":[1,2,3]," +
                          "\"names\":[\"a\",\"b\"],\"ids\":[5],\"table\":{\"k\":2},\"inner\":{\"label\":\"in\",\"weight\":2}," +
                          "\"inners\":[{\"label\":\"first\"},{\"weight\":0.5}],\"innerArray\":[{\"label\":\"x\"}],\"anything\":{\"z\":1}," +
                          "\"ratio\":0.25}";
            MappingRecords.Record record = Json.Decode<MappingRecords.Record>(text, null);
            Assert.Equal(new DateTime(2017, 7, 14, 2, 40, 0, DateTimeKind.Utc), record.when, "1500000000 as a date");
            Assert.Equal(DateTimeKind.Utc, record.when.Kind, "universal time");
            Assert.Equal(3, record.count, "3 onto an int");
            Assert.Equal(9000000000L, record.big, "a long");
            Assert.Equal("n", record.name, "a string");
            Assert.True(record.flag, "a boolean");
            Assert.Equal(42, record.extra, "a member without a key keeps its constructed value");
            Assert.Equal((int?)7, record.maybe, "7 onto int?");
            Assert.True(record.maybeNull == null, "null onto int?");
            Assert.Equal((DateTime?)new DateTime(2017, 7, 14, 2, 40, 0, DateTimeKind.Utc), record.whenMaybe, "a date text onto DateTime?");
            Assert.Equal(3, record.values.Length, "an array of exactly the list's length");
            Assert.Equal(3, record.values[2], "its elements");
            Assert.Equal("a,b", string.Join(",", record.names.ToArray()), "a list of strings");
            Assert.Equal(1, record.ids.Count, "a list through its interface");
            Assert.Equal(5L, record.ids[0], "its element");
            Assert.Equal(2, record.table["k"], "a dictionary of ints");
            Assert.Equal("in", record.inner.label, "a nested record");
            Assert.Equal(2.0, record.inner.weight, "an integer onto a double");
            Assert.Equal(2, record.inners.Count, "a list of records");
            Assert.Equal("first", record.inners[0].label, "the first");
            Assert.Equal(0.5, record.inners[1].weight, "the second");
            Assert.Equal("x", record.innerArray[0].label, "an array of records");
            Assert.True(record.anything is JsonObject, "onto object, the decoded dictionary itself");
            Assert.Equal(0.25f, record.ratio, "a double onto a float");
        }

        [CorvaTest]
        public static void DateTextsOfEachPatternAreReadAsUniversalTime()
        {
            DateTime expected = new DateTime(2017, 7, 14, 2, 40, 0, DateTimeKind.Utc);
            string[] texts = { "2017-07-14T02:40:00Z", "2017-07-14T02:40:00.0Z", "2017-07-14T02:40:00" };
            foreach (string text in texts)
            {
                MappingRecords.Dated dated = Json.Decode<MappingRecords.Dated>("{\"when\":\"" + text + "\"}", null);
                Assert.Equal(expected, dated.when, text);
                Assert.Equal(DateTimeKind.Utc, dated.when.Kind, text + " is universal");
            }
            MappingRecords.Dated fraction = Json.Decode<MappingRecords.Dated>("{\"when\":\"2017-07-14T02:40:00.125Z\"}", null);
            Assert.Equal(expected.AddMilliseconds(125), fraction.when, "with a fraction");
            DateTime back = Json.Decode<MappingRecords.Dated>(Json.Encode(fraction), null).when;
            Assert.Equal(fraction.when, back, "written and read back");
        }

        [CorvaTest]
        public static void MappingOntoObjectGivesTheDecodedValue()
        {
            object value = Json.Decode<object>("{\"a\":1}", null);
            Assert.Equal("{a=i1}", Shapes.Of(value), "the decoded object");
            JsonObject decoded = (JsonObject)Json.Decode("{\"b\":2}");
            Assert.True(ReferenceEquals(decoded, JsonText.DefaultMapper.MapToType(decoded, typeof(object))), "the dictionary itself");
            Assert.Equal("[i1]", Shapes.Of(Json.Decode<object>("[1]", null)), "an array");
        }

        [CorvaTest]
        public static void AValueOfTheRequestedTypeIsReturnedUnchanged()
        {
            Assert.Equal("{a=i1,b=[i2]}", Shapes.Of(Json.Decode<IDictionary<string, object>>("{\"a\":1,\"b\":[2]}", null)),
                         "a JsonObject is already a dictionary");
            Assert.Equal("[i1,s'x']", Shapes.Of(Json.Decode<IList<object>>("[1,\"x\"]", null)), "a JsonArray is already a list");
            Assert.Equal("{}", Shapes.Of(Json.Decode<JsonObject>("{}", null)), "the exact type");
            Assert.Equal(5L, Json.Decode<long>("5", null), "a long");
            Assert.Equal(5, Json.Decode<int>("5", null), "converted to int");
            Assert.Equal("s", Json.Decode<string>("\"s\"", null), "a string");
            Dictionary<string, long> typed = Json.Decode<Dictionary<string, long>>("{\"a\":1}", null);
            Assert.Equal(1L, typed["a"], "a dictionary of another value type is built");
        }

        [CorvaTest]
        public static void ARootKeySelectsItsEntry()
        {
            MappingRecords.Record record = Json.Decode<MappingRecords.Record>("{\"data\":{\"count\":4},\"count\":9}", "data");
            Assert.Equal(4, record.count, "the entry under the root key");
            Assert.Equal(4, Json.DecodeObject<MappingRecords.Record>("{\"data\":{\"count\":4}}", "data").count, "the bindings' name");

            LogWatch log = new LogWatch();
            record = Json.Decode<MappingRecords.Record>("{\"count\":9}", "data");
            Assert.Equal(1, log.Count, "a missing key is logged");
            Assert.True(log.Lines[0].Contains("data"), "naming the key: " + log.Lines[0]);
            Assert.Equal(9, record.count, "and the whole object is mapped");

            log = new LogWatch();
            Assert.True(Json.Decode<MappingRecords.Record>("[1]", "data") == null, "an array with a root key maps to nothing");
            Assert.Equal(1, log.Count, "logged");
            Assert.True(log.Lines[0].Contains("JsonArray"), "naming what it was: " + log.Lines[0]);

            log = new LogWatch();
            Assert.True(Json.Decode<MappingRecords.Record>("{bad", "data") == null, "a bad text");
            Assert.Equal(1, log.Count, "only the decode failure is logged");
        }

        [CorvaTest]
        public static void WhatCannotBeBuiltRaisesToTheCaller()
        {
            for (int attempt = 0; attempt < 2; ++attempt)
                Assert.Throws<MissingMethodException>(() => Json.Decode<MappingRecords.NoDefaultConstructor>("{\"value\":1}", null),
                                                      "no parameterless constructor, attempt " + attempt);
            Assert.Throws<MissingMethodException>(() => Json.Decode<MappingRecords.Holder>("{\"held\":{\"value\":1}}", null),
                                                  "nor for a member");
            Assert.Throws<OverflowException>(() => Json.Decode<MappingRecords.Small>("{\"b\":300}", null), "300 onto a byte");
            Assert.Throws<OverflowException>(() => Json.Decode<MappingRecords.Record>("{\"count\":3000000000}", null), "past int");
            Assert.Throws<FormatException>(() => Json.Decode<MappingRecords.Dated>("{\"when\":\"14/07/2017\"}", null), "a date in no pattern");
            Assert.Throws<NotSupportedException>(() => Json.Decode<Dictionary<int, int>>("{\"1\":1}", null), "keys that are not text");
            Assert.Throws<ArgumentException>(() => Json.Decode<MappingRecords.Record>("{\"count\":\"3\"}", null), "text onto an int");
        }
    }
}

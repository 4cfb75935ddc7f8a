// The event tracker through a recording sink: what each operation hands the binding (call, name,
// parameters, timed flag) and the console line it echoes, the parameter texts, the game-scoped
// names, and the two mended faults: the session line never shows the key, and arrays that do not
// pair up or repeat a key lose their extra pairs rather than the report.
using System;
using System.Collections.Generic;
using CorvaTests;
using VantrelTests;

namespace ArcadeTests
{
    public static class EventTrackerTests
    {
        struct Row
        {
            public string what;
            public Action call;
            public string[] sent;
            public string echo;

            public Row(string what, Action call, string echo, params string[] sent)
            {
                this.what = what;
                this.call = call;
                this.sent = sent;
                this.echo = echo;
            }
        }

        static Dictionary<string, string> Table(params string[] pairs)
        {
            Dictionary<string, string> table = new Dictionary<string, string>();
            for (int i = 0; i + 1 < pairs.Length; i += 2)
                table.Add(pairs[i], pairs[i + 1]);
            return table;
        }

        static readonly string[] s_Keys = { "k1", "k2" };
        static readonly string[] s_Values = { "v1", "v2" };

        static Row[] Operations()
        {
            const string ev = "Analytics event: ";
            const string start = "Analytics timed event start: ";
            const string end = "Analytics timed event end: ";
            return new[]
            {
                new Row("StartSession", () => EventTracker.StartSession("0123456789abcdefWXYZ"), "Analytics session: ...WXYZ.",
                        "StartSession 0123456789abcdefWXYZ", "ReportsOnClose True", "ReportsOnPause True", "AdSpaces False"),
                new Row("LogEvent", () => EventTracker.LogEvent("Plain"), ev + "Plain.", "LogEvent Plain untimed"),
                new Row("SendEventWithParams", () => EventTracker.SendEventWithParams("Arrays", s_Keys, s_Values),
                        ev + "Arrays with k1=v1, k2=v2.", "LogEventWithParameters Arrays {k1=v1, k2=v2} untimed"),
                new Row("SendEventWithTable", () => EventTracker.SendEventWithTable("Tabled", Table("a", "1")),
                        ev + "Tabled with a=1.", "LogEventWithParameters Tabled {a=1} untimed"),
                new Row("LogEventWithParamArray 1", () => EventTracker.LogEventWithParamArray("One", "a", "1"),
                        ev + "One with a=1.", "LogEventWithParameters One {a=1} untimed"),
                new Row("LogEventWithParamArray 2", () => EventTracker.LogEventWithParamArray("Two", "a", "1", "b", "2"),
                        ev + "Two with a=1, b=2.", "LogEventWithParameters Two {a=1, b=2} untimed"),
                new Row("StartTimedEvent", () => EventTracker.StartTimedEvent("Clock"), start + "Clock.", "LogEvent Clock timed"),
                new Row("SendTimedEventWithParams", () => EventTracker.SendTimedEventWithParams("Clock", s_Keys, s_Values),
                        start + "Clock with k1=v1, k2=v2.", "LogEventWithParameters Clock {k1=v1, k2=v2} timed"),
                new Row("SendTimedEventWithTable", () => EventTracker.SendTimedEventWithTable("Clock", Table("a", "1")),
                        start + "Clock with a=1.", "LogEventWithParameters Clock {a=1} timed"),
                new Row("StartTimedEventWithParamArray", () => EventTracker.StartTimedEventWithParamArray("Clock", "a", "1", "b", "2", "c", "3"),
                        start + "Clock with a=1, b=2, c=3.", "LogEventWithParameters Clock {a=1, b=2, c=3} timed"),
                new Row("EndTimedEvent", () => EventTracker.EndTimedEvent("Clock"), end + "Clock.", "EndTimedEvent Clock {}"),
                new Row("SendEndTimedEventWithParams", () => EventTracker.SendEndTimedEventWithParams("Clock", s_Keys, s_Values),
                        end + "Clock with k1=v1, k2=v2.", "EndTimedEvent Clock {k1=v1, k2=v2}"),
                new Row("SendEndTimedEventWithTable", () => EventTracker.SendEndTimedEventWithTable("Clock", Table("a", "1")),
                        end + "Clock with a=1.", "EndTimedEvent Clock {a=1}"),
                new Row("EndTimedEventWithParamArray", () => EventTracker.EndTimedEventWithParamArray("Clock", "a", "1"),
                        end + "Clock with a=1.", "EndTimedEvent Clock {a=1}"),
                new Row("LogEventWithValue", () => EventTracker.LogEventWithValue(AnalyticsEventId.TouchedAtHomeView),
                        ev + "TouchedAtHomeView.", "LogEvent TouchedAtHomeView untimed"),
                new Row("SendEventWithParamsById", () => EventTracker.SendEventWithParamsById(AnalyticsEventId.ScoreRecorded, s_Keys, s_Values),
                        ev + "ScoreRecorded with k1=v1, k2=v2.", "LogEventWithParameters ScoreRecorded {k1=v1, k2=v2} untimed"),
                new Row("LogEventWithParams 1", () => EventTracker.LogEventWithParams(AnalyticsEventId.TourShown, "a", "1"),
                        ev + "TourShown with a=1.", "LogEventWithParameters TourShown {a=1} untimed"),
                new Row("LogEventWithParams 2", () => EventTracker.LogEventWithParams(AnalyticsEventId.TourLegSkipped, "a", "1", "b", "2"),
                        ev + "TourLegSkipped with a=1, b=2.", "LogEventWithParameters TourLegSkipped {a=1, b=2} untimed"),
                new Row("StartTimedEventById", () => EventTracker.StartTimedEventById(AnalyticsEventId.HoopGameTime),
                        start + "HoopGameTime.", "LogEvent HoopGameTime timed"),
                new Row("StartTimedEventWithParamsById", () => EventTracker.StartTimedEventWithParamsById(AnalyticsEventId.ObjectPlayTime, "a", "1"),
                        start + "ObjectPlayTime with a=1.", "LogEventWithParameters ObjectPlayTime {a=1} timed"),
                new Row("EndTimedEventById", () => EventTracker.EndTimedEventById(AnalyticsEventId.HoopGameTime),
                        end + "HoopGameTime.", "EndTimedEvent HoopGameTime {}"),
                new Row("EndTimedEventWithParamsById", () => EventTracker.EndTimedEventWithParamsById(AnalyticsEventId.ObjectPlayTime, "a", "1"),
                        end + "ObjectPlayTime with a=1.", "EndTimedEvent ObjectPlayTime {a=1}"),
            };
        }

        [CorvaTest]
        public static void AGameEventNameBeforeAnyGameHasAnEmptyPrefix()
        {
            Assert.Equal(null, EventTracker.GamePrefix, "no game has begun in this run");
            Assert.Equal("_GameStarted", EventTracker.GameEventName(1));
            EventTracker.GamePrefix = "Ostrak";
            Assert.Equal("Ostrak_ScoreReported", EventTracker.GameEventName(29));
            EventTracker.GamePrefix = null;
        }

        [CorvaTest]
        public static void EveryOperationSendsOneBindingCallAndEchoesOneLine()
        {
            AnalyticsRecorder recorder = AnalyticsRecorder.Install();
            EventTracker.EchoToConsole = true;
            try
            {
                foreach (Row row in Operations())
                {
                    LogWatch log = new LogWatch();
                    row.call();
                    Assert.Equal(string.Join(" | ", row.sent), string.Join(" | ", recorder.Take()), row.what + ": sent");
                    Assert.Equal(row.echo, string.Join(" | ", log.Lines.ToArray()), row.what + ": echoed");
                }
            }
            finally
            {
                EventTracker.EchoToConsole = false;
                EventTracker.Sink = null;
            }
        }

        [CorvaTest]
        public static void WithoutTheEchoNoOperationWritesALine()
        {
            AnalyticsRecorder recorder = AnalyticsRecorder.Install();
            LogWatch log = new LogWatch();
            foreach (Row row in Operations())
                row.call();
            EventTracker.Sink = null;
            Assert.Equal(0, log.Count, "console lines: " + string.Join(" | ", log.Lines.ToArray()));
            Assert.True(recorder.lines.Count >= Operations().Length, "the calls went out all the same");
        }

        [CorvaTest]
        public static void TheSessionLineShowsOnlyTheKeysLastFourCharacters()
        {
            AnalyticsRecorder recorder = AnalyticsRecorder.Install();
            EventTracker.EchoToConsole = true;
            LogWatch log = new LogWatch();
            EventTracker.StartSession("secret-analytics-key-9876");
            EventTracker.StartSession("abcd");
            EventTracker.EchoToConsole = false;
            EventTracker.Sink = null;
            Assert.Equal("Analytics session: ...9876. | Analytics session: ....", string.Join(" | ", log.Lines.ToArray()),
                         "a key of four characters or fewer shows none of them");
            Assert.Equal("StartSession secret-analytics-key-9876", recorder.lines[0], "the binding gets the whole key");
        }

        [CorvaTest]
        public static void ThreePairsSendATableKeyedByTheFirstThirdAndFifthArguments()
        {
            AnalyticsRecorder recorder = AnalyticsRecorder.Install();
            EventTracker.LogEventWithParamArray("Three", "first", "x", "third", "y", "fifth", "z");
            EventTracker.Sink = null;
            Assert.Equal("LogEventWithParameters Three {first=x, third=y, fifth=z} untimed", recorder.lines[0]);
        }

        [CorvaTest]
        public static void TheParameterTextsOfArraysAndTables()
        {
            Assert.Equal("", EventTracker.DescribeParamArrays(new[] { "a", "b" }, new[] { "1" }), "two keys, one value");
            Assert.Equal("a=1, b=2", EventTracker.DescribeParamArrays(new[] { "a", "b" }, new[] { "1", "2" }));
            Assert.Equal("", EventTracker.DescribeParams(null), "a missing table");
            Assert.Equal("b=2, a=1", EventTracker.DescribeParams(Table("b", "2", "a", "1")), "the table's own order");
            Assert.Equal(3, EventTracker.BuildParams(new[] { "a", "b", "c" }, new[] { "1", "2", "3" }).Count);
        }

        [CorvaTest]
        public static void ArraysThatDoNotPairUpLoseTheirExtraPairsNotTheEvent()
        {
            AnalyticsRecorder recorder = AnalyticsRecorder.Install();
            LogWatch log = new LogWatch();
            EventTracker.SendEventWithParams("Uneven", new[] { "a", "b", "c" }, new[] { "1", "2" });
            EventTracker.SendTimedEventWithParams("Twice", new[] { "a", "b", "a" }, new[] { "1", "2", "3" });
            EventTracker.SendEndTimedEventWithParams("Short", new[] { "a" }, new[] { "1", "2" });
            EventTracker.Sink = null;
            Assert.Equal("LogEventWithParameters Uneven {a=1, b=2} untimed | LogEventWithParameters Twice {a=1, b=2} timed | " +
                         "EndTimedEvent Short {a=1}", string.Join(" | ", recorder.lines.ToArray()));
            List<string> lines = log.Lines;
            Assert.Equal(3, lines.Count, "one warning a call: " + string.Join(" | ", lines.ToArray()));
            Assert.True(lines[0].Contains("\"Uneven\"") && lines[1].Contains("\"Twice\"") && lines[2].Contains("\"Short\""),
                        "each names its event: " + string.Join(" | ", lines.ToArray()));
        }

        [CorvaTest]
        public static void EveryIdentifierHasANameOfItsOwn()
        {
            HashSet<string> names = new HashSet<string>();
            for (int value = 0; value <= 85; ++value)
            {
                Assert.True(Enum.IsDefined(typeof(AnalyticsEventId), value), "value " + value);
                Assert.True(names.Add(((AnalyticsEventId)value).ToString()), "a name shared at " + value);
            }
            Assert.Equal(86, Enum.GetValues(typeof(AnalyticsEventId)).Length);
        }
    }
}

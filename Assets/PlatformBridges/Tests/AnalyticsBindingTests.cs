// The analytics binding in the engine, through its natives to the local event log: dictionaries
// cross as JSON object text, a missing one as "{}", an end with a name alone as "{}"; off the phone
// nothing reaches the log.
using System.Collections.Generic;
using CorvaTests;

namespace PlatformBridgeTests
{
    public static class AnalyticsBindingTests
    {
        static void AssertLines(string[] expected, string[] actual)
        {
            Assert.Equal(string.Join("\n", expected), string.Join("\n", actual));
        }

        [CorvaTest]
        public static void EveryOperationWritesItsCallToTheEventLog()
        {
            EventLogReader log = new EventLogReader();
            AnalyticsSessionBinding.StartSession("ARCADE-KEY");
            AnalyticsSessionBinding.SetSessionReportsOnCloseEnabled(true);
            AnalyticsSessionBinding.SetSessionReportsOnPauseEnabled(false);
            AnalyticsSessionBinding.LogEvent("Plain", false);
            AnalyticsSessionBinding.LogEvent("Played", true);
            AnalyticsSessionBinding.LogEventWithParameters("Scored",
                new Dictionary<string, string> { { "game", "Ostrak" } }, true);
            AnalyticsSessionBinding.EndTimedEvent("Played", new Dictionary<string, string> { { "end", "1" } });
            AnalyticsSessionBinding.SetAge(30);
            AnalyticsSessionBinding.SetGender("f");
            AnalyticsSessionBinding.SetUserId("G:7");
            AssertLines(new string[]
            {
                "session\tARCADE-KEY",
                "reports-on-close\t1",
                "reports-on-pause\t0",
                "event\tPlain\t{}\tuntimed",
                "event\tPlayed\t{}\ttimed",
                "event\tScored\t{\"game\":\"Ostrak\"}\ttimed",
                "end\tPlayed\t{\"end\":\"1\"}",
                "age\t30",
                "gender\tf",
                "user\tG:7",
            }, log.NewLines());
        }

        [CorvaTest]
        public static void AMissingDictionaryCrossesAsAnEmptyObject()
        {
            EventLogReader log = new EventLogReader();
            AnalyticsSessionBinding.LogEventWithParameters("NoParameters", null, false);
            AnalyticsSessionBinding.EndTimedEvent("NameAlone");
            AnalyticsSessionBinding.EndTimedEvent("NullParameters", null);
            AssertLines(new string[]
            {
                "event\tNoParameters\t{}\tuntimed",
                "end\tNameAlone\t{}",
                "end\tNullParameters\t{}",
            }, log.NewLines());
        }

        [CorvaTest]
        public static void TextsCrossAsUtf8AndTheJsonKeepsItsEscapes()
        {
            EventLogReader log = new EventLogReader();
            AnalyticsSessionBinding.LogEventWithParameters("Caf\u00e9", new Dictionary<string, string> { { "q", "a\"b" } }, false);
            AssertLines(new string[] { "event\tCaf\u00e9\t{\"q\":\"a\\\\\"b\"}\tuntimed" }, log.NewLines());
        }

        [CorvaTest]
        public static void OffThePhoneNothingReachesTheLog()
        {
            EventLogReader log = new EventLogReader();
            NativeBinding.SetPlatformForTests(7);
            try
            {
                AnalyticsSessionBinding.StartSession("K");
                AnalyticsSessionBinding.LogEvent("E", true);
                AnalyticsSessionBinding.LogEventWithParameters("E", null, false);
                AnalyticsSessionBinding.EndTimedEvent("E");
                AnalyticsSessionBinding.EndTimedEvent("E", new Dictionary<string, string>());
                AnalyticsSessionBinding.SetAge(1);
                AnalyticsSessionBinding.SetGender("m");
                AnalyticsSessionBinding.SetUserId("u");
                AnalyticsSessionBinding.SetSessionReportsOnCloseEnabled(true);
                AnalyticsSessionBinding.SetSessionReportsOnPauseEnabled(true);
                Assert.False(MediaPlayerBinding.IsPlaying(), "the default");
            }
            finally
            {
                NativeBinding.ClearPlatformForTests();
            }
            AssertLines(new string[0], log.NewLines());
        }
    }
}

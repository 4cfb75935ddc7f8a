// The sessions' analytics calls as the event log shows them: game events named after the current
// game, timed events opened and closed under one name, numbered events with their parameters; a key
// given twice keeps its first value.
using CorvaTests;
using PlatformBridgeTests;

namespace ArcadeTests
{
    public static class SessionEventsTests
    {
        [CorvaTest]
        public static void TheCallsOfASessionReachTheLogUnderTheCurrentGamesNames()
        {
            EventLogReader log = new EventLogReader();
            SessionEvents.contextText = "Ostrak";
            SessionEvents.LogEvent(SessionEvents.BuildContextEventName(SessionEvents.GameStartedSuffix));
            SessionEvents.StartTimedEvent(SessionEvents.BuildContextEventName(SessionEvents.GamePlayedSuffix));
            SessionEvents.SendEventWithParams("OstrakScore", new string[] { "value", "second" }, new string[] { "162", null });
            SessionEvents.LogEventWithParams(SessionEvents.AchievementCompleted, "id", "played.Ostrak");
            SessionEvents.LogEventWithKeyValueArrays(SessionEvents.ScoreRecorded, new string[] { "game", "game", "score" },
                                                     new string[] { "Kovix", "Ostrak", "12345" });
            SessionEvents.LogEventWithValue(SessionEvents.PlayerSignedOut);
            SessionEvents.LogEventWithValue(3);
            SessionEvents.EndTimedEvent(SessionEvents.BuildContextEventName(SessionEvents.GamePlayedSuffix));
            string[] lines = log.NewLines();
            string[] expected =
            {
                "event\tOstrak_GameStarted\t{}\tuntimed",
                "event\tOstrak_GamePlayed\t{}\ttimed",
                "event\tOstrakScore\t{\"value\":\"162\", \"second\":null}\tuntimed",
                "event\tAchievementCompleted\t{\"id\":\"played.Ostrak\"}\tuntimed",
                "event\tScoreRecorded\t{\"game\":\"Kovix\", \"score\":\"12345\"}\tuntimed",
                "event\tPlayerSignedOut\t{}\tuntimed",
                "event\tMainMenuShown\t{}\tuntimed",
                "end\tOstrak_GamePlayed\t{}",
            };
            Assert.Equal(string.Join("\n", expected), string.Join("\n", lines));
        }
        [CorvaTest]
        public static void TheSessionsCallsGoThroughTheEventTrackersSink()
        {
            AnalyticsRecorder recorder = AnalyticsRecorder.Install();
            EventLogReader log = new EventLogReader();
            SessionEvents.contextText = "Ostrak";
            SessionEvents.LogEvent(SessionEvents.BuildContextEventName(SessionEvents.GameStartedSuffix));
            SessionEvents.StartTimedEvent(SessionEvents.BuildContextEventName(SessionEvents.GamePlayedSuffix));
            SessionEvents.SendEventWithParams(SessionEvents.BuildContextEventName(SessionEvents.ScoreReportedSuffix),
                                              new string[] { "gameover" }, new string[] { "3" });
            SessionEvents.LogEventWithParams(SessionEvents.AchievementCompleted, "achievement", "played.Ostrak");
            SessionEvents.LogEventWithValue(SessionEvents.PlayerSignedOut);
            SessionEvents.EndTimedEvent(SessionEvents.BuildContextEventName(SessionEvents.GamePlayedSuffix));
            EventTracker.Sink = null;
            Assert.Equal("Ostrak", EventTracker.GamePrefix, "the session's game is the tracker's prefix");
            string[] expected =
            {
                "LogEvent Ostrak_GameStarted untimed",
                "LogEvent Ostrak_GamePlayed timed",
                "LogEventWithParameters Ostrak_ScoreReported {gameover=3} untimed",
                "LogEventWithParameters AchievementCompleted {achievement=played.Ostrak} untimed",
                "LogEvent PlayerSignedOut untimed",
                "EndTimedEvent Ostrak_GamePlayed {}",
            };
            Assert.Equal(string.Join("\n", expected), string.Join("\n", recorder.lines.ToArray()));
            Assert.Equal(0, log.NewLines().Length, "nothing reached the binding while the recorder listened");
            EventTracker.GamePrefix = null;
        }
    }
}

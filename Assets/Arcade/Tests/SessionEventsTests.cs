// The sessions' analytics calls as the event log shows them: game events named after the current
// game, timed events opened and closed under one name, numbered events with their parameters.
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
                "event\tScoreRecorded\t{\"game\":\"Ostrak\", \"score\":\"12345\"}\tuntimed",
                "event\tPlayerSignedOut\t{}\tuntimed",
                "event\tEvent3\t{}\tuntimed",
                "end\tOstrak_GamePlayed\t{}",
            };
            Assert.Equal(string.Join("\n", expected), string.Join("\n", lines));
        }
    }
}

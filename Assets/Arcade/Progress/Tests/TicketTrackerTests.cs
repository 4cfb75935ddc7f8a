// The ticket tracker over the real preferences: tickets from scores at the game's rate rounded up to
// 25, the milestones reached, the best score, the total across a restart (also above 32 bits), and
// stored progress that does not read back.
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;

namespace ProgressTests
{
    public static class TicketTrackerTests
    {
        const string kPlayer = TicketTracker.AnonymousPlayerId;

        static TicketTracker Wake()
        {
            TicketTracker tracker = new GameObject("TicketTracker").AddComponent<TicketTracker>();
            Assert.True(TicketTracker.instance == tracker, "the new tracker is the live one");
            return tracker;
        }

        static void Sleep(TicketTracker tracker)
        {
            CorvaEngine.Object.DestroyImmediate(tracker.gameObject);
            Assert.True(TicketTracker.instance == null, "destruction clears the live tracker");
        }

        static void Forget()
        {
            PlayerPrefs.DeleteAll();
            PlayerPrefs.Save();
        }

        static bool LogContains(string text)
        {
            return CapturedLog.CountContaining(text) > 0;
        }

        [CorvaTest]
        public static void ScoresBecomeTicketsAtTheGamesRateRoundedUpTo25()
        {
            // game key, score, tickets: rate x score truncated, then up to the next multiple of 25.
            object[][] cases =
            {
                new object[] { "Ostrak", 0, 0L },
                new object[] { "Kovix", 12345, 125L },
                new object[] { "Ostrak", 2960, 125L },
                new object[] { "Ostrak", 1480, 75L },
                new object[] { "Ostrak", 625, 25L },
                new object[] { "Quendal", 2500, 25L },
                new object[] { "Saldrin", 99, 0L },
                new object[] { "RollingBall", 10, 50L },
            };
            foreach (object[] c in cases)
            {
                Forget();
                TicketTracker tracker = Wake();
                tracker.RecordScore((int)c[1], (string)c[0]);
                Assert.Equal((long)c[2], tracker.ticketTotal, c[0] + " " + c[1]);
                Sleep(tracker);
            }
        }

        [CorvaTest]
        public static void AGameWithoutARateEarnsNothingAndSaysSo()
        {
            Forget();
            TicketTracker tracker = Wake();
            tracker.ticketTotal = 300;
            Native.ClearCapturedLog();
            tracker.RecordScore(5000, "NoSuchGame");
            Assert.Equal(300L, tracker.ticketTotal, "the total is unchanged");
            Assert.True(LogContains("no reward rate for the game \"NoSuchGame\""), "the error names the key");
            Assert.Equal(5000, tracker.GetBestScore("NoSuchGame"), "the best score is still kept");
            Sleep(tracker);
        }

        // The mini-games report through the registered keeper: the live tracker is it from its wake to
        // its destruction, and a second tracker (destroyed at once) takes nothing from the first.
        [CorvaTest]
        public static void TheLiveTrackerIsTheScoreKeeperAndAMiniGamesScoreEarnsAtItsKeysRate()
        {
            ScoreRecordKeeper.Instance = null;
            // game key, score, tickets: the mini-games' rates (the pool table has none: nothing).
            object[][] cases =
            {
                new object[] { "HoopGame", 2, 25L },
                new object[] { "HoopGame", 26, 50L },
                new object[] { "PuckTable", 100, 200L },
                new object[] { "PuckTable", 13, 50L },
                new object[] { "RollingBall", 7, 50L },
                new object[] { "PoolTable", 8, 0L },
            };
            foreach (object[] c in cases)
            {
                Forget();
                TicketTracker tracker = Wake();
                Assert.True(ReferenceEquals(ScoreRecordKeeper.Instance, tracker), "the woken tracker is the keeper");
                TicketTracker second = new GameObject("SecondTracker").AddComponent<TicketTracker>();
                CorvaEngine.Object.DestroyImmediate(second.gameObject);
                Assert.True(ReferenceEquals(ScoreRecordKeeper.Instance, tracker), "a second tracker leaves the keeper alone");
                tracker.ticketTotal = 1000;
                ScoreRecordKeeper.Instance.RecordScore((int)c[1], (string)c[0]);
                Assert.Equal(1000L + (long)c[2], tracker.ticketTotal, c[0] + " " + c[1]);
                Assert.Equal((int)c[1], tracker.GetBestScore((string)c[0]), "the best score of " + c[0]);
                Sleep(tracker);
                Assert.True(ScoreRecordKeeper.Instance == null, "the destroyed tracker clears the keeper");
            }
        }

        [CorvaTest]
        public static void ANegativeScoreIsRefusedWithOneWarningNamingTheGame()
        {
            Forget();
            TicketTracker tracker = Wake();
            tracker.ticketTotal = 500;
            tracker.RecordScore(20, "HoopGame");
            Native.ClearCapturedLog();
            ScoreRecordKeeper.Instance.RecordScore(-60, "HoopGame");
            Assert.Equal(525L, tracker.ticketTotal, "the total is not lowered");
            Assert.Equal(20, tracker.GetBestScore("HoopGame"), "the best score stays");
            Assert.Equal(1, CapturedLog.CountContaining("the negative score -60 in HoopGame is refused"), "one warning naming the game");
            Assert.Equal(0, CapturedLog.CountContaining("Tickets: score -60"), "nothing else of the score is logged");
            Sleep(tracker);
        }

        [CorvaTest]
        public static void MilestonesAreReachedQuietlyAndTheWalkStopsAtTheFirstOneAhead()
        {
            Forget();
            TicketTracker tracker = Wake();
            tracker.ticketTotal = 149;
            tracker.CheckMilestones();
            Assert.Equal(0, tracker.achievementProgress.Count, "149: below the first milestone");
            tracker.ticketTotal = 100;
            // 0.04 x 35000 = 1400: 100 + 1400 = 1500, the second milestone exactly.
            tracker.RecordScore(35000, "Ostrak");
            Assert.Equal(1500L, tracker.ticketTotal, "the award");
            Assert.Equal(2, tracker.achievementProgress.Count, "the first two milestones");
            Assert.Equal(100.0f, tracker.achievementProgress["tickets_150"], "150");
            Assert.Equal(100.0f, tracker.achievementProgress["tickets_1500"], "1500");
            long n = 16;
            Assert.True(tracker.milestones.ContainsKey(150 + 675 * n * (n + 1)), "the last milestone is 183750");
            Sleep(tracker);
        }

        [CorvaTest]
        public static void TheTotalTheBestScoresAndTheProgressSurviveARestart()
        {
            Forget();
            TicketTracker tracker = Wake();
            tracker.RecordScore(2960, "Ostrak");
            tracker.RecordScore(1480, "Ostrak");
            tracker.ReportAchievementProgress("played_Ostrak", 100.0f, false);
            Assert.Equal(2960, tracker.GetBestScore("Ostrak"), "the best score is the highest");
            Sleep(tracker);
            tracker = Wake();
            Assert.Equal(200L, tracker.ticketTotal, "125 + 75 read back");
            Assert.Equal(100.0f, tracker.achievementProgress["played_Ostrak"], "the played-this-game progress");
            Assert.True(tracker.achievementProgress.ContainsKey("tickets_150"), "the milestone it reached");
            Sleep(tracker);
        }

        [CorvaTest]
        public static void ATotalAbove32BitsSurvivesAndOlderDataKeepsItsOwnEntry()
        {
            Forget();
            TicketTracker tracker = Wake();
            tracker.ticketTotal = 5000000000L;
            tracker.SaveProgress();
            Sleep(tracker);
            tracker = Wake();
            Assert.Equal(5000000000L, tracker.ticketTotal, "the decimal entry is read first");
            Assert.Equal(unchecked((int)5000000000L), PlayerPrefs.GetInt(kPlayer + "_Tickets", 0), "the 32-bit entry stays");
            Sleep(tracker);

            Forget();
            PlayerPrefs.SetInt(kPlayer + "_Tickets", -5);
            tracker = Wake();
            Assert.Equal(-5L, tracker.ticketTotal, "older data: the 32-bit entry, sign-extended");
            Sleep(tracker);
        }

        [CorvaTest]
        public static void UnreadableStoredProgressStartsEmptyAndKeepsTheTotal()
        {
            string[] stored = { "not json", "{\"a\":1}", "[\"a\",\"b\"]", "[3,100]" };
            foreach (string text in stored)
            {
                Forget();
                PlayerPrefs.SetString(kPlayer + "_TicketsText", "450");
                PlayerPrefs.SetString(kPlayer + "Achievements", text);
                Native.ClearCapturedLog();
                TicketTracker tracker = Wake();
                Assert.Equal(0, tracker.achievementProgress.Count, text + ": empty progress");
                Assert.Equal(450L, tracker.ticketTotal, text + ": the total is kept");
                Assert.True(LogContains("achievement progress"), text + ": a warning");
                Sleep(tracker);
            }
            Forget();
        }

        [CorvaTest]
        public static void ALaterTrackerGoesAndTheFirstStaysLive()
        {
            Forget();
            TicketTracker first = Wake();
            GameObject second = new GameObject("SecondTracker");
            second.AddComponent<TicketTracker>();
            Assert.True(TicketTracker.instance == first, "the first stays live");
            Assert.Equal(TicketTracker.AnonymousPlayerId, first.playerId, "the anonymous player");
            Sleep(first);
        }
    }
}

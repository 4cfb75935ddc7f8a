// The ticket tracker's share of the game service inside the engine, on the local game service with a
// store of the test's own and the real preferences, the manager's messages queued through the
// shell's CorvaSendMessage as the natives send them: the sign-in makes the service's player the
// tracker's; the two score lists as one table (a larger overall total adopted and told once, a game's
// key found between the marker and the suffix, the best score the larger in a 64-bit compare and
// kept in 32 bits, another player's scores passed over); the sign-out logs event 78 with the old
// identifier and goes back to the anonymous player. What the anonymous player earns before the
// run's first sign-in outcome becomes the signed-in player's and reaches the service once; after a
// failed sign-in it stays the anonymous player's.
using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Runtime.InteropServices;
using ArcadeTests;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;

namespace ProgressTests
{
    public static class TicketTrackerServiceTests
    {
        [DllImport("__Internal")]
        static extern void CorvaSendMessage(string objectName, string methodName, string message);

        const string kPlayer = "G:7";
        const string kOverall = "arcade.tickets";

        static string ScratchStore()
        {
            string folder = Path.Combine(Path.GetTempPath(), "corva-tracker-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(folder);
            return Path.Combine(folder, "GameService.sqlite");
        }

        static string Score(string category, long value, string player)
        {
            return "{\"category\":\"" + category + "\",\"value\":" + value + ",\"playerId\":\"" + player + "\",\"rank\":1}";
        }

        // The retrieve-scores form of the natives.
        static string Result(params string[] scores)
        {
            return "{\"category\":\"\",\"scores\":[" + string.Join(",", scores) + "]}";
        }

        [CorvaTest]
        public static void AGamesKeyLiesBetweenTheMarkerAndTheSuffix()
        {
            string[,] cases =
            {
                { "arcade.board.Ostrak_Best", "Ostrak" },
                { "other.board.Kovix_Best", "Kovix" },
                { "arcade.board.Quendal_Best_Best", "Quendal" },
                { "arcade.board.board.Saldrin_Best", "board.Saldrin" },
                { "arcade.board._Best", null },
                { "arcade.board.Ostrak", null },
                { "arcade.tickets", null },
                { "_Bestarcade.board.", null },
            };
            for (int i = 0; i < cases.GetLength(0); i++)
                Assert.Equal(cases[i, 1], TicketTracker.GameKeyOfLeaderboard(cases[i, 0]), cases[i, 0]);
            Assert.Equal(null, TicketTracker.GameKeyOfLeaderboard(null));
        }

        [CorvaTest]
        public static IEnumerator SignInScoreListsAndSignOutFollowTheServicesPlayer()
        {
            PlayerPrefs.DeleteAll();
            PlayerPrefs.Save();
            Assert.Equal(null, Native.UseLocalGameService(ScratchStore(), kPlayer, "Tess"));
            TicketTracker tracker = new GameObject("TicketTracker").AddComponent<TicketTracker>();
            List<long> told = new List<long>();
            TicketTracker.TicketTotalChangedHandler hear = total => told.Add(total);
            TicketTracker.TicketTotalChanged += hear;
            AnalyticsRecorder recorder = null;
            try
            {
                Assert.Equal(TicketTracker.AnonymousPlayerId, tracker.playerId);
                Assert.True(ScoreManager.Instance != null, "the score manager's wake-up signs the player in");
                yield return 5;
                Assert.Equal(kPlayer, tracker.playerId, "the service's player is the tracker's");
                Assert.Equal(0, told.Count, "an empty store changes no total");

                // message, scores, then the total, how often it was told, the best scores of Ostrak and Kovix.
                object[][] table =
                {
                    new object[] { "retrieveScoresForPlayerIdDidLoad", Result(Score(kOverall, 500, kPlayer)), 500L, 1, 0, 0 },
                    new object[] { "retrieveScoresForPlayerIdDidLoad", Result(Score(kOverall, 500, kPlayer), Score(kOverall, 100, kPlayer)), 500L, 0, 0, 0 },
                    new object[] { "retrieveScoresForPlayerIdDidLoad", Result(Score(kOverall, 90000, "G:8")), 500L, 0, 0, 0 },
                    new object[] { "retrieveScoresDidLoad", Result(Score(kOverall, 90000, "G:8"), Score(kOverall, 700, kPlayer)), 700L, 1, 0, 0 },
                    new object[] { "retrieveScoresDidLoad", Result(Score("arcade.board.Ostrak_Best", 900, kPlayer)), 700L, 0, 0, 0 },
                    new object[] { "retrieveScoresForPlayerIdDidLoad", Result(Score("arcade.board.Ostrak_Best", 900, kPlayer)), 700L, 0, 900, 0 },
                    new object[] { "retrieveScoresForPlayerIdDidLoad", Result(Score("arcade.board.Ostrak_Best", 800, kPlayer), Score("x.board.Kovix_Best", 40, kPlayer)), 700L, 0, 900, 40 },
                    new object[] { "retrieveScoresForPlayerIdDidLoad", Result(Score("arcade.board.Ostrak_Best", 5000, "G:8")), 700L, 0, 900, 40 },
                    // 5,000,000,000 beats 40 in 64 bits and keeps its low 32 bits; 800,000,000 then beats those.
                    new object[] { "retrieveScoresForPlayerIdDidLoad", Result(Score("arcade.board.Kovix_Best", 5000000000L, kPlayer)), 700L, 0, 900, 705032704 },
                    new object[] { "retrieveScoresForPlayerIdDidLoad", Result(Score("arcade.board.Kovix_Best", 800000000L, kPlayer)), 700L, 0, 900, 800000000 },
                    // 2^32 is larger in 64 bits than 900; its low 32 bits, 0, are what the entry keeps.
                    new object[] { "retrieveScoresForPlayerIdDidLoad", Result(Score("arcade.board.Ostrak_Best", 4294967296L, kPlayer)), 700L, 0, 0, 800000000 },
                    new object[] { "retrieveScoresForPlayerIdDidLoad", Result(Score("arcade.board._Best", 7, kPlayer), Score("arcade.boardless", 7, kPlayer)), 700L, 0, 0, 800000000 },
                    new object[] { "retrieveScoresForPlayerIdDidLoad", "{\"scores\":7}", 700L, 0, 0, 800000000 },
                };
                foreach (object[] c in table)
                {
                    told.Clear();
                    CorvaSendMessage("GameCenterManager", (string)c[0], (string)c[1]);
                    yield return 1;
                    string what = c[0] + " " + c[1];
                    Assert.Equal((long)c[2], tracker.ticketTotal, what);
                    Assert.Equal((int)c[3], told.Count, "told once per adoption: " + what);
                    if (told.Count > 0)
                        Assert.Equal((long)c[2], told[0], "with the new total");
                    Assert.Equal((long)c[2], (long)PlayerPrefs.GetInt(kPlayer + "_Tickets", 0), "the total is saved under the player");
                    Assert.Equal((int)c[4], tracker.GetBestScore("Ostrak"), what);
                    Assert.Equal((int)c[5], tracker.GetBestScore("Kovix"), what);
                    Assert.Equal((int)c[5], PlayerPrefs.GetInt(kPlayer + "Kovix_Best", 0), "the best score is the player's entry");
                }

                recorder = AnalyticsRecorder.Install();
                CorvaSendMessage("GameCenterManager", "playerDidLogOut", "");
                yield return 1;
                Assert.True(recorder.lines.Contains("LogEventWithParameters PlayerSignedOut {player=" + kPlayer + "} untimed"),
                            "event 78 names the old player: " + string.Join("\n", recorder.lines.ToArray()));
                Assert.Equal(TicketTracker.AnonymousPlayerId, tracker.playerId);
                Assert.Equal(0L, tracker.ticketTotal, "the anonymous player's own total");
                Assert.Equal(0, tracker.GetBestScore("Ostrak"));
                Assert.Equal(700, PlayerPrefs.GetInt(kPlayer + "_Tickets", 0), "the signed-out player's total stays stored");
            }
            finally
            {
                if (recorder != null)
                    EventTracker.Sink = null;
                TicketTracker.TicketTotalChanged -= hear;
                CorvaEngine.Object.DestroyImmediate(tracker.gameObject);
                ScoreManager live = (ScoreManager)CorvaEngine.Object.FindObjectOfType(typeof(ScoreManager));
                if (live != null)
                    CorvaEngine.Object.DestroyImmediate(live.gameObject);
                Native.RemoveTestGameService();
            }
        }

        // Past every entry when none from `from` on holds the text.
        static int LogIndex(int from, string text)
        {
            int index = CapturedLog.IndexOf(text, from);
            return index < 0 ? int.MaxValue : index;
        }

        [CorvaTest]
        public static IEnumerator WhatIsEarnedBeforeTheSignInLandsBecomesTheSignedInPlayersOnce()
        {
            PlayerPrefs.DeleteAll();
            PlayerPrefs.SetString(kPlayer + "Achievements", "[\"tickets_150\", 100]");
            PlayerPrefs.Save();
            Assert.Equal(null, Native.UseLocalGameService(ScratchStore(), kPlayer, "Tess"));
            TicketTracker tracker = new GameObject("TicketTracker").AddComponent<TicketTracker>();
            List<GameCenterAchievement> onService = null;
            Action<List<GameCenterAchievement>> hear = list => onService = list;
            int from = Native.CapturedLogCount();
            try
            {
                // As a session does when it starts, before the service has answered the sign-in.
                tracker.ReportAchievementProgress("played_Ostrak", 100.0f, false);
                tracker.ReportAchievementProgress("half_way", 50.0f, false);
                tracker.ReportAchievementProgress("tickets_150", 100.0f, true);
                Assert.Equal(TicketTracker.AnonymousPlayerId, tracker.playerId);
                Assert.True(ScoreManager.Instance != null);
                yield return 5;
                Assert.Equal(kPlayer, tracker.playerId);
                Assert.Equal(100.0f, tracker.achievementProgress["played_Ostrak"], "the signed-in player's progress");
                Assert.Equal(50.0f, tracker.achievementProgress["half_way"]);
                string stored = PlayerPrefs.GetString(kPlayer + "Achievements", "");
                Assert.True(stored.Contains("played_Ostrak") && stored.Contains("half_way"), "and saved under the player: " + stored);
                Assert.Equal(1, CapturedLog.CountContaining("reporting (" + kPlayer + ", played_Ostrak, 100)", from), "reported once, as the player");
                Assert.True(LogIndex(from, "ScoreManager: signed in") < LogIndex(from, "reporting (" + kPlayer + ", played_Ostrak"),
                            "after the score manager loaded its pending lists, which would have dropped the entry");
                Assert.Equal(0, CapturedLog.CountContaining("reporting (" + kPlayer + ", tickets_150", from), "what the player had already is not reported again");
                Assert.Equal(0, ScoreManager.Instance.pendingAchievements.Count, "the service confirmed them");

                GameCenterManager.achievementsDidLoadPairedEvent += hear;
                GameCenterBinding.GetAchievements();
                yield return 2;
                GameCenterManager.achievementsDidLoadPairedEvent -= hear;
                List<string> ids = new List<string>();
                foreach (GameCenterAchievement a in onService)
                    ids.Add(a.identifier + "=" + a.percentComplete);
                ids.Sort(StringComparer.Ordinal);
                Assert.Equal("half_way=50,played_Ostrak=100", string.Join(",", ids.ToArray()), "the service holds them");

                // After the sign-out nothing earned is carried to a later sign-in.
                CorvaSendMessage("GameCenterManager", "playerDidLogOut", "");
                yield return 1;
                tracker.ReportAchievementProgress("after_out", 100.0f, false);
                CorvaSendMessage("GameCenterManager", "playerDidAuthenticate", "Tess");
                yield return 3;
                Assert.Equal(kPlayer, tracker.playerId);
                Assert.False(tracker.achievementProgress.ContainsKey("after_out"), "earned after the sign-out stays the anonymous player's");
            }
            finally
            {
                GameCenterManager.achievementsDidLoadPairedEvent -= hear;
                CorvaEngine.Object.DestroyImmediate(tracker.gameObject);
                ScoreManager live = (ScoreManager)CorvaEngine.Object.FindObjectOfType(typeof(ScoreManager));
                if (live != null)
                    CorvaEngine.Object.DestroyImmediate(live.gameObject);
                Native.RemoveTestGameService();
            }
        }

        [CorvaTest]
        public static IEnumerator AfterAFailedSignInTheAnonymousPlayerKeepsWhatItEarned()
        {
            PlayerPrefs.DeleteAll();
            PlayerPrefs.Save();
            Assert.Equal(null, Native.UseLocalGameService(ScratchStore(), "", ""));
            TicketTracker tracker = new GameObject("TicketTracker").AddComponent<TicketTracker>();
            try
            {
                tracker.ReportAchievementProgress("played_Ostrak", 100.0f, false);
                Assert.True(ScoreManager.Instance != null);
                yield return 5;
                Assert.Equal(TicketTracker.AnonymousPlayerId, tracker.playerId, "no player configured: the sign-in failed");
                Assert.Equal(100.0f, tracker.achievementProgress["played_Ostrak"], "the reload did not drop it");
                Assert.True(PlayerPrefs.GetString(TicketTracker.AnonymousPlayerId + "Achievements", "").Contains("played_Ostrak"));
            }
            finally
            {
                CorvaEngine.Object.DestroyImmediate(tracker.gameObject);
                ScoreManager live = (ScoreManager)CorvaEngine.Object.FindObjectOfType(typeof(ScoreManager));
                if (live != null)
                    CorvaEngine.Object.DestroyImmediate(live.gameObject);
                Native.RemoveTestGameService();
            }
        }
    }
}

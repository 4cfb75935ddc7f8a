// The score manager inside the engine over the real preferences and the local game service on a
// store of the test's own, its messages queued through the shell's CorvaSendMessage as the natives
// send them: the pending lists' edge cases as one table, the 21 subscriptions, reports of another
// player ignored, and a sign-in that sends the pending scores again until they are confirmed.
using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using System.Reflection;
using System.Runtime.InteropServices;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;

namespace ProgressTests
{
    public static class ScoreManagerTests
    {
        [DllImport("__Internal")]
        static extern void CorvaSendMessage(string objectName, string methodName, string message);

        const string kPlayer = "G:7";

        static string ScratchStore()
        {
            string folder = Path.Combine(Path.GetTempPath(), "corva-scores-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(folder);
            return Path.Combine(folder, "GameService.sqlite");
        }

        // A fresh manager on a fresh store; its wake-up signs the player in over the next frames (the
        // runner steps no nested routine, so the test yields them itself).
        static void SignIn(string store)
        {
            PlayerPrefs.DeleteAll();
            Assert.Equal(null, Native.UseLocalGameService(store, kPlayer, "Tess"));
            Assert.True(ScoreManager.Instance != null);
        }

        static void SignedIn()
        {
            Assert.Equal(kPlayer, GameCenterBinding.PlayerIdentifier(), "the manager's wake-up signed the player in");
        }

        static void Gone()
        {
            ScoreManager live = (ScoreManager)CorvaEngine.Object.FindObjectOfType(typeof(ScoreManager));
            if (live != null)
                CorvaEngine.Object.DestroyImmediate(live.gameObject);
            Native.RemoveTestGameService();
        }

        static int HandlerCount(FieldInfo field)
        {
            Delegate handlers = (Delegate)field.GetValue(null);
            return handlers == null ? 0 : handlers.GetInvocationList().Length;
        }

        // Each paired event's handler count, by field.
        static Dictionary<string, int> PairedCounts()
        {
            Dictionary<string, int> counts = new Dictionary<string, int>();
            foreach (FieldInfo field in typeof(GameCenterManager).GetFields(BindingFlags.NonPublic | BindingFlags.Static))
                if (field.Name.EndsWith("PairedEvent"))
                    counts[field.Name] = HandlerCount(field);
            return counts;
        }

        [CorvaTest]
        public static IEnumerator TheTwentyOneSubscriptionsComeWithEnableAndAllGoWithDisable()
        {
            Dictionary<string, int> before = PairedCounts();
            Assert.Equal(23, before.Count, "the manager declares 23 paired events");
            SignIn(ScratchStore());
            yield return 3;
            SignedIn();
            ScoreManager manager = ScoreManager.Instance;
            Dictionary<string, int> enabled = PairedCounts();
            int added = 0;
            foreach (KeyValuePair<string, int> pair in enabled)
            {
                int more = pair.Value - before[pair.Key];
                Assert.True(more == 0 || more == 1, pair.Key);
                added += more;
                bool photo = pair.Key.Contains("ProfilePhoto");
                Assert.Equal(photo ? 0 : 1, more, pair.Key + ": every paired event but the two photo events");
            }
            Assert.Equal(21, added);
            manager.enabled = false;
            foreach (KeyValuePair<string, int> pair in PairedCounts())
                Assert.Equal(before[pair.Key], pair.Value, pair.Key + " after disable");
            manager.enabled = true;
            Assert.Equal(1, PairedCounts()["s_reportScoreDidFailPairedEvent"] - before["s_reportScoreDidFailPairedEvent"],
                "enabled again, one subscription each");
            Gone();
        }

        [CorvaTest]
        public static IEnumerator ThePendingListsEdgeCasesAsOneTable()
        {
            SignIn(ScratchStore());
            yield return 3;
            SignedIn();
            ScoreManager manager = ScoreManager.Instance;

            // A second manager destroys its own object during wake-up.
            GameObject second = new GameObject("Second");
            second.AddComponent<ScoreManager>();
            yield return 1;
            Assert.True(ScoreManager.Instance == manager, "the first stays the manager");
            Assert.True(GameObject.Find("Second") == null, "the second's object is gone");

            // StoreIfGreater: absent, greater, equal, smaller.
            Dictionary<string, long> scores = new Dictionary<string, long>();
            Assert.True(ScoreManager.StoreIfGreater(scores, "b", 10L));
            Assert.True(ScoreManager.StoreIfGreater(scores, "b", 11L));
            Assert.False(ScoreManager.StoreIfGreater(scores, "b", 11L), "an equal value is not stored");
            Assert.False(ScoreManager.StoreIfGreater(scores, "b", 3L), "a smaller one keeps the larger");
            Assert.Equal(11L, scores["b"]);

            // An empty list deletes its key; a missing key loads empty.
            PlayerPrefs.SetString("list", "[\"x\", 1]");
            ScoreManager.SaveDictionary(new Dictionary<string, long>(), "list");
            Assert.False(PlayerPrefs.HasKey("list"));
            ScoreManager.LoadDictionary(scores, "list");
            Assert.Equal(0, scores.Count);

            // Stored texts read as far as they are readable, each failure logged.
            object[][] stored =
            {
                new object[] { "[\"a\", 10, \"b\"]", "a=10", "has no value" },
                new object[] { "[\"a\", 10.6, \"b\", -2.4]", "a=11 b=-2", null },
                new object[] { "[\"a\", 1, 2, 3]", "a=1", "element 2 is not a text key" },
                new object[] { "[\"a\", \"ten\"]", "", "is not a number" },
                new object[] { "{\"a\": 1}", "", "not a JSON array" },
                new object[] { "[\"a\", 1e300]", "", "overflow" },
                new object[] { "garbage", "", "read as far" },
            };
            foreach (object[] c in stored)
            {
                PlayerPrefs.SetString("list", (string)c[0]);
                int from = Native.CapturedLogCount();
                ScoreManager.LoadDictionary(scores, "list");
                List<string> read = new List<string>();
                foreach (KeyValuePair<string, long> pair in scores)
                    read.Add(pair.Key + "=" + pair.Value);
                Assert.Equal((string)c[1], string.Join(" ", read.ToArray()), (string)c[0]);
                if (c[2] != null)
                    Assert.True(CapturedLog.Contains((string)c[2], from), (string)c[0] + " logs " + c[2]);
                else
                    Assert.False(CapturedLog.Contains("read as far", from), (string)c[0] + " logs nothing");
            }

            // Payload scores truncate toward zero; malformed payloads are refused.
            string player, leaderboard;
            long score;
            Assert.True(ScoreManager.ParseScoreReport("[\"p\", \"b\", 12.9]", out player, out leaderboard, out score));
            Assert.Equal(12L, score);
            Assert.True(ScoreManager.ParseScoreReport("[\"p\", \"b\", -12.9]", out player, out leaderboard, out score));
            Assert.Equal(-12L, score);
            string[] refused = { "\"b\"", "[\"p\", \"b\"]", "[\"p\", 3, 4]", "[\"p\", \"b\", \"4\"]", "[\"p\", \"b\", 1e300]", "not json" };
            foreach (string payload in refused)
            {
                Assert.False(ScoreManager.ParseScoreReport(payload, out player, out leaderboard, out score), payload);
                Assert.Equal("", player + leaderboard, payload);
                Assert.Equal(0L, score, payload);
            }

            // Confirmations remove exactly the value they confirm; another player's reports change nothing.
            manager.pendingScores.Clear();
            CorvaSendMessage("GameCenterManager", "reportScoreDidFail", "[\"" + kPlayer + "\", \"board\", 50]");
            CorvaSendMessage("GameCenterManager", "reportScoreDidFail", "[\"" + kPlayer + "\", \"board\", 40]");
            CorvaSendMessage("GameCenterManager", "reportScoreDidFail", "[\"G:8\", \"other\", 90]");
            CorvaSendMessage("GameCenterManager", "reportScoreDidFail", "[\"" + kPlayer + "\", \"\", 90]");
            CorvaSendMessage("GameCenterManager", "reportScoreDidFail", "{not a payload");
            CorvaSendMessage("GameCenterManager", "reportScoreDidFinish", "[\"" + kPlayer + "\", \"board\", 40]");
            CorvaSendMessage("GameCenterManager", "reportScoreDidFinish", "[\"G:8\", \"board\", 50]");
            yield return 1;
            Assert.Equal(1, manager.pendingScores.Count);
            Assert.Equal(50L, manager.pendingScores["board"], "a lower confirmation leaves the pending score");
            Assert.Equal("[\"board\",50]", PlayerPrefs.GetString(kPlayer, "").Replace(" ", ""), "stored under the bare identifier");
            CorvaSendMessage("GameCenterManager", "reportScoreDidFinish", "[\"" + kPlayer + "\", \"board\", 50]");
            yield return 1;
            Assert.Equal(0, manager.pendingScores.Count);
            Assert.False(PlayerPrefs.HasKey(kPlayer), "the emptied list deleted its key");

            // Destruction stores both lists, each under its own key.
            manager.pendingScores["board"] = 7;
            manager.pendingAchievements["first"] = 50.0f;
            CorvaEngine.Object.DestroyImmediate(manager.gameObject);
            Assert.Equal("[\"board\",7]", PlayerPrefs.GetString(kPlayer, "").Replace(" ", ""));
            Assert.Equal("[\"first\",50]", PlayerPrefs.GetString(kPlayer + ScoreManager.AchievementsSuffix, "").Replace(" ", ""));
            Gone();
        }

        [CorvaTest]
        public static IEnumerator ASignInSendsThePendingResultsAgainUntilTheyAreConfirmed()
        {
            string store = ScratchStore();
            PlayerPrefs.DeleteAll();
            PlayerPrefs.SetString(kPlayer, "[\"board\", 33]");
            PlayerPrefs.SetString(kPlayer + ScoreManager.AchievementsSuffix, "[\"first\", 100]");
            Assert.Equal(null, Native.UseLocalGameService(store, kPlayer, "Tess"));
            int from = Native.CapturedLogCount();
            ScoreManager manager = ScoreManager.Instance;
            yield return 5;
            Assert.Equal(0, manager.pendingScores.Count, "the resent score was confirmed");
            Assert.Equal(0, manager.pendingAchievements.Count, "and the achievement");
            Assert.False(PlayerPrefs.HasKey(kPlayer));
            Assert.False(PlayerPrefs.HasKey(kPlayer + ScoreManager.AchievementsSuffix));
            Assert.True(CapturedLog.Contains("sent again: board 33", from));
            List<GameCenterScore> heard = null;
            Action<List<GameCenterScore>> hear = s => heard = s;
            GameCenterManager.retrieveScoresForPlayerIdDidLoadPairedEvent += hear;
            manager.RetrievePlayerScores("board");
            yield return 2;
            GameCenterManager.retrieveScoresForPlayerIdDidLoadPairedEvent -= hear;
            Assert.True(heard != null && heard.Count == 1 && heard[0].value == 33, "the store holds the resent score");
            Assert.False(AppFlags.IsFlagRaised());
            manager.ShowAchievements();
            Assert.True(AppFlags.IsFlagRaised(), "a service screen raises the flag first");
            AppFlags.SetFlag(false);
            yield return 2;
            Gone();
        }
    }
}

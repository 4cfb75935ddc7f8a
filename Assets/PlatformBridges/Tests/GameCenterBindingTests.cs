// The game-center binding over its natives in the test host, on the local game service with a store
// file of the test's own: sign-in, identity, score reports and queries answered as messages to the
// manager; identifier lists joined with commas; off the phone nothing reached. A store that is
// corrupt fails the sign-in with its reason; a report the service refuses is kept by the natives and
// reported again after the next sign-in; one that meets another writer waits for it and is stored.
using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using CorvaEngine;
using CorvaTests;

namespace PlatformBridgeTests
{
    public static class GameCenterBindingTests
    {
        static string ScratchStore(string name)
        {
            string folder = Path.Combine(Path.GetTempPath(), "corva-gc-" + name + "-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(folder);
            return Path.Combine(folder, "GameService.sqlite");
        }

        // Records the paired events' arguments the binding's answers raise.
        sealed class Heard : IDisposable
        {
            public readonly List<string> lines = new List<string>();
            readonly Action m_Authenticated;
            readonly Action<string> m_AuthenticationFailed, m_ScoreFailed, m_ScoreFinished, m_AchievementFinished, m_PlayersFailed;
            readonly Action<List<GameCenterScore>> m_Scores;
            readonly Action<List<GameCenterPlayer>> m_Players;
            readonly Action<List<GameCenterAchievement>> m_Achievements;

            public Heard()
            {
                m_Authenticated = () => lines.Add("authenticated");
                m_AuthenticationFailed = text => lines.Add("authentication failed: " + text);
                m_ScoreFailed = text => lines.Add("score failed " + text);
                m_ScoreFinished = text => lines.Add("score reported " + text);
                m_AchievementFinished = text => lines.Add("achievement reported " + text);
                m_PlayersFailed = text => lines.Add("players failed " + text);
                m_Scores = scores =>
                {
                    List<string> parts = new List<string>();
                    foreach (GameCenterScore s in scores)
                        parts.Add(s.category + "=" + s.value + " by " + s.playerId + " (" + s.alias + ") rank " + s.rank);
                    lines.Add("scores " + string.Join(", ", parts.ToArray()));
                };
                m_Players = players =>
                {
                    List<string> parts = new List<string>();
                    foreach (GameCenterPlayer p in players)
                        parts.Add(p.playerId + "/" + p.alias);
                    lines.Add("players " + string.Join(", ", parts.ToArray()));
                };
                m_Achievements = achievements =>
                {
                    List<string> parts = new List<string>();
                    foreach (GameCenterAchievement a in achievements)
                        parts.Add(a.identifier + "=" + a.percentComplete + (a.completed ? " done" : ""));
                    lines.Add("achievements " + string.Join(", ", parts.ToArray()));
                };
                GameCenterManager.playerDidAuthenticatePairedEvent += m_Authenticated;
                GameCenterManager.playerAuthenticationFailedPairedEvent += m_AuthenticationFailed;
                GameCenterManager.reportScoreDidFailPairedEvent += m_ScoreFailed;
                GameCenterManager.reportScoreDidFinishPairedEvent += m_ScoreFinished;
                GameCenterManager.reportAchievementDidFinishPairedEvent += m_AchievementFinished;
                GameCenterManager.loadPlayerDataDidFailPairedEvent += m_PlayersFailed;
                GameCenterManager.retrieveScoresForPlayerIdDidLoadPairedEvent += m_Scores;
                GameCenterManager.loadPlayerDataDidLoadPairedEvent += m_Players;
                GameCenterManager.achievementsDidLoadPairedEvent += m_Achievements;
            }

            public void Dispose()
            {
                GameCenterManager.playerDidAuthenticatePairedEvent -= m_Authenticated;
                GameCenterManager.playerAuthenticationFailedPairedEvent -= m_AuthenticationFailed;
                GameCenterManager.reportScoreDidFailPairedEvent -= m_ScoreFailed;
                GameCenterManager.reportScoreDidFinishPairedEvent -= m_ScoreFinished;
                GameCenterManager.reportAchievementDidFinishPairedEvent -= m_AchievementFinished;
                GameCenterManager.loadPlayerDataDidFailPairedEvent -= m_PlayersFailed;
                GameCenterManager.retrieveScoresForPlayerIdDidLoadPairedEvent -= m_Scores;
                GameCenterManager.loadPlayerDataDidLoadPairedEvent -= m_Players;
                GameCenterManager.achievementsDidLoadPairedEvent -= m_Achievements;
            }

            public string Text
            {
                get { return string.Join("\n", lines.ToArray()); }
            }
        }

        [CorvaTest]
        public static void IdentifiersJoinWithCommasAndAnIdentifierWithACommaOrANullArrayIsRefused()
        {
            Assert.Equal("a,b,c", GameCenterBinding.JoinPlayerIds(new string[] { "a", "b", "c" }));
            Assert.Equal("", GameCenterBinding.JoinPlayerIds(new string[0]));
            Assert.Equal("a,,c", GameCenterBinding.JoinPlayerIds(new string[] { "a", null, "c" }), "a null element adds nothing");
            ArgumentException comma = Assert.Throws<ArgumentException>(() => GameCenterBinding.JoinPlayerIds(new string[] { "a", "b,c" }));
            Assert.True(comma.Message.Contains("\"b,c\"") && comma.Message.Contains("element 1"), comma.Message);
            Assert.Throws<ArgumentNullException>(() => GameCenterBinding.LoadPlayerData(null, false, false));
            Assert.Throws<ArgumentNullException>(() => GameCenterBinding.RetrieveScoresForPlayerIds(null, "board"));
            Assert.Throws<ArgumentException>(() => GameCenterBinding.IssueAchievementChallenge("a", new string[] { "x,y" }, "m"));
        }

        [CorvaTest]
        public static IEnumerator OffThePhoneTheDefaultsAnswerAndNothingIsReached()
        {
            Native.RemoveTestGameService();
            using (Heard heard = new Heard())
            {
                try
                {
                    NativeBinding.SetPlatformForTests(7);
                    Assert.False(GameCenterBinding.IsPlatformSupported());
                    Assert.Equal("", GameCenterBinding.PlayerIdentifier());
                    Assert.Equal("", GameCenterBinding.PlayerAlias());
                    Assert.False(GameCenterBinding.IsPlayerAuthenticated());
                    Assert.False(GameCenterBinding.IsUnderage());
                    GameCenterBinding.AuthenticateLocalPlayer();
                    GameCenterBinding.ReportScore(5, "board");
                    GameCenterBinding.LoadPlayerData(null, false, false);
                }
                finally
                {
                    NativeBinding.ClearPlatformForTests();
                }
                yield return 2;
                Assert.Equal("", heard.Text, "no native was reached: without a service it would have answered");
                Assert.True(GameCenterBinding.IsPlatformSupported(), "this build is the phone player");
                Assert.Equal(null, GameCenterBinding.PlayerIdentifier(), "no player before a sign-in");
                GameCenterBinding.AuthenticateLocalPlayer();
                yield return 1;
                Assert.Equal("authentication failed: the game service is not available", heard.Text);
            }
        }

        [CorvaTest]
        public static IEnumerator SignInReportsAndQueriesComeBackAsTheManagersMessages()
        {
            string store = ScratchStore("signin");
            Assert.Equal(null, Native.UseLocalGameService(store, "G:1", "Ann"));
            using (Heard heard = new Heard())
            {
                GameCenterBinding.AuthenticateLocalPlayer();
                Assert.Equal(null, GameCenterBinding.PlayerIdentifier());
                yield return 2;
                Assert.Equal("authenticated", heard.Text);
                Assert.True(GameCenterBinding.IsPlayerAuthenticated());
                Assert.Equal("G:1", GameCenterBinding.PlayerIdentifier());
                Assert.Equal("Ann", GameCenterBinding.PlayerAlias());
                heard.lines.Clear();

                GameCenterBinding.ReportScore(10, "board");
                GameCenterBinding.ReportScoreWithContext(12, 0, "board");
                GameCenterBinding.ReportAchievement("first", 100.0f);
                yield return 2;
                Assert.Equal("score reported [\"G:1\",\"board\",10]\nscore reported [\"G:1\",\"board\",12]\nachievement reported first",
                    heard.Text, "both score forms reach the one native call");
                heard.lines.Clear();

                GameCenterBinding.RetrieveScoresForPlayerIdAndLeaderboard("G:1", "board");
                GameCenterBinding.RetrieveScoresForPlayerId("G:1");
                GameCenterBinding.LoadPlayerData(new string[] { "G:1", "nobody", "G:1" }, false, false);
                GameCenterBinding.LoadPlayerData(new string[0], false, false);
                GameCenterBinding.GetAchievements();
                yield return 2;
                Assert.Equal("scores board=12 by G:1 (Ann) rank 1\nscores board=12 by G:1 (Ann) rank 1\nplayers G:1/Ann, G:1/Ann\nplayers \n" +
                             "achievements first=100 done", heard.Text);
            }
            Native.RemoveTestGameService();
        }

        [CorvaTest]
        public static IEnumerator ACorruptStoreFailsTheSignInWithItsReason()
        {
            string store = ScratchStore("corrupt");
            File.WriteAllText(store, "this is not a store, it is a text of forty-odd bytes and more");
            string reason = Native.UseLocalGameService(store, "G:1", "Ann");
            Assert.True(reason != null && reason.Contains(store), reason ?? "null");
            using (Heard heard = new Heard())
            {
                GameCenterBinding.AuthenticateLocalPlayer();
                GameCenterBinding.ReportScore(3, "board");
                yield return 2;
                Assert.Equal("authentication failed: " + reason + "\nscore failed [\"G:1\",\"board\",3]", heard.Text);
                Assert.Equal(null, GameCenterBinding.PlayerIdentifier());
            }
            Assert.Equal("this is not a store, it is a text of forty-odd bytes and more", File.ReadAllText(store), "the file is left as it is");
            Native.RemoveTestGameService();
        }

        // A report the service refuses (here: made before the sign-in) is kept and reported again
        // after the next sign-in.
        [CorvaTest]
        public static IEnumerator AReportTheServiceRefusesIsKeptAndReportedAgainAfterTheNextSignIn()
        {
            string store = ScratchStore("refused");
            Assert.Equal(null, Native.UseLocalGameService(store, "G:1", "Ann"));
            using (Heard heard = new Heard())
            {
                GameCenterBinding.ReportScore(77, "board");
                yield return 2;
                Assert.Equal("score failed [\"G:1\",\"board\",77]", heard.Text);
                Assert.Equal(1, Native.PendingGameCenterReports());
                heard.lines.Clear();
                GameCenterBinding.AuthenticateLocalPlayer();
                yield return 3;
                Assert.Equal("authenticated\nscore reported [\"G:1\",\"board\",77]", heard.Text);
                Assert.Equal(0, Native.PendingGameCenterReports());
            }
            Native.RemoveTestGameService();
        }

        // A report that meets another writer holding the store's write lock is not refused: it waits,
        // without holding up a frame, and is stored and answered once the lock is gone.
        [CorvaTest]
        public static IEnumerator AReportThatMeetsAnotherWriterIsStoredOnceItIsDone()
        {
            string store = ScratchStore("locked");
            Assert.Equal(null, Native.UseLocalGameService(store, "G:1", "Ann"));
            using (Heard heard = new Heard())
            {
                GameCenterBinding.AuthenticateLocalPlayer();
                yield return 2;
                Assert.True(Native.LockPreferenceFile(store), "another connection holds the store's write lock");
                try
                {
                    GameCenterBinding.ReportScore(77, "board");
                    yield return 3;
                    Assert.Equal("authenticated", heard.Text, "no answer while the lock is held");
                }
                finally
                {
                    Native.ReleasePreferenceFileLock();
                }
                yield return 3;
                Assert.Equal("authenticated\nscore reported [\"G:1\",\"board\",77]", heard.Text);
                Assert.Equal(0, Native.PendingGameCenterReports());
            }
            Native.RemoveTestGameService();
        }
    }
}

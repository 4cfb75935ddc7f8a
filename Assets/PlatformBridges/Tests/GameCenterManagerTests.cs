// The game-center event manager as the native side reaches it: messages queued through the shell's
// CorvaSendMessage and delivered on the next frame, or sent to its object at once. Each of the first
// 23 callbacks raises its event and then its paired event with the paired argument; the decoded-first
// callbacks decode without listeners, the others do not; a handler removed by another still runs
// for the message being delivered; a failing handler ends that message's delivery only.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.InteropServices;
using CorvaEngine;
using CorvaTests;
using VantrelTests;

namespace PlatformBridgeTests
{
    public static class GameCenterManagerTests
    {
        [DllImport("__Internal")]
        static extern void CorvaSendMessage(string objectName, string methodName, string message);

        const string kScores = "{\"category\":\"board\",\"scores\":[{\"category\":\"board\",\"value\":42,\"playerId\":\"G:1\",\"rank\":1,\"rawDate\":86400}]}";

        // The 23 callbacks with a paired event, with a payload each.
        static readonly string[,] s_Paired =
        {
            { "loadPlayerDataDidFail", "no players" },
            { "loadPlayerDataDidLoad", "[{\"playerId\":\"G:1\"}]" },
            { "playerDidAuthenticate", "Ann" },
            { "playerAuthenticationFailed", "refused" },
            { "playerDidLogOut", "" },
            { "loadProfilePhotoDidFail", "no photo" },
            { "loadProfilePhotoDidLoad", "/photo.png" },
            { "loadCategoryTitlesDidFail", "no titles" },
            { "categoriesDidLoad", "{\"board\":\"Board\"}" },
            { "reportScoreDidFail", "[\"G:1\",\"board\",5]" },
            { "reportScoreDidFinish", "[\"G:1\",\"board\",5]" },
            { "retrieveScoresDidFail", "no scores" },
            { "retrieveScoresDidLoad", kScores },
            { "retrieveScoresForPlayerIdDidFail", "no scores" },
            { "retrieveScoresForPlayerIdDidLoad", kScores },
            { "reportAchievementDidFail", "no achievement" },
            { "reportAchievementDidFinish", "a" },
            { "loadAchievementsDidFail", "none" },
            { "achievementsDidLoad", "[{\"identifier\":\"a\"}]" },
            { "resetAchievementsDidFail", "no reset" },
            { "resetAchievementsDidFinish", "" },
            { "retrieveAchievementsMetaDataDidFail", "none" },
            { "achievementMetadataDidLoad", "[{\"identifier\":\"a\"}]" },
        };

        // What a handler heard, as text: the argument's kind and size.
        static string Heard(object argument)
        {
            if (argument == null)
                return "none";
            if (argument is string)
                return "text " + argument;
            if (argument is GameCenterRetrieveScoresResult)
                return "result " + ((GameCenterRetrieveScoresResult)argument).scores.Count;
            IList list = argument as IList;
            if (list != null)
                return "list of " + list.GetType().GetGenericArguments()[0].Name + " " + list.Count;
            return argument.GetType().Name;
        }

        // Adds a recording handler to the named event of the manager; answers the remover.
        static Action Subscribe(string eventName, List<string> heard)
        {
            EventInfo info = typeof(GameCenterManager).GetEvent(eventName);
            Type handlerType = info.EventHandlerType;
            Recorder recorder = new Recorder(eventName, heard);
            string method = handlerType.IsGenericType ? "HearOne" : "HearNone";
            MethodInfo hear = typeof(Recorder).GetMethod(method);
            if (handlerType.IsGenericType)
                hear = hear.MakeGenericMethod(handlerType.GetGenericArguments()[0]);
            Delegate handler = Delegate.CreateDelegate(handlerType, recorder, hear);
            info.AddEventHandler(null, handler);
            return () => info.RemoveEventHandler(null, handler);
        }

        sealed class Recorder
        {
            readonly string m_Name;
            readonly List<string> m_Heard;

            public Recorder(string name, List<string> heard)
            {
                m_Name = name;
                m_Heard = heard;
            }

            public void HearNone()
            {
                m_Heard.Add(m_Name + ": none");
            }

            public void HearOne<T>(T argument)
            {
                m_Heard.Add(m_Name + ": " + Heard(argument));
            }
        }

        public static int HandlerCount(string eventName)
        {
            FieldInfo field = typeof(GameCenterManager).GetField("s_" + eventName, BindingFlags.NonPublic | BindingFlags.Static);
            Assert.True(field != null, "the manager keeps the handlers of " + eventName);
            Delegate handlers = (Delegate)field.GetValue(null);
            return handlers == null ? 0 : handlers.GetInvocationList().Length;
        }

        [CorvaTest]
        public static IEnumerator EachCallbackRaisesItsEventThenItsPairedEventWithThePairedArgument()
        {
            GameCenterManager.EnsureInstance();
            GameObject manager = GameObject.Find("GameCenterManager");
            Assert.True(manager != null && manager.GetComponent<GameCenterManager>() != null, "the class makes its object");
            Assert.Equal(1, ManagerObjectCount(), "one manager");
            List<string> heard = new List<string>();
            List<Action> removers = new List<Action>();
            for (int i = 0; i < s_Paired.GetLength(0); i++)
            {
                removers.Add(Subscribe(s_Paired[i, 0] + "PairedEvent", heard));
                removers.Add(Subscribe(s_Paired[i, 0] + "Event", heard));
            }
            try
            {
                for (int i = 0; i < s_Paired.GetLength(0); i++)
                    CorvaSendMessage("GameCenterManager", s_Paired[i, 0], s_Paired[i, 1]);
                Assert.Equal(0, heard.Count, "queued messages arrive with the frame");
                yield return 1;
                string[] expected =
                {
                    "text no players", "text no players",
                    "list of GameCenterPlayer 1", "list of GameCenterPlayer 1",
                    "none", "none",
                    "text refused", "text refused",
                    "none", "none",
                    "text no photo", "text no photo",
                    "text /photo.png", "text /photo.png",
                    "text no titles", "text no titles",
                    "list of GameCenterLeaderboard 1", "list of GameCenterLeaderboard 1",
                    "text [\"G:1\",\"board\",5]", "text [\"G:1\",\"board\",5]",
                    "text [\"G:1\",\"board\",5]", "text [\"G:1\",\"board\",5]",
                    "text no scores", "text no scores",
                    "result 1", "list of GameCenterScore 1",
                    "text no scores", "text no scores",
                    "result 1", "list of GameCenterScore 1",
                    "text no achievement", "text no achievement",
                    "text a", "text a",
                    "text none", "text none",
                    "list of GameCenterAchievement 1", "list of GameCenterAchievement 1",
                    "text no reset", "text no reset",
                    "none", "none",
                    "text none", "text none",
                    "list of GameCenterAchievementMetadata 1", "list of GameCenterAchievementMetadata 1",
                };
                Assert.Equal(46, heard.Count, string.Join("\n", heard.ToArray()));
                for (int i = 0; i < s_Paired.GetLength(0); i++)
                {
                    Assert.Equal(s_Paired[i, 0] + "Event: " + expected[2 * i], heard[2 * i], "first the event");
                    Assert.Equal(s_Paired[i, 0] + "PairedEvent: " + expected[2 * i + 1], heard[2 * i + 1], "then its pair");
                }
            }
            finally
            {
                foreach (Action remove in removers)
                    remove();
            }
            for (int i = 0; i < s_Paired.GetLength(0); i++)
            {
                Assert.Equal(0, HandlerCount(s_Paired[i, 0] + "Event"));
                Assert.Equal(0, HandlerCount(s_Paired[i, 0] + "PairedEvent"));
            }
        }

        static int ManagerObjectCount()
        {
            return CorvaEngine.Object.FindObjectsOfType(typeof(GameCenterManager)).Length;
        }

        [CorvaTest]
        public static void TheScoresResultsPairedListIsTheResultsScores()
        {
            GameObject manager = GameObject.Find("GameCenterManager");
            GameCenterRetrieveScoresResult result = null;
            List<GameCenterScore> paired = null;
            Action<GameCenterRetrieveScoresResult> first = r => result = r;
            Action<List<GameCenterScore>> second = s => paired = s;
            GameCenterManager.retrieveScoresForPlayerIdDidLoadEvent += first;
            GameCenterManager.retrieveScoresForPlayerIdDidLoadPairedEvent += second;
            try
            {
                manager.SendMessage("retrieveScoresForPlayerIdDidLoad", kScores);
            }
            finally
            {
                GameCenterManager.retrieveScoresForPlayerIdDidLoadEvent -= first;
                GameCenterManager.retrieveScoresForPlayerIdDidLoadPairedEvent -= second;
            }
            Assert.Equal("board", result.category);
            Assert.True(object.ReferenceEquals(result.scores, paired), "the paired event hears the result's own list");
            Assert.Equal(42L, paired[0].value);
            Assert.Equal("G:1", paired[0].playerId);
            Assert.Equal(86400L, paired[0].rawDate, "the field of the retrieve-scores form");
        }

        [CorvaTest]
        public static void DecodedFirstCallbacksDecodeWithoutHandlersAndTheOthersDoNot()
        {
            GameObject manager = GameObject.Find("GameCenterManager");
            LogWatch watch = new LogWatch();
            manager.SendMessage("loadPlayerDataDidLoad", "[1]");
            Assert.True(watch.Lines.Exists(l => l.Contains("GameCenterPlayer: a list element 1 is not an object")),
                "decoded with nobody listening");
            watch = new LogWatch();
            manager.SendMessage("challengesLoaded", "[1]");
            manager.SendMessage("localPlayerDidSelectChallenge", "not json");
            Assert.False(watch.Lines.Exists(l => l.Contains("GameCenterChallenge") || l.Contains("Vantrel.Json")), "nothing decoded");
            watch = new LogWatch();
            manager.SendMessage("retrieveScoresDidLoad", "{\"category\":\"x\"}");
            Assert.True(watch.Lines.Exists(l => l.Contains("scores received: {\"category\":\"x\"}")), "the text is logged even so");
            // Messages the manager has no callback for find no receiver and change nothing.
            manager.SendMessage("gameCenterDisabled", "", SendMessageOptions.DontRequireReceiver);
        }

        [CorvaTest]
        public static void UnreadableTextsRaiseNothingAndNeverThrow()
        {
            GameObject manager = GameObject.Find("GameCenterManager");
            List<string> heard = new List<string>();
            List<Action> removers = new List<Action>
            {
                Subscribe("retrieveScoresDidLoadPairedEvent", heard),
                Subscribe("retrieveScoresForPlayerIdDidLoadEvent", heard),
                Subscribe("selectChallengeablePlayerIDsDidFinishEvent", heard),
                Subscribe("localPlayerDidCompleteChallengeEvent", heard),
                Subscribe("achievementsDidLoadPairedEvent", heard),
            };
            try
            {
                string[,] bad =
                {
                    { "retrieveScoresDidLoad", "[1,2]" },
                    { "retrieveScoresDidLoad", "\"text\"" },
                    { "retrieveScoresDidLoad", "{\"scores\":[{\"value\":1e300}]}" },
                    { "retrieveScoresForPlayerIdDidLoad", "{\"scores\":7}" },
                    { "selectChallengeablePlayerIDsDidFinish", "{}" },
                    { "localPlayerDidCompleteChallenge", "[]" },
                };
                for (int i = 0; i < bad.GetLength(0); i++)
                    manager.SendMessage(bad[i, 0], bad[i, 1]);
                manager.SendMessage("achievementsDidLoad", "{}");
                Assert.Equal("achievementsDidLoadPairedEvent: list of GameCenterAchievement 0", string.Join(",", heard.ToArray()),
                    "an unreadable list is an empty one; the others raise nothing");
            }
            finally
            {
                foreach (Action remove in removers)
                    remove();
            }
        }

        [CorvaTest]
        public static void AHandlerRemovedByAnotherStillRunsForThatMessage()
        {
            GameObject manager = GameObject.Find("GameCenterManager");
            List<string> heard = new List<string>();
            Action<string> second = text => heard.Add("second " + text);
            Action<string> first = text =>
            {
                heard.Add("first " + text);
                GameCenterManager.reportAchievementDidFinishPairedEvent -= second;
            };
            GameCenterManager.reportAchievementDidFinishPairedEvent += first;
            GameCenterManager.reportAchievementDidFinishPairedEvent += second;
            try
            {
                manager.SendMessage("reportAchievementDidFinish", "one");
                manager.SendMessage("reportAchievementDidFinish", "two");
            }
            finally
            {
                GameCenterManager.reportAchievementDidFinishPairedEvent -= first;
            }
            Assert.Equal("first one,second one,first two", string.Join(",", heard.ToArray()));
        }

        [CorvaTest]
        public static IEnumerator AFailingHandlerEndsThatMessagesDeliveryOnly()
        {
            List<string> heard = new List<string>();
            bool failed = false;
            Action<string> failing = text =>
            {
                heard.Add("failing " + text);
                if (!failed)
                {
                    failed = true;
                    throw new InvalidOperationException("a handler's own fault");
                }
            };
            Action<string> later = text => heard.Add("later " + text);
            Action<string> paired = text => heard.Add("paired " + text);
            GameCenterManager.loadProfilePhotoDidFailEvent += failing;
            GameCenterManager.loadProfilePhotoDidFailEvent += later;
            GameCenterManager.loadProfilePhotoDidFailPairedEvent += paired;
            LogWatch watch = new LogWatch();
            try
            {
                CorvaSendMessage("GameCenterManager", "loadProfilePhotoDidFail", "one");
                CorvaSendMessage("GameCenterManager", "loadProfilePhotoDidFail", "two");
                yield return 1;
            }
            finally
            {
                GameCenterManager.loadProfilePhotoDidFailEvent -= failing;
                GameCenterManager.loadProfilePhotoDidFailEvent -= later;
                GameCenterManager.loadProfilePhotoDidFailPairedEvent -= paired;
            }
            Assert.Equal("failing one,failing two,later two,paired two", string.Join(",", heard.ToArray()));
            Assert.True(watch.Lines.Exists(l => l.Contains("a handler of loadProfilePhotoDidFail failed") && l.Contains("a handler's own fault")));
        }
    }
}

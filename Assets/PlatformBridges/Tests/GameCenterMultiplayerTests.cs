// The multiplayer binding over its natives in the test host, where no network service for matches
// exists: searches and activity queries answer their failure messages, sends answer the error text
// with the joined identifiers in the log, no player is connected, the voice operations do nothing;
// off the phone every default answers. The manager's eighteen messages, queued through the shell's
// CorvaSendMessage as the natives send them, each raise their event with its argument (texts that do
// not read give no count, or an empty score list, never an exception); the logger
// subscribes once per event however often it is enabled.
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
    public static class GameCenterMultiplayerTests
    {
        [DllImport("__Internal")]
        static extern void CorvaSendMessage(string objectName, string methodName, string message);

        const string kNotAvailable = "Multiplayer is not available";

        // The manager a scene would hold; made once, it stays across the tests.
        static GameCenterMultiplayerManager Manager()
        {
            GameObject found = GameObject.Find("GameCenterMultiplayerManager");
            if (found != null)
                return found.GetComponent<GameCenterMultiplayerManager>();
            GameCenterMultiplayerManager made = new GameObject("scene object").AddComponent<GameCenterMultiplayerManager>();
            Assert.Equal("GameCenterMultiplayerManager", made.gameObject.name, "waking renames the object for the messages");
            return made;
        }

        // Adds a recording handler to every event of the manager; answers the removers.
        static List<Action> SubscribeAll(List<string> heard)
        {
            List<Action> removers = new List<Action>();
            foreach (EventInfo info in typeof(GameCenterMultiplayerManager).GetEvents(BindingFlags.Public | BindingFlags.Static))
            {
                string name = info.Name;
                Delegate handler;
                Type type = info.EventHandlerType;
                if (type == typeof(Action))
                    handler = (Action)(() => heard.Add(name));
                else if (type == typeof(Action<int>))
                    handler = (Action<int>)(count => heard.Add(name + " " + count));
                else if (type == typeof(Action<string>))
                    handler = (Action<string>)(text => heard.Add(name + " " + text));
                else
                    handler = (Action<List<GameCenterScore>>)(scores =>
                    {
                        List<string> parts = new List<string>();
                        foreach (GameCenterScore s in scores)
                            parts.Add(s.category + "=" + s.value + " by " + s.playerId);
                        heard.Add(name + " " + string.Join(",", parts.ToArray()));
                    });
                info.AddEventHandler(null, handler);
                removers.Add(() => info.RemoveEventHandler(null, handler));
            }
            Assert.Equal(18, removers.Count, "the manager raises eighteen events");
            return removers;
        }

        static void RemoveAll(List<Action> removers)
        {
            foreach (Action remove in removers)
                remove();
        }

        public static int HandlerCount(string eventName)
        {
            FieldInfo field = typeof(GameCenterMultiplayerManager).GetField("s_" + eventName, BindingFlags.NonPublic | BindingFlags.Static);
            Assert.True(field != null, "the manager keeps the handlers of " + eventName);
            Delegate handlers = (Delegate)field.GetValue(null);
            return handlers == null ? 0 : handlers.GetInvocationList().Length;
        }

        static bool Logged(LogWatch watch, string text)
        {
            return watch.Lines.Exists(l => l.Contains(text));
        }

        [CorvaTest]
        public static IEnumerator OnThisPhoneThereIsNoMatchAndTheSearchesAnswerTheirFailures()
        {
            Manager();
            List<string> heard = new List<string>();
            List<Action> removers = SubscribeAll(heard);
            try
            {
                LogWatch watch = new LogWatch();
                Assert.Equal(kNotAvailable, GameCenterMultiplayerBinding.SendMessageToPeers(new string[] { "a", "b", "c" }, "Board", "Move", "e4", true));
                Assert.True(Logged(watch, "to \"a,b,c\" was not sent"), "the identifiers crossed as one text: " + string.Join("\n", watch.Lines.ToArray()));
                Assert.Equal(kNotAvailable, GameCenterMultiplayerBinding.SendMessageToAllPeers("Board", "Move", "e4", false));
                Assert.Equal(kNotAvailable, GameCenterMultiplayerBinding.SendRawMessageToAllPeers("Board", "Bytes", new byte[] { 1, 2, 3 }, true));
                Assert.True(Logged(watch, "3 bytes for Board.Bytes to every peer"), "object, method and count crossed in order");
                Assert.Equal(kNotAvailable, GameCenterMultiplayerBinding.SendRawMessageToPeers(new string[] { "p" }, "Board", "Bytes", null, true));
                Assert.True(Logged(watch, "0 bytes for Board.Bytes to \"p\""));

                string[] connected = GameCenterMultiplayerBinding.GetAllConnectedPlayerIds();
                Assert.Equal(1, connected.Length, "the empty text splits into one empty identifier");
                Assert.Equal("", connected[0]);
                Assert.False(GameCenterMultiplayerBinding.IsVOIPAllowed());

                Assert.Throws<ArgumentNullException>(() => GameCenterMultiplayerBinding.SendMessageToPeers(null, "Board", "Move", "", true));
                ArgumentException comma = Assert.Throws<ArgumentException>(
                    () => GameCenterMultiplayerBinding.SendRawMessageToPeers(new string[] { "a", "b,c" }, "Board", "Bytes", new byte[1], true));
                Assert.True(comma.Message.Contains("\"b,c\""), comma.Message);

                // Nothing to disconnect from, no voice chat: these send nothing.
                GameCenterMultiplayerBinding.DisconnectFromMatch();
                GameCenterMultiplayerBinding.EnableVoiceChat(true);
                GameCenterMultiplayerBinding.AddAndStartVoiceChatChannel("team");
                GameCenterMultiplayerBinding.StartVoiceChat("team", true);
                GameCenterMultiplayerBinding.EnableMicrophone("team", true);
                GameCenterMultiplayerBinding.SetVolume("team", 0.5f);
                GameCenterMultiplayerBinding.SetMute("team", "a", true);
                GameCenterMultiplayerBinding.ReceiveUpdates("team", true);
                GameCenterMultiplayerBinding.CloseAllOpenVoiceChats();
                GameCenterMultiplayerBinding.CancelProgrammaticMatchRequest();
                GameCenterMultiplayerBinding.ShowFriendRequestController();

                GameCenterMultiplayerBinding.ShowMatchmakerWithMinMaxPlayers(2, 4);
                GameCenterMultiplayerBinding.ShowMatchmakerWithFilters(2, 4, 7u, 0xffff0000u);
                GameCenterMultiplayerBinding.FindMatchProgrammaticallyWithMinMaxPlayers(2, 2);
                GameCenterMultiplayerBinding.FindMatchProgrammaticallyWithFilters(2, 2, 1u, 2u);
                GameCenterMultiplayerBinding.FindAllActivity();
                Assert.Equal(0, heard.Count, "the answers come with the next frame");
                yield return 1;
                Assert.Equal("matchmakerFailedEvent " + kNotAvailable + "\n" +
                             "matchmakerFailedEvent " + kNotAvailable + "\n" +
                             "findMatchProgramaticallyFailedEvent " + kNotAvailable + "\n" +
                             "findMatchProgramaticallyFailedEvent " + kNotAvailable + "\n" +
                             "findAllActivityFailedEvent " + kNotAvailable,
                             string.Join("\n", heard.ToArray()));
            }
            finally
            {
                RemoveAll(removers);
            }
        }

        [CorvaTest]
        public static IEnumerator OffThePhoneEveryOperationAnswersItsDefault()
        {
            Manager();
            List<string> heard = new List<string>();
            List<Action> removers = SubscribeAll(heard);
            LogWatch watch = new LogWatch();
            try
            {
                NativeBinding.SetPlatformForTests(7);
                Assert.Equal("", GameCenterMultiplayerBinding.SendMessageToPeers(new string[] { "a" }, "Board", "Move", "", true));
                Assert.Equal("", GameCenterMultiplayerBinding.SendMessageToAllPeers("Board", "Move", "", true));
                Assert.Equal("", GameCenterMultiplayerBinding.SendRawMessageToAllPeers("Board", "Bytes", new byte[1], true));
                Assert.Equal("", GameCenterMultiplayerBinding.SendRawMessageToPeers(new string[] { "a" }, "Board", "Bytes", new byte[1], true));
                Assert.Equal(0, GameCenterMultiplayerBinding.GetAllConnectedPlayerIds().Length, "an empty array elsewhere");
                Assert.False(GameCenterMultiplayerBinding.IsVOIPAllowed());
                GameCenterMultiplayerBinding.ShowMatchmakerWithMinMaxPlayers(2, 4);
                GameCenterMultiplayerBinding.FindAllActivity();
            }
            finally
            {
                NativeBinding.ClearPlatformForTests();
            }
            try
            {
                yield return 1;
                Assert.Equal(0, heard.Count, "no native was reached: it would have answered");
                Assert.False(Logged(watch, "was not sent"), "nor logged a send");
            }
            finally
            {
                RemoveAll(removers);
            }
        }

        [CorvaTest]
        public static IEnumerator EachMessageRaisesItsEventWithItsArgument()
        {
            Manager();
            string[,] messages =
            {
                { "inviteRequestReceived", "", "inviteRequestReceivedEvent" },
                { "matchmakerWasCancelled", "", "matchmakerWasCancelledEvent" },
                { "friendRequestComposeViewControllerDidFinish", "", "friendRequestComposeViewControllerDidFinishEvent" },
                { "matchmakerFoundMatchWithExpectedPlayerCount", "0", "matchmakerFoundMatchWithExpectedPlayerCountEvent 0" },
                { "findMatchProgramaticallyFinishedWithExpectedPlayerCount", "3", "findMatchProgramaticallyFinishedWithExpectedPlayerCountEvent 3" },
                { "findAllActivityFinished", "0", "findAllActivityFinishedEvent 0" },
                { "findAllActivityForPlayerGroupFinished", "-2", "findAllActivityForPlayerGroupFinishedEvent -2" },
                { "matchmakerFailed", "e1", "matchmakerFailedEvent e1" },
                { "findMatchProgramaticallyFailed", "e2", "findMatchProgramaticallyFailedEvent e2" },
                { "addPlayersToCurrentMatchFailed", "e3", "addPlayersToCurrentMatchFailedEvent e3" },
                { "findAllActivityFailed", "e4", "findAllActivityFailedEvent e4" },
                { "findAllActivityForPlayerGroupFailed", "e5", "findAllActivityForPlayerGroupFailedEvent e5" },
                { "retrieveMatchesBestScoresDidFail", "e6", "retrieveMatchesBestScoresDidFailEvent e6" },
                { "playerDidConnectToMatch", "G:1", "playerDidConnectToMatchEvent G:1" },
                { "playerDidDisconnectFromMatch", "G:2", "playerDidDisconnectFromMatchEvent G:2" },
                { "playerIsSpeaking", "G:3", "playerIsSpeakingEvent G:3" },
                { "playerIsSilent", "G:4", "playerIsSilentEvent G:4" },
                { "retrieveMatchesBestScoresDidLoad", "[{\"category\":\"board\",\"value\":42,\"playerId\":\"G:1\"},{\"category\":\"lap\",\"value\":-7,\"playerId\":\"G:2\"}]",
                  "retrieveMatchesBestScoresDidLoadEvent board=42 by G:1,lap=-7 by G:2" },
            };
            List<string> heard = new List<string>();
            List<Action> removers = SubscribeAll(heard);
            LogWatch watch = new LogWatch();
            try
            {
                for (int i = 0; i < messages.GetLength(0); i++)
                    CorvaSendMessage("GameCenterMultiplayerManager", messages[i, 0], messages[i, 1]);
                // The binding's spelling reaches no handler; counts that do not read raise nothing.
                CorvaSendMessage("GameCenterMultiplayerManager", "findMatchProgrammaticallyFailed", "two m's");
                CorvaSendMessage("GameCenterMultiplayerManager", "findAllActivityFinished", "many");
                CorvaSendMessage("GameCenterMultiplayerManager", "matchmakerFoundMatchWithExpectedPlayerCount", "4294967296");
                CorvaSendMessage("GameCenterMultiplayerManager", "retrieveMatchesBestScoresDidLoad", "{}");
                CorvaSendMessage("GameCenterMultiplayerManager", "retrieveMatchesBestScoresDidLoad", "[1, {\"value\": \"many\"}, not json");
                yield return 1;
                string[] expected = new string[messages.GetLength(0) + 2];
                for (int i = 0; i < messages.GetLength(0); i++)
                    expected[i] = messages[i, 2];
                expected[messages.GetLength(0)] = "retrieveMatchesBestScoresDidLoadEvent ";
                expected[messages.GetLength(0) + 1] = "retrieveMatchesBestScoresDidLoadEvent ";
                Assert.Equal(string.Join("\n", expected), string.Join("\n", heard.ToArray()));
                Assert.True(Logged(watch, "the count of findAllActivityFinished is not a decimal 32-bit integer; no event is raised: \"many\""));
                Assert.True(Logged(watch, "\"4294967296\""), "a count beyond 32 bits does not read either");
                bool noReceiver = false;
                for (int i = 0; i < Native.CapturedConsoleCount(); i++)
                    if (Native.CapturedConsoleLine(i).Contains("does not have receiver for function findMatchProgrammaticallyFailed"))
                        noReceiver = true;
                Assert.True(noReceiver, "the two-m name finds no receiver");
            }
            finally
            {
                RemoveAll(removers);
            }
        }

        [CorvaTest]
        public static IEnumerator TheLoggerSubscribesOncePerEventAndWritesALineForEach()
        {
            Manager();
            EventInfo[] events = typeof(GameCenterMultiplayerManager).GetEvents(BindingFlags.Public | BindingFlags.Static);
            Dictionary<string, int> before = new Dictionary<string, int>();
            foreach (EventInfo info in events)
                before[info.Name] = HandlerCount(info.Name);
            GameObject holder = new GameObject("multiplayer logger");
            try
            {
                GameCenterMultiplayerEventLogger logger = holder.AddComponent<GameCenterMultiplayerEventLogger>();
                logger.enabled = false;
                foreach (EventInfo info in events)
                    Assert.Equal(before[info.Name], HandlerCount(info.Name), "disabled: none of " + info.Name);
                logger.enabled = true;
                logger.enabled = false;
                logger.enabled = true;
                foreach (EventInfo info in events)
                    Assert.Equal(before[info.Name] + 1, HandlerCount(info.Name), "one of " + info.Name);

                LogWatch watch = new LogWatch();
                CorvaSendMessage("GameCenterMultiplayerManager", "matchmakerWasCancelled", "");
                CorvaSendMessage("GameCenterMultiplayerManager", "findAllActivityFinished", "0");
                CorvaSendMessage("GameCenterMultiplayerManager", "playerIsSpeaking", "G:3");
                CorvaSendMessage("GameCenterMultiplayerManager", "retrieveMatchesBestScoresDidLoad", "[{\"category\":\"board\",\"value\":42,\"rank\":1}]");
                yield return 1;
                List<string> lines = watch.Lines.FindAll(l => l.StartsWith("Game center multiplayer: ") || l.StartsWith("<Score>"));
                Assert.Equal("Game center multiplayer: matchmakerWasCancelled\n" +
                             "Game center multiplayer: findAllActivityFinished: 0\n" +
                             "Game center multiplayer: playerIsSpeaking: G:3\n" +
                             "Game center multiplayer: retrieveMatchesBestScoresDidLoad\n" +
                             "<Score> category: board, formattedValue: , date: 1970-01-01 00:00:00, rank: 1, alias: Anonymous, maxRange: 0, value: 42, context: 0",
                             string.Join("\n", lines.ToArray()));
            }
            finally
            {
                CorvaEngine.Object.DestroyImmediate(holder);
            }
            foreach (EventInfo info in events)
                Assert.Equal(before[info.Name], HandlerCount(info.Name), "destroyed: none of " + info.Name);
        }
    }
}

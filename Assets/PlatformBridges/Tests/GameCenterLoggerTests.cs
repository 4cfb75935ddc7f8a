// The game-center event logger on a scene object: one handler on each of the 23 paired events while
// it is enabled (however often it was enabled and disabled), none once it is disabled or destroyed,
// and its lines as the messages arrive through the shell's queue: fixed lines, a fixed text with the
// argument, and a list's line followed by one line per record (an empty list the fixed line only).
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.InteropServices;
using CorvaEngine;
using CorvaTests;
using VantrelTests;

namespace PlatformBridgeTests
{
    public static class GameCenterLoggerTests
    {
        [DllImport("__Internal")]
        static extern void CorvaSendMessage(string objectName, string methodName, string message);

        static List<string> PairedEvents()
        {
            List<string> names = new List<string>();
            foreach (EventInfo info in typeof(GameCenterManager).GetEvents(BindingFlags.Public | BindingFlags.Static))
                if (info.Name.EndsWith("PairedEvent"))
                    names.Add(info.Name);
            Assert.Equal(23, names.Count, "the manager has 23 paired events");
            return names;
        }

        static Dictionary<string, int> Counts(List<string> names)
        {
            Dictionary<string, int> counts = new Dictionary<string, int>();
            foreach (string name in names)
                counts[name] = GameCenterManagerTests.HandlerCount(name);
            return counts;
        }

        [CorvaTest]
        public static IEnumerator EnabledTwiceTheLoggerHoldsOneSubscriptionPerPairedEventAndLogsEach()
        {
            GameCenterManager.EnsureInstance();
            List<string> names = PairedEvents();
            Dictionary<string, int> before = Counts(names);
            GameObject holder = new GameObject("game center logger");
            try
            {
                GameCenterEventLogger logger = holder.AddComponent<GameCenterEventLogger>();
                logger.enabled = false;
                Dictionary<string, int> disabled = Counts(names);
                foreach (string name in names)
                    Assert.Equal(before[name], disabled[name], "disabled: none on " + name);
                logger.enabled = true;
                logger.enabled = false;
                logger.enabled = true;
                Dictionary<string, int> enabled = Counts(names);
                foreach (string name in names)
                    Assert.Equal(before[name] + 1, enabled[name], "enabled again: one on " + name);

                LogWatch watch = new LogWatch();
                CorvaSendMessage("GameCenterManager", "playerDidAuthenticate", "Ann");
                CorvaSendMessage("GameCenterManager", "reportScoreDidFail", "[\"G:1\",\"board\",5]");
                CorvaSendMessage("GameCenterManager", "achievementsDidLoad", "[]");
                CorvaSendMessage("GameCenterManager", "retrieveScoresForPlayerIdDidLoad",
                                 "{\"category\":\"board\",\"scores\":[{\"category\":\"board\",\"value\":42,\"rank\":1,\"alias\":\"Ann\",\"rawDate\":86400}," +
                                 "{\"category\":\"board\",\"value\":7,\"rank\":2,\"alias\":\"Bo\",\"rawDate\":0}]}");
                CorvaSendMessage("GameCenterManager", "resetAchievementsDidFinish", "");
                yield return 1;
                List<string> lines = watch.Lines.FindAll(l => l.StartsWith("Game center: ") || l.StartsWith("<Score>") || l.StartsWith("<Achievement"));
                Assert.Equal("Game center: playerDidAuthenticate\n" +
                             "Game center: reportScoreDidFail: [\"G:1\",\"board\",5]\n" +
                             "Game center: achievementsDidLoad\n" +
                             "Game center: retrieveScoresForPlayerIdDidLoad\n" +
                             "<Score> category: board, formattedValue: , date: 1970-01-02 00:00:00, rank: 1, alias: Ann, maxRange: 0, value: 42, context: 0\n" +
                             "<Score> category: board, formattedValue: , date: 1970-01-01 00:00:00, rank: 2, alias: Bo, maxRange: 0, value: 7, context: 0\n" +
                             "Game center: resetAchievementsDidFinish",
                             string.Join("\n", lines.ToArray()), "the empty achievement list wrote its fixed line only");
            }
            finally
            {
                CorvaEngine.Object.DestroyImmediate(holder);
            }
            Dictionary<string, int> after = Counts(names);
            foreach (string name in names)
                Assert.Equal(before[name], after[name], "destroyed: none left on " + name);
        }
    }
}

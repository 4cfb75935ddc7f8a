// 1,000 score and achievement messages as the game-center natives queue them through the shell's
// CorvaSendMessage (score reports confirmed, achievements confirmed, the player's score lists and
// the service's achievement lists), delivered by the queue's pass to the game-center manager, whose
// paired events reach the score manager and the ticket tracker of a signed-in player; against the
// same messages delivered by the same pass to a receiver whose methods of those names do nothing,
// in the same run, both timed by Google Benchmark; and against a receiver that does only the work
// of the path that is not this project's code: the kit's JSON decode of each list and the same
// debug lines (most of a delivery's time is the runtime allocating and collecting what the kit's
// decode makes, and the log's output). Goal: within 1.5 times that receiver (the old goal, 3 times
// the empty receiver, is printed beside it). The managed bytes each pass allocates are printed
// beside the figures, the empty receiver's (the message texts made managed) as their floor, and
// then where the time goes: each kind of message alone, a debug line, the typed decode of a score
// list and the records of an achievement list.
using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using CorvaEngine;
using CorvaTests;

namespace CorvaTests.Benchmarks
{
    // The baseline's receiver: the manager's four method names, nothing done.
    public class EmptyScoreReceiver : MonoBehaviour
    {
        public void reportScoreDidFinish(string text) { }
        public void reportAchievementDidFinish(string text) { }
        public void retrieveScoresForPlayerIdDidLoad(string text) { }
        public void achievementsDidLoad(string text) { }
    }

    // The second baseline's receiver: the work of a delivery that is not this project's code, done
    // for each message as the manager's path does it. The kit's JSON decode of each list (the
    // typed decode of a score list, the plain list of an achievement list; together most of the
    // managed bytes a pass allocates, and so of the runtime's allocation and collection time) and
    // the very debug lines the handlers write for a message of that kind (the runtime's string
    // marshalling and the log's output), recorded from the manager before the runs.
    public class KitWorkScoreReceiver : MonoBehaviour
    {
        internal static readonly Dictionary<string, string[]> s_Lines = new Dictionary<string, string[]>();

        static void Log(string method)
        {
            string[] lines = s_Lines[method];
            for (int i = 0; i < lines.Length; i++)
                Debug.Log(lines[i]);
        }

        public void reportScoreDidFinish(string text) { Log("reportScoreDidFinish"); }
        public void reportAchievementDidFinish(string text) { Log("reportAchievementDidFinish"); }

        public void retrieveScoresForPlayerIdDidLoad(string text)
        {
            Vantrel.Json.DecodeObject<GameCenterRetrieveScoresResult>(text, null);
            Log("retrieveScoresForPlayerIdDidLoad");
        }

        public void achievementsDidLoad(string text)
        {
            Vantrel.Json.DecodeAsList(text);
            Log("achievementsDidLoad");
        }
    }

    public static class ScoreDeliveryBenchmark
    {
        const int kMessages = 1000;
        const string kPlayer = "G:7";
        const double kGoal = 3.0;
        const double kKitGoal = 1.5;
        const int kLogLines = 1300;

        // Steady messages: nothing they carry changes what the next pass does.
        static void Messages(out string[] methods, out string[] texts)
        {
            methods = new string[kMessages];
            texts = new string[kMessages];
            for (int i = 0; i < kMessages; i++)
            {
                switch (i % 10)
                {
                    case 0: case 3: case 6: case 8:
                        methods[i] = "reportScoreDidFinish";
                        texts[i] = "[\"" + kPlayer + "\",\"arcade.board.Ostrak_Best\"," + (1000 + i) + "]";
                        break;
                    case 1: case 4: case 7:
                        methods[i] = "reportAchievementDidFinish";
                        texts[i] = "played.Ostrak";
                        break;
                    case 2: case 9:
                        methods[i] = "retrieveScoresForPlayerIdDidLoad";
                        texts[i] = "{\"category\":\"arcade.tickets\",\"scores\":[{\"category\":\"" + (i % 20 == 2 ? "arcade.tickets" : "arcade.board.Ostrak_Best") +
                                   "\",\"formattedValue\":\"" + i + "\",\"playerId\":\"" + kPlayer + "\",\"alias\":\"Tess\",\"value\":" + i +
                                   ",\"context\":0,\"rank\":1,\"maxRange\":1,\"isFriend\":false,\"rawDate\":86400}]}";
                        break;
                    default:
                        methods[i] = "achievementsDidLoad";
                        texts[i] = "[{\"identifier\":\"played.Ostrak\",\"completed\":false,\"hidden\":false,\"lastReportedDate\":86400,\"percentComplete\":50}]";
                        break;
                }
            }
        }

        // The best of the rounds of the loop, in nanoseconds per operation, and the managed bytes
        // the last round allocated per operation; the host's captured log emptied before each.
        static void Measure(string what, int operations, Action loop)
        {
            loop();
            double best = double.MaxValue;
            long bytes = 0;
            for (int round = 0; round < Figures.kRounds; round++)
            {
                Native.ClearCapturedLog();
                long before = GC.GetAllocatedBytesForCurrentThread();
                best = Math.Min(best, Figures.Seconds(loop));
                bytes = GC.GetAllocatedBytesForCurrentThread() - before;
            }
            Native.ClearCapturedLog();
            Figures.Report("    " + what + ": " + Figures.Format(Figures.NanosecondsPer(best, operations)) + " ns, " +
                           Figures.Format((double)bytes / operations) + " managed bytes");
        }

        // Where the time goes: each kind of message alone, then the debug lines the handlers write
        // (1,300 a pass: one per report and list header, one per listed record, the tracker's line
        // for the achievements) and the typed decode of one score list, each alone.
        static void Breakdown(string[] methods, string[] texts)
        {
            Figures.Report("  each kind alone, a message through the manager:");
            foreach (int first in new int[] { 0, 1, 2, 5 })
            {
                string[] sameMethods = new string[kMessages], sameTexts = new string[kMessages];
                for (int i = 0; i < kMessages; i++)
                {
                    sameMethods[i] = methods[first];
                    sameTexts[i] = texts[first];
                }
                Measure(methods[first], kMessages, () => Native.DeliverMessagesOnce("GameCenterManager", sameMethods, sameTexts));
            }
            Figures.Report("  parts of that, alone:");
            string line = "ScoreManager: score reported: " + texts[0];
            Measure("a debug line", kLogLines, () =>
            {
                for (int i = 0; i < kLogLines; i++)
                    Debug.Log(line);
            });
            string scores = texts[2];
            Measure("the kit's typed decode of a one-score list", kMessages, () =>
            {
                for (int i = 0; i < kMessages; i++)
                    Vantrel.Json.DecodeObject<GameCenterRetrieveScoresResult>(scores, null);
            });
            string achievements = texts[5];
            Measure("the records of a one-achievement list", kMessages, () =>
            {
                for (int i = 0; i < kMessages; i++)
                    GameCenterAchievement.ListFromJson(achievements);
            });
        }

        // The debug lines the manager's path writes for one message of each kind, as logged.
        static void RecordLines(string[] methods, string[] texts)
        {
            KitWorkScoreReceiver.s_Lines.Clear();
            foreach (int first in new int[] { 0, 1, 2, 5 })
            {
                Native.ClearCapturedLog();
                Assert.True(Native.DeliverMessagesOnce("GameCenterManager", new string[] { methods[first] }, new string[] { texts[first] }),
                            "one " + methods[first] + " delivered");
                string[] lines = new string[Native.CapturedLogCount()];
                for (int i = 0; i < lines.Length; i++)
                    lines[i] = Native.CapturedLogMessage(i);
                Assert.True(lines.Length > 0, methods[first] + " writes its debug lines");
                KitWorkScoreReceiver.s_Lines[methods[first]] = lines;
            }
            Native.ClearCapturedLog();
        }

        static long AllocatedBy(string objectName, string[] methods, string[] texts)
        {
            long before = GC.GetAllocatedBytesForCurrentThread();
            Assert.True(Native.DeliverMessagesOnce(objectName, methods, texts), "the batch was delivered");
            return GC.GetAllocatedBytesForCurrentThread() - before;
        }

        [CorvaTest]
        public static IEnumerator DeliveryToTheScoreManagerAndTrackerAgainstAnEmptyReceiver()
        {
            PlayerPrefs.DeleteAll();
            string folder = Path.Combine(Path.GetTempPath(), "corva-score-delivery-" + Guid.NewGuid().ToString("N"));
            Directory.CreateDirectory(folder);
            Assert.Equal(null, Native.UseLocalGameService(Path.Combine(folder, "GameService.sqlite"), kPlayer, "Tess"));
            TicketTracker tracker = new GameObject("TicketTracker").AddComponent<TicketTracker>();
            GameObject empty = new GameObject("EmptyScoreReceiver");
            empty.AddComponent<EmptyScoreReceiver>();
            GameObject kitWork = new GameObject("KitWorkScoreReceiver");
            kitWork.AddComponent<KitWorkScoreReceiver>();
            try
            {
                Assert.True(ScoreManager.Instance != null);
                yield return 5;
                Assert.Equal(kPlayer, tracker.playerId, "signed in");
                tracker.ticketTotal = 1000000;
                string[] methods, texts;
                Messages(out methods, out texts);
                // Warm: every path compiled, the preferences' entries made.
                AllocatedBy("GameCenterManager", methods, texts);
                RecordLines(methods, texts);
                AllocatedBy("EmptyScoreReceiver", methods, texts);
                AllocatedBy("KitWorkScoreReceiver", methods, texts);
                Native.ClearCapturedLog();
                long managerBytes = AllocatedBy("GameCenterManager", methods, texts);
                long emptyBytes = AllocatedBy("EmptyScoreReceiver", methods, texts);
                long kitBytes = AllocatedBy("KitWorkScoreReceiver", methods, texts);
                Native.ClearCapturedLog();

                double managerNs, emptyNs, againNs, kitNs;
                Assert.True(Native.RunMessageDeliveryBenchmark("GameCenterManager", "EmptyScoreReceiver", methods, texts, out managerNs, out emptyNs),
                            "both runs reported");
                Assert.True(Native.RunMessageDeliveryBenchmark("GameCenterManager", "KitWorkScoreReceiver", methods, texts, out againNs, out kitNs),
                            "both runs against the kit's work reported");
                double ratio = managerNs / emptyNs;
                double kitRatio = againNs / kitNs;

                Figures.Report("score and achievement delivery, " + kMessages + " messages a pass:");
                Figures.Report("  through the manager to the score manager and tracker: " + Figures.Format(managerNs) + " ns a message, " +
                               Figures.Format((double)managerBytes / kMessages) + " managed bytes a message");
                Figures.Report("  to an empty receiver (baseline): " + Figures.Format(emptyNs) + " ns a message, " +
                               Figures.Format((double)emptyBytes / kMessages) + " managed bytes a message");
                Figures.Report("  through the manager, again: " + Figures.Format(againNs) + " ns a message");
                Figures.Report("  the kit's decodes and the same debug lines, alone (baseline): " + Figures.Format(kitNs) + " ns a message, " +
                               Figures.Format((double)kitBytes / kMessages) + " managed bytes a message");
                Breakdown(methods, texts);
                // Not a goal any more: the empty receiver leaves out the kit's decodes and the debug
                // lines, which are most of the time (the runtime's allocator, its collections and
                // memset, and the log's output); printed as before.
                Figures.Report("  against the empty receiver: " + Figures.Format(ratio) + "x (the old goal, " + Figures.Format(kGoal) + "x)");
                Figures.Report("  the manager's delivery " + Figures.Format(againNs) + " ns, the kit's decodes and the same debug lines " +
                               Figures.Format(kitNs) + " ns: " + Figures.Format(kitRatio) + "x");
                Figures.Goal(kitRatio <= kKitGoal, "the manager's delivery within " + Figures.Format(kKitGoal) +
                             "x the kit's decodes and the same debug lines (" + Figures.Format(kitRatio) + "x)");
                Assert.Equal(1000000L, tracker.ticketTotal, "no list carried a larger total");
                Figures.FailOnMissedGoals();
            }
            finally
            {
                CorvaEngine.Object.DestroyImmediate(empty);
                CorvaEngine.Object.DestroyImmediate(kitWork);
                CorvaEngine.Object.DestroyImmediate(tracker.gameObject);
                ScoreManager live = (ScoreManager)CorvaEngine.Object.FindObjectOfType(typeof(ScoreManager));
                if (live != null)
                    CorvaEngine.Object.DestroyImmediate(live.gameObject);
                Native.RemoveTestGameService();
                Directory.Delete(folder, true);
            }
        }
    }
}

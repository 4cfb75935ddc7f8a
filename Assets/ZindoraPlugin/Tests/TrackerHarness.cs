// What the tracker tests share: the recording server, a fresh tracker pointed at it, waits that
// run frames until the server saw what a test expects, and the recorded pairs in order.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using CorvaEngine;
using CorvaTests;
using ZindoraPlugin;

namespace ZindoraTests
{
    public static class TrackerHarness
    {
        static RecordingServer s_Server;
        public const long kApplication = 4242424242L;
        // Real time a transfer may take; frames of the host take none of their own.
        const double kTransferSeconds = 20.0;

        public static RecordingServer Server
        {
            get
            {
                if (s_Server == null)
                    s_Server = new RecordingServer(0);
                return s_Server;
            }
        }

        public static void UseServer(RecordingServer server)
        {
            s_Server = server;
        }

        // The preferences of this run: CORVA_PREFERENCE_FILE, fresh or as an earlier run left it.
        public static string OpenPreferences(bool fresh)
        {
            string path = Environment.GetEnvironmentVariable("CORVA_PREFERENCE_FILE");
            Assert.True(!string.IsNullOrEmpty(path), "CORVA_PREFERENCE_FILE names the preference file");
            if (fresh)
            {
                Directory.CreateDirectory(Path.GetDirectoryName(path));
                foreach (string suffix in new[] { "", "-wal", "-shm" })
                    File.Delete(path + suffix);
            }
            Assert.Equal(null, Native.UsePreferenceFile(path), "opening " + path);
            return path;
        }

        static GameObject s_Object;

        // A new tracker (the one before it destroyed first) whose production address is the server.
        public static IEnumerator NewTracker(Action<ClockedTracker> take)
        {
            if (s_Object != null)
            {
                CorvaEngine.Object.Destroy(s_Object);
                yield return 1;
            }
            s_Object = new GameObject("Tracker");
            ClockedTracker tracker = s_Object.AddComponent<ClockedTracker>();
            tracker.productionUrl = Server.Url;
            tracker.SetTestMode(false);
            tracker.debugLog = true;
            take(tracker);
        }

        // Frames until the server has seen count requests (more may come) or real time runs out.
        public static IEnumerator UntilServerSaw(int count)
        {
            Stopwatch clock = Stopwatch.StartNew();
            while (Server.Targets.Count < count && clock.Elapsed.TotalSeconds < kTransferSeconds)
                yield return 1;
            Assert.True(Server.Targets.Count >= count, "the server saw " + count + " requests: " + string.Join(" | ", Server.Targets.ToArray()));
        }

        // Frames until the tracker has sent everything it holds (each send is recorded activity).
        public static IEnumerator UntilSent(ZindoraPlugin.ZindoraTracker tracker)
        {
            Stopwatch clock = Stopwatch.StartNew();
            while (tracker.PendingRequests().Length > 0 && clock.Elapsed.TotalSeconds < kTransferSeconds)
                yield return 1;
            Assert.Equal(0, tracker.PendingRequests().Length, "everything sent");
            yield return 1;
        }

        public static IEnumerator Frames(int count)
        {
            for (int i = 0; i < count; ++i)
                yield return 1;
        }

        public static IEnumerator RealTime(double seconds)
        {
            Stopwatch clock = Stopwatch.StartNew();
            while (clock.Elapsed.TotalSeconds < seconds)
                yield return 1;
        }

        public static string Names(string target)
        {
            List<string> names = new List<string>();
            foreach (KeyValuePair<string, string> pair in RecordingServer.PairsOf(target))
                names.Add(pair.Key);
            return string.Join(",", names.ToArray());
        }

        public static string Value(string target, string name)
        {
            foreach (KeyValuePair<string, string> pair in RecordingServer.PairsOf(target))
                if (pair.Key == name)
                    return pair.Value;
            return null;
        }

        public static string Paths()
        {
            List<string> paths = new List<string>();
            foreach (string target in Server.Targets)
                paths.Add(RecordingServer.PathOf(target));
            return string.Join(",", paths.ToArray());
        }

        public static double Milliseconds(DateTime utc)
        {
            return (utc - new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc)).TotalMilliseconds;
        }

        public static double Seconds(DateTime utc)
        {
            return (utc - new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc)).TotalSeconds;
        }
    }
}

// The saved queue across launches: one run of the host makes reports while the server is down and
// pauses; the next run, over the same preference file and a server on the same port, sends them
// in order before its own session report. The runtime starts once per process, hence two runs.
using System;
using System.Collections;
using System.Globalization;
using System.IO;
using CorvaEngine;
using CorvaTests;
using ZindoraPlugin;

namespace ZindoraTests
{
    public static class FirstRun
    {
        [CorvaTest]
        public static IEnumerator ReportsWaitUnderTheSavedQueueKeyWhenTheRunEnds()
        {
            return ReportsWaitUnderTheSavedQueueKeyWhenTheRunEndsSteps();
        }

        static IEnumerator ReportsWaitUnderTheSavedQueueKeyWhenTheRunEndsSteps()
        {
            string preferences = TrackerHarness.OpenPreferences(true);
            ClockedTracker.s_Now = new DateTime(2026, 1, 9, 12, 0, 0, DateTimeKind.Utc);
            ClockedTracker tracker = null;
            yield return TrackerHarness.NewTracker(t => tracker = t);
            File.WriteAllText(Path.Combine(Path.GetDirectoryName(preferences), "port"), TrackerHarness.Server.Port.ToString(CultureInfo.InvariantCulture));
            tracker.StartWithUser(TrackerHarness.kApplication, "player");
            yield return TrackerHarness.UntilServerSaw(1);
            yield return TrackerHarness.RealTime(0.2);
            File.WriteAllText(Path.Combine(Path.GetDirectoryName(preferences), "session"),
                              TrackerHarness.Value(TrackerHarness.Server.Targets[0], "sid"));
            TrackerHarness.Server.Down();
            tracker.ReportIdEvent(1);
            tracker.ReportIdEvent(2);
            yield return TrackerHarness.RealTime(0.3);
            tracker.SendMessage("OnApplicationPause", true);
            Assert.Equal(3, PlayerPrefs.GetString(ZindoraTracker.kSavedQueueKey).Split('\n').Length, "two reports and the pause saved");
        }
    }

    public static class SecondRun
    {
        [CorvaTest]
        public static IEnumerator TheNextRunSendsThemInOrderBeforeItsOwnReports()
        {
            return TheNextRunSendsThemInOrderBeforeItsOwnReportsSteps();
        }

        static IEnumerator TheNextRunSendsThemInOrderBeforeItsOwnReportsSteps()
        {
            string preferences = TrackerHarness.OpenPreferences(false);
            string folder = Path.GetDirectoryName(preferences);
            int port = int.Parse(File.ReadAllText(Path.Combine(folder, "port")), CultureInfo.InvariantCulture);
            TrackerHarness.UseServer(new RecordingServer(port));
            Assert.Equal(3, PlayerPrefs.GetString(ZindoraTracker.kSavedQueueKey).Split('\n').Length, "the earlier run's queue");
            // Two minutes after the earlier run's pause: the session continues.
            ClockedTracker.s_Now = new DateTime(2026, 1, 9, 12, 2, 0, DateTimeKind.Utc);
            ClockedTracker tracker = null;
            yield return TrackerHarness.NewTracker(t => tracker = t);
            tracker.StartWithUser(TrackerHarness.kApplication, "player");
            yield return TrackerHarness.UntilServerSaw(4);
            yield return TrackerHarness.RealTime(0.3);
            Assert.Equal("/event/id,/event/id,/pause,/session/continue", TrackerHarness.Paths(), "the saved ones first, in order");
            Assert.Equal("1", TrackerHarness.Value(TrackerHarness.Server.Targets[0], "sid"), "the first report");
            Assert.Equal("2", TrackerHarness.Value(TrackerHarness.Server.Targets[1], "sid"), "the second");
            string earlier = File.ReadAllText(Path.Combine(folder, "session"));
            Assert.Equal(earlier, TrackerHarness.Value(TrackerHarness.Server.Targets[2], "sid"), "the pause of the earlier session");
            Assert.NotEqual(earlier, TrackerHarness.Value(TrackerHarness.Server.Targets[3], "sid"), "the session identifier lives only in memory");
            Assert.Equal("", PlayerPrefs.GetString(ZindoraTracker.kSavedQueueKey), "nothing left saved");
        }
    }
}

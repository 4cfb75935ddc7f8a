// The tracker against a real server on 127.0.0.1: session start and continue by the minutes since
// the last activity, taps and the heartbeat, pause and resume, the queue kept while the server is
// down and sent in order afterwards, a user change, a slow request, refused and damaged
// preferences, and the pairs of every report in order.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using CorvaEngine;
using CorvaTests;
using VantrelTests;
using ZindoraPlugin;

namespace ZindoraTests
{
    public static class TrackerTests
    {
        const string kFullSet = "ts,app,uid,user,sid,iid,kit,v";
        const string kShortSet = "ts,app,uid,kit,v,session";
        const string kHeartbeatPairs = "start,seq,kind,clicks,total,bg,idle,hb";
        static readonly DateTime s_Noon = new DateTime(2026, 1, 9, 12, 0, 0, DateTimeKind.Utc);
        static bool s_Opened;

        static ClockedTracker s_Tracker;
        static float s_StartTime;

        static IEnumerator Fresh(bool clearPreferences)
        {
            if (!s_Opened)
            {
                TrackerHarness.OpenPreferences(true);
                s_Opened = true;
            }
            if (clearPreferences)
                PlayerPrefs.DeleteAll();
            ClockedTracker.s_Now = s_Noon;
            TrackerHarness.Server.Holding = false;
            yield return TrackerHarness.NewTracker(t => s_Tracker = t);
            TrackerHarness.Server.Clear();
        }

        static void StoreLastActivity(DateTime when)
        {
            PlayerPrefs.SetString(ZindoraTracker.kLastActivityKey, TrackerHarness.Seconds(when).ToString(CultureInfo.InvariantCulture));
        }

        static string Ms(DateTime when)
        {
            return TrackerHarness.Milliseconds(when).ToString("F0", CultureInfo.InvariantCulture);
        }

        [CorvaTest]
        public static IEnumerator AFirstRunStartsANewSession()
        {
            return AFirstRunStartsANewSessionSteps();
        }

        static IEnumerator AFirstRunStartsANewSessionSteps()
        {
            yield return Fresh(true);
            Assert.Equal(20f, s_Tracker.requestTimeout, "20 seconds a request");
            Assert.False(s_Tracker.isStarted, "not started yet");
            s_Tracker.StartWithUser(TrackerHarness.kApplication, "player");
            Assert.True(s_Tracker.isStarted, "started");
            yield return TrackerHarness.UntilServerSaw(1);
            string target = TrackerHarness.Server.Targets[0];
            Assert.Equal("/session/start", RecordingServer.PathOf(target), "the session-start path");
            Assert.Equal("tz," + kFullSet, TrackerHarness.Names(target), "its pairs in order");
            Assert.Equal("-60", TrackerHarness.Value(target, "tz"), "one hour ahead of UTC");
            Assert.Equal(Ms(s_Noon), TrackerHarness.Value(target, "ts"), "the event time in milliseconds");
            Assert.Equal("4242424242", TrackerHarness.Value(target, "app"), "the application");
            Assert.Equal("player", TrackerHarness.Value(target, "uid"), "the user");
            Assert.Equal("player", TrackerHarness.Value(target, "user"), "the user again");
            Assert.Equal("corva", TrackerHarness.Value(target, "kit"), "fixed");
            Assert.Equal("1", TrackerHarness.Value(target, "v"), "fixed");
            long sid, iid;
            Assert.True(long.TryParse(TrackerHarness.Value(target, "sid"), NumberStyles.Integer, CultureInfo.InvariantCulture, out sid), "a numeric session");
            Assert.True(long.TryParse(TrackerHarness.Value(target, "iid"), NumberStyles.Integer, CultureInfo.InvariantCulture, out iid), "a numeric instance");
            Assert.NotEqual(sid, iid, "two identifiers");
            Assert.Equal("player", PlayerPrefs.GetString(ZindoraTracker.kLastUserKey), "the user is remembered");
            yield return 2;
            Assert.Equal(TrackerHarness.Seconds(s_Noon).ToString(CultureInfo.InvariantCulture),
                         PlayerPrefs.GetString(ZindoraTracker.kLastActivityKey), "a sent request is activity");
        }

        [CorvaTest]
        public static IEnumerator TheMinutesSinceTheLastActivityChooseStartOrContinue()
        {
            return TheMinutesSinceTheLastActivityChooseStartOrContinueSteps();
        }

        static IEnumerator TheMinutesSinceTheLastActivityChooseStartOrContinueSteps()
        {
            // Minutes before now of the stored activity (null: a damaged text), and the path.
            object[] minutes = { 2.0, 3.0, 4.0, 0.0, 3.0001, 0.5, -1.0, null };
            string[] paths = { "continue", "continue", "start", "start", "start", "continue", "start", "continue" };
            for (int i = 0; i < minutes.Length; ++i)
            {
                yield return Fresh(true);
                PlayerPrefs.SetString(ZindoraTracker.kLastUserKey, "player");
                if (minutes[i] == null)
                    PlayerPrefs.SetString(ZindoraTracker.kLastActivityKey, "yesterday-ish");
                else
                    StoreLastActivity(s_Noon.AddMinutes(-(double)minutes[i]));
                s_Tracker.StartWithUser(TrackerHarness.kApplication, "player");
                yield return TrackerHarness.UntilServerSaw(1);
                string target = TrackerHarness.Server.Targets[0];
                Assert.Equal("/session/" + paths[i], RecordingServer.PathOf(target), (minutes[i] ?? "damaged") + " minutes");
                Assert.Equal("tz," + kFullSet, TrackerHarness.Names(target), "pairs of " + paths[i]);
            }
        }

        [CorvaTest]
        public static IEnumerator AContinuedSessionKeepsTheSessionItHolds()
        {
            return AContinuedSessionKeepsTheSessionItHoldsSteps();
        }

        static IEnumerator AContinuedSessionKeepsTheSessionItHoldsSteps()
        {
            yield return Fresh(true);
            s_Tracker.StartWithUser(TrackerHarness.kApplication, "player");
            yield return TrackerHarness.UntilServerSaw(1);
            yield return TrackerHarness.UntilSent(s_Tracker);
            string first = TrackerHarness.Value(TrackerHarness.Server.Targets[0], "sid");
            ClockedTracker.s_Now = s_Noon.AddMinutes(2);
            s_Tracker.StartWithUser(TrackerHarness.kApplication, "player");
            yield return TrackerHarness.UntilServerSaw(2);
            string second = TrackerHarness.Server.Targets[1];
            Assert.Equal("/session/continue", RecordingServer.PathOf(second), "two minutes later");
            Assert.Equal(first, TrackerHarness.Value(second, "sid"), "the same session");
            Assert.NotEqual(TrackerHarness.Value(TrackerHarness.Server.Targets[0], "iid"), TrackerHarness.Value(second, "iid"), "a new instance");
        }

        static void Finger(int identity, int phase)
        {
            Native.TouchEvent(identity, phase, 10f * identity, 20f, 1);
        }

        [CorvaTest]
        public static IEnumerator TapsAreCountedByTheFirstTouchAndReportedByTheHeartbeat()
        {
            return TapsAreCountedByTheFirstTouchAndReportedByTheHeartbeatSteps();
        }

        static IEnumerator TapsAreCountedByTheFirstTouchAndReportedByTheHeartbeatSteps()
        {
            yield return Fresh(true);
            Native.ClearTouches();
            s_Tracker.StartWithUser(TrackerHarness.kApplication, "player");
            s_StartTime = Time.time;
            yield return TrackerHarness.UntilServerSaw(1);
            // Five single taps.
            for (int tap = 0; tap < 5; ++tap)
            {
                Finger(1, 0);
                Native.EndTouchFrame();
                yield return 1;
                Finger(1, 3);
                Native.EndTouchFrame();
                yield return 1;
                Native.EndTouchFrame();
                yield return 1;
            }
            // Two fingers landing in one frame: one tap.
            Finger(1, 0);
            Finger(2, 0);
            Native.EndTouchFrame();
            yield return 1;
            // A second finger while the first rests: no tap.
            Native.EndTouchFrame();
            yield return 1;
            Finger(3, 0);
            Native.EndTouchFrame();
            yield return 1;
            Finger(1, 3);
            Finger(2, 3);
            Finger(3, 3);
            Native.EndTouchFrame();
            yield return 1;
            Native.ClearTouches();

            // The heartbeat 60 seconds after the start, on the fake clock: none before.
            float started = s_StartTime;
            while (TrackerHarness.Server.Targets.Count < 2 && Time.time - started < 59.9f)
                yield return 1;
            Assert.Equal(1, TrackerHarness.Server.Targets.Count, "no heartbeat before 60 s");
            while (TrackerHarness.Server.Targets.Count < 2 && Time.time - started < 70f)
                yield return 1;
            yield return TrackerHarness.UntilServerSaw(2);
            string beat = TrackerHarness.Server.Targets[1];
            Assert.Equal("/heartbeat", RecordingServer.PathOf(beat), "the heartbeat");
            Assert.Equal(kHeartbeatPairs + "," + kFullSet, TrackerHarness.Names(beat), "its pairs in order");
            Assert.Equal("6", TrackerHarness.Value(beat, "clicks"), "five taps and one for two fingers");
            Assert.Equal("6", TrackerHarness.Value(beat, "total"), "the total");
            Assert.Equal("1", TrackerHarness.Value(beat, "seq"), "the first");
            Assert.Equal(Ms(s_Noon), TrackerHarness.Value(beat, "start"), "the session start");
            Assert.Equal("beat", TrackerHarness.Value(beat, "kind"), "fixed");
            Assert.Equal(TrackerHarness.Value(beat, "bg"), TrackerHarness.Value(beat, "idle"), "two names, one value");

            // The next one counts from 0.
            Finger(1, 0);
            Native.EndTouchFrame();
            yield return 1;
            Native.ClearTouches();
            started = Time.time;
            while (TrackerHarness.Server.Targets.Count < 3 && Time.time - started < 70f)
                yield return 1;
            yield return TrackerHarness.UntilServerSaw(3);
            string next = TrackerHarness.Server.Targets[2];
            Assert.Equal("1", TrackerHarness.Value(next, "clicks"), "one tap since");
            Assert.Equal("7", TrackerHarness.Value(next, "total"), "seven in all");
            Assert.Equal("2", TrackerHarness.Value(next, "seq"), "the second");
        }

        [CorvaTest]
        public static IEnumerator ReportsMadeWhileTheServerIsDownAreSavedOnPauseAndSentInOrderOnResume()
        {
            return ReportsMadeWhileTheServerIsDownAreSavedOnPauseAndSentInOrderOnResumeSteps();
        }

        static IEnumerator ReportsMadeWhileTheServerIsDownAreSavedOnPauseAndSentInOrderOnResumeSteps()
        {
            yield return Fresh(true);
            s_Tracker.StartWithUser(TrackerHarness.kApplication, "player");
            yield return TrackerHarness.UntilSent(s_Tracker);
            TrackerHarness.Server.Clear();
            TrackerHarness.Server.Down();
            try
            {
                s_Tracker.ReportIdEvent(1, "one");
                yield return TrackerHarness.RealTime(0.3);
                s_Tracker.ReportItemEvent(2, "two");
                yield return TrackerHarness.RealTime(0.3);
                s_Tracker.ReportPairEvent(3, 4, "three");
                yield return TrackerHarness.RealTime(0.3);
                Assert.Equal(3, s_Tracker.PendingRequests().Length, "all three wait");
                ClockedTracker.s_Now = s_Noon.AddSeconds(30);
                s_Tracker.SendMessage("OnApplicationPause", true);
                Assert.Equal(0, s_Tracker.PendingRequests().Length, "saved, so no longer in memory");
                string[] saved = PlayerPrefs.GetString(ZindoraTracker.kSavedQueueKey).Split('\n');
                Assert.Equal(4, saved.Length, "four saved");
                string[] expected = { "/event/id", "/event/item", "/event/pair", "/pause" };
                for (int i = 0; i < 4; ++i)
                    Assert.Equal(TrackerHarness.Server.Url.TrimEnd('/') + expected[i], RecordingServer.PathOf(saved[i]), "saved in order");
                Assert.Equal(kHeartbeatPairs + "," + kFullSet, TrackerHarness.Names(saved[3]), "the pause's pairs");
                Assert.Equal("1", TrackerHarness.Value(saved[3], "seq"), "the pause counts");
                Assert.Equal(TrackerHarness.Seconds(s_Noon.AddSeconds(30)).ToString(CultureInfo.InvariantCulture),
                             PlayerPrefs.GetString(ZindoraTracker.kLastActivityKey), "the pause is activity");
                yield return TrackerHarness.RealTime(0.3);
            }
            finally
            {
                TrackerHarness.Server.Up();
            }
            Assert.Equal(0, TrackerHarness.Server.Targets.Count, "nothing reached the server while it was down");
            ClockedTracker.s_Now = s_Noon.AddSeconds(90);
            s_Tracker.SendMessage("OnApplicationPause", false);
            yield return TrackerHarness.UntilServerSaw(5);
            yield return TrackerHarness.RealTime(0.3);
            Assert.Equal("/event/id,/event/item,/event/pair,/pause,/resume", TrackerHarness.Paths(), "sent in the order they were made, once each");
            string resume = TrackerHarness.Server.Targets[4];
            Assert.Equal("start,paused," + "seq," + kFullSet, TrackerHarness.Names(resume), "the resume's pairs");
            Assert.Equal(Ms(s_Noon.AddSeconds(30)), TrackerHarness.Value(resume, "paused"), "the pause time");
            Assert.Equal("", PlayerPrefs.GetString(ZindoraTracker.kSavedQueueKey), "the saved queue is emptied");
        }

        [CorvaTest]
        public static IEnumerator AnotherUserClearsTheQueueAndBeginsANewSession()
        {
            return AnotherUserClearsTheQueueAndBeginsANewSessionSteps();
        }

        static IEnumerator AnotherUserClearsTheQueueAndBeginsANewSessionSteps()
        {
            yield return Fresh(true);
            s_Tracker.StartWithUser(TrackerHarness.kApplication, "player");
            yield return TrackerHarness.UntilSent(s_Tracker);
            TrackerHarness.Server.Clear();
            TrackerHarness.Server.Down();
            try
            {
                s_Tracker.ReportIdEvent(1);
                s_Tracker.ReportIdEvent(2);
                yield return TrackerHarness.RealTime(0.3);
                Assert.Equal(2, s_Tracker.PendingRequests().Length, "two wait");
                ClockedTracker.s_Now = s_Noon.AddMinutes(1);
                s_Tracker.ChangeUser("other");
                Assert.Equal(1, s_Tracker.PendingRequests().Length, "only the new session's start");
                Assert.Equal("other", s_Tracker.userId, "the new user");
                yield return TrackerHarness.RealTime(0.3);
            }
            finally
            {
                TrackerHarness.Server.Up();
            }
            s_Tracker.ReportIdEvent(3);
            yield return TrackerHarness.UntilServerSaw(2);
            yield return TrackerHarness.RealTime(0.2);
            Assert.Equal("/session/start,/event/id", TrackerHarness.Paths(), "the old reports are gone");
            Assert.Equal("other", TrackerHarness.Value(TrackerHarness.Server.Targets[0], "uid"), "for the new user");
            Assert.Equal("3", TrackerHarness.Value(TrackerHarness.Server.Targets[1], "sid"), "then the new report");

            // A start with another user than the last start's: the saved queue and the activity go.
            yield return Fresh(false);
            PlayerPrefs.SetString(ZindoraTracker.kSavedQueueKey, TrackerHarness.Server.Url + "event/id?sid=9");
            StoreLastActivity(s_Noon.AddMinutes(-1));
            s_Tracker.StartWithUser(TrackerHarness.kApplication, "third");
            yield return TrackerHarness.UntilServerSaw(1);
            yield return TrackerHarness.RealTime(0.2);
            Assert.Equal("/session/start", TrackerHarness.Paths(), "a new session, nothing of the old user's");
            Assert.True(s_Tracker.isStarted, "started");
            s_Tracker.Reset();
            Assert.True(s_Tracker.isStarted, "Reset leaves started set");
        }

        [CorvaTest]
        public static IEnumerator ARequestSlowerThanTheTimeoutStaysFirstAndIsDropped()
        {
            return ARequestSlowerThanTheTimeoutStaysFirstAndIsDroppedSteps();
        }

        static IEnumerator ARequestSlowerThanTheTimeoutStaysFirstAndIsDroppedSteps()
        {
            yield return Fresh(true);
            s_Tracker.requestTimeout = 0.5f;
            TrackerHarness.Server.Holding = true;
            try
            {
                s_Tracker.StartWithUser(TrackerHarness.kApplication, "player");
                yield return TrackerHarness.UntilServerSaw(1);
                // 0.5 s of the fake clock: 30 frames; then the request is dropped.
                yield return 35;
                Assert.Equal(1, s_Tracker.PendingRequests().Length, "it stays in the queue");
                yield return TrackerHarness.RealTime(1.0);
                Assert.Equal(1, TrackerHarness.Server.Abandoned.Count, "the timed-out request was dropped, not left running");
            }
            finally
            {
                TrackerHarness.Server.Holding = false;
            }
            s_Tracker.ReportIdEvent(5);
            yield return TrackerHarness.UntilServerSaw(3);
            yield return TrackerHarness.RealTime(0.3);
            Assert.Equal("/session/start,/session/start,/event/id", TrackerHarness.Paths(), "the slow one first, then the next");
            Assert.Equal(0, s_Tracker.PendingRequests().Length, "both sent");
        }

        [CorvaTest]
        public static IEnumerator RefusedPreferencesKeepTheRequestsInMemory()
        {
            return RefusedPreferencesKeepTheRequestsInMemorySteps();
        }

        static IEnumerator RefusedPreferencesKeepTheRequestsInMemorySteps()
        {
            yield return Fresh(true);
            s_Tracker.StartWithUser(TrackerHarness.kApplication, "player");
            yield return TrackerHarness.UntilSent(s_Tracker);
            TrackerHarness.Server.Clear();
            // The store refuses a text it cannot keep whole: an address with an unpaired surrogate.
            s_Tracker.productionUrl = TrackerHarness.Server.Url + "\ud800/";
            s_Tracker.SetTestMode(false);
            s_Tracker.ReportIdEvent(1);
            yield return TrackerHarness.RealTime(0.3);
            Assert.Equal(1, s_Tracker.PendingRequests().Length, "the report waits");
            LogWatch log = new LogWatch();
            s_Tracker.SendMessage("OnApplicationPause", true);
            Assert.Equal(2, s_Tracker.PendingRequests().Length, "the event and the pause are kept");
            Assert.Equal("", PlayerPrefs.GetString(ZindoraTracker.kSavedQueueKey, ""), "nothing half-saved");
            bool warned = false;
            foreach (string line in log.Lines)
                warned |= line.Contains("could not save 2 waiting requests");
            Assert.True(warned, "the failure is logged: " + string.Join(" / ", log.Lines.ToArray()));
            yield return TrackerHarness.RealTime(0.3);
            Assert.Equal(0, TrackerHarness.Server.Targets.Count, "an address that cannot be sent is not sent");
            s_Tracker.Reset();
            s_Tracker.productionUrl = TrackerHarness.Server.Url;
            s_Tracker.SetTestMode(false);
            s_Tracker.ReportIdEvent(2);
            yield return TrackerHarness.UntilSent(s_Tracker);
            Assert.Equal("/event/id", TrackerHarness.Paths(), "the sender still works");
        }

        [CorvaTest]
        public static IEnumerator ADamagedSavedQueueIsSentAsStoredLessWhatIsNoWebAddress()
        {
            return ADamagedSavedQueueIsSentAsStoredLessWhatIsNoWebAddressSteps();
        }

        static IEnumerator ADamagedSavedQueueIsSentAsStoredLessWhatIsNoWebAddressSteps()
        {
            yield return Fresh(true);
            string url = TrackerHarness.Server.Url;
            string saved = "garbage\n\n" + url + "event/id?sid=1\nftp://127.0.0.1/x\n" + new string('x', 100000) + "\n" +
                           url + "event/id?sid=2&text=%E2%82%AC\n\n";
            PlayerPrefs.SetString(ZindoraTracker.kSavedQueueKey, saved);
            PlayerPrefs.SetString(ZindoraTracker.kLastUserKey, "player");
            LogWatch log = new LogWatch();
            s_Tracker.StartWithUser(TrackerHarness.kApplication, "player");
            yield return TrackerHarness.UntilServerSaw(3);
            yield return TrackerHarness.RealTime(0.3);
            Assert.Equal("/event/id,/event/id,/session/start", TrackerHarness.Paths(), "the two addresses, then the start");
            Assert.Equal("\u20ac", TrackerHarness.Value(TrackerHarness.Server.Targets[1], "text"), "as stored");
            int dropped = 0;
            foreach (string line in log.Lines)
                if (line.Contains("dropped a saved request"))
                    ++dropped;
            Assert.Equal(3, dropped, "three pieces dropped with a line each");
        }

        [CorvaTest]
        public static IEnumerator EveryReportCarriesItsPairsInOrder()
        {
            return EveryReportCarriesItsPairsInOrderSteps();
        }

        static IEnumerator EveryReportCarriesItsPairsInOrderSteps()
        {
            yield return Fresh(true);
            s_Tracker.StartWithUser(TrackerHarness.kApplication, "player");
            yield return TrackerHarness.UntilServerSaw(1);
            TrackerHarness.Server.Clear();
            s_Tracker.UserInfo();
            s_Tracker.SendUserInfo("a b&c=d", null, "\u00e9\n", null, null, "six", 5);
            s_Tracker.ReportIdEvent(5, "t");
            s_Tracker.ReportIdNoteEvent(6, "n");
            s_Tracker.ReportPairEvent(1, 2, "a", "b", "c");
            s_Tracker.ReportPairEvent(null, null, null, "b");
            s_Tracker.ReportSecondIdEvent(3, 4, "n");
            s_Tracker.ReportItemEvent(9, "a", null, "c");
            s_Tracker.ReportItemNoteEvent(9, "x");
            yield return TrackerHarness.UntilServerSaw(9);
            List<string> targets = TrackerHarness.Server.Targets;
            string[,] expected =
            {
                { "/user/info", "kind," + kShortSet },
                { "/user/info", "kind,info1,info3,info6,infoNumber," + kShortSet },
                { "/event/id", "sid,text," + kShortSet },
                { "/event/id-note", "sid,start," + kShortSet },
                { "/event/pair", "sid,sid2,text,text2,text3," + kShortSet },
                { "/event/pair", "text2," + kShortSet },
                { "/event/second-id", "sid2,sid,note," + kShortSet },
                { "/event/item", "item,itemText,itemText3," + kShortSet },
                { "/event/item-note", "item,itemText,kind," + kShortSet },
            };
            for (int i = 0; i < expected.GetLength(0); ++i)
            {
                Assert.Equal(expected[i, 0], RecordingServer.PathOf(targets[i]), "report " + i);
                Assert.Equal(expected[i, 1], TrackerHarness.Names(targets[i]), "pairs of report " + i);
            }
            Assert.Equal("a b&c=d", TrackerHarness.Value(targets[1], "info1"), "escaped and back");
            Assert.Equal("\u00e9\n", TrackerHarness.Value(targets[1], "info3"), "UTF-8 and a line feed");
            Assert.Equal("5", TrackerHarness.Value(targets[1], "infoNumber"), "the number");
            Assert.Equal("2", TrackerHarness.Value(targets[4], "sid"), "y under the id name");
            Assert.Equal("1", TrackerHarness.Value(targets[4], "sid2"), "x under the second-id name");
            Assert.Equal("note", TrackerHarness.Value(targets[8], "kind"), "the item note's fixed pair");
            Assert.Equal(TrackerHarness.Value(targets[0], "session"), TrackerHarness.Value(TrackerHarness.Server.Targets[0], "session"), "the session");
            Assert.False(s_Tracker.userInfoSent, "only stored by its caller");
            s_Tracker.userInfoSent = true;
            Assert.True(s_Tracker.userInfoSent, "stored");
        }

        [CorvaTest]
        public static IEnumerator TheDefaultUserAndTheTestAddressAndOneTrackerAtATime()
        {
            return TheDefaultUserAndTheTestAddressAndOneTrackerAtATimeSteps();
        }

        static IEnumerator TheDefaultUserAndTheTestAddressAndOneTrackerAtATimeSteps()
        {
            yield return Fresh(true);
            Assert.Equal("corva-" + Application.loadedLevelName, s_Tracker.DefaultUserId(), "a fixed text and the level's name");
            Assert.Equal(s_Tracker.DefaultUserId(), s_Tracker.GetDeviceIdentifier(), "the bindings' name for it");
            Assert.True(ZindoraTracker.Instance == s_Tracker, "the live tracker");
            s_Tracker.Start(TrackerHarness.kApplication);
            yield return TrackerHarness.UntilServerSaw(1);
            Assert.Equal(s_Tracker.DefaultUserId(), TrackerHarness.Value(TrackerHarness.Server.Targets[0], "uid"), "Start reports under it");

            LogWatch log = new LogWatch();
            GameObject second = new GameObject("Second tracker");
            second.AddComponent<ClockedTracker>();
            yield return 1;
            Assert.True(second == null, "a second tracker's object is destroyed");
            Assert.True(ZindoraTracker.Instance == s_Tracker, "the first stays");
            Assert.True(log.Lines.Count >= 1 && log.Lines[0].Contains("already running"), "with a warning");

            s_Tracker.testUrl = "http://127.0.0.1:1/";
            s_Tracker.SetTestMode(true);
            s_Tracker.ReportIdEvent(1);
            yield return TrackerHarness.RealTime(0.3);
            Assert.True(s_Tracker.PendingRequests()[0].StartsWith("http://127.0.0.1:1/event/id?"), "the test address");
            s_Tracker.Reset();
            s_Tracker.SetTestMode(false);
            s_Tracker.ReportIdEvent(2);
            yield return TrackerHarness.UntilServerSaw(2);
            Assert.Equal("/session/start,/event/id", TrackerHarness.Paths(), "back on the production address");
        }

        // The engine looks up a component's Start when it is added: the client's own Start takes the
        // application identifier, and must not be taken for the engine's (which would report a
        // script error for every tracker added) nor start the client by itself.
        [CorvaTest]
        public static IEnumerator AddingATrackerReportsNoScriptErrorAndStartsNothing()
        {
            return AddingATrackerReportsNoScriptErrorAndStartsNothingSteps();
        }

        static IEnumerator AddingATrackerReportsNoScriptErrorAndStartsNothingSteps()
        {
            LogWatch log = new LogWatch();
            yield return Fresh(true);
            yield return 1;
            Assert.False(s_Tracker.isStarted, "the engine's start leaves the client unstarted");
            GameObject holder = new GameObject("Plain tracker");
            holder.AddComponent<PlainTracker>();
            yield return 1;
            Assert.True(holder == null, "a second tracker's object is destroyed");
            foreach (string line in log.Lines)
                Assert.False(line.Contains("can not take parameters"), line);
            Assert.Equal(0, TrackerHarness.Server.Targets.Count, "nothing was sent");
        }
    }
}

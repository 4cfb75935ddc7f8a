// The room's front-end parts inside the engine: the bootstrap registers the front end once and a
// second copy destroys itself; the registered front end answers for cabinet launchers only; the
// cabinet actions report the empty cabinet name without a focus; the game leaderboard action opens
// the board the game's scores go to; the label's rolling digits; the launcher's spin limit; the
// ticket count-up's frames, which allocate nothing.
using System.Collections;
using System.Reflection;
using CorvaEngine;
using CorvaTests;
using ArcadeTests;

namespace FrontEndTests
{
    public static class FrontEndLoopTests
    {
        [CorvaTest]
        public static void TheFirstBootstrapRegistersTheFrontEndAndASecondDestroysItsObject()
        {
            ArcadeFrontEnd.Current = null;
            GameObject first = new GameObject("Bootstrap");
            AppBootstrap one = first.AddComponent<AppBootstrap>();
            Assert.True(AppBootstrap.instance == one, "the first is the live bootstrap");
            Assert.True(ArcadeFrontEnd.Current is FrontEndBridge, "the front end is registered on waking");
            IArcadeFrontEnd registered = ArcadeFrontEnd.Current;
            GameObject second = new GameObject("Bootstrap");
            second.AddComponent<AppBootstrap>();
            Assert.True(AppBootstrap.instance == one, "the second does not take over");
            Assert.True(ArcadeFrontEnd.Current == registered, "nor registers another front end");
            Object.DestroyImmediate(first);
            Assert.True(AppBootstrap.instance == null, "destruction clears the live bootstrap");
            ArcadeFrontEnd.Current = null;
        }

        [CorvaTest]
        public static void TheFrontEndAnswersForCabinetLaunchersOnly()
        {
            FrontEndBridge bridge = new FrontEndBridge();
            GameObject cabinet = new GameObject("OstrakCabinet");
            CabinetLauncher launcher = cabinet.AddComponent<CabinetLauncher>();
            launcher.sceneName = "Ostrak";
            GameObject prop = new GameObject("PropShelf");
            prop.AddComponent<PlainActivatableObject>();
            Assert.True(bridge.HasCabinet(cabinet), "a launcher is a cabinet");
            Assert.Equal("Ostrak", bridge.CabinetGameKey(cabinet));
            Assert.True(!bridge.HasCabinet(prop), "another touchable is none");
            Assert.Equal("", bridge.CabinetGameKey(prop));
            Assert.True(!bridge.HasCabinet(null), "nor is no object");
            Object.DestroyImmediate(cabinet);
            Object.DestroyImmediate(prop);
        }

        [CorvaTest]
        public static void CabinetActionsWithoutAFocusReportTheEmptyNameAndTheSwitchFollowsPlayOnly()
        {
            AnalyticsRecorder recorder = AnalyticsRecorder.Install();
            FrontEndActions actions = new GameObject("MenuHost").AddComponent<FrontEndActions>();
            GameUtils.UseDefaultCabinetVariant = false;
            actions.LaunchFocusedCabinet();
            Assert.True(!GameUtils.UseDefaultCabinetVariant, "launching leaves the play switch");
            actions.PlayFocusedCabinet();
            Assert.True(GameUtils.UseDefaultCabinetVariant, "playing sets it");
            Assert.Equal(2, recorder.lines.Count, string.Join("\n", recorder.lines.ToArray()));
            Assert.True(recorder.lines[0].Contains("FrontEndEvent45") && recorder.lines[0].Contains("cabinet=}"),
                        recorder.lines[0]);
            Assert.True(recorder.lines[1].Contains("FrontEndEvent46") && recorder.lines[1].Contains("cabinet=}"),
                        recorder.lines[1]);
            GameUtils.UseDefaultCabinetVariant = false;
            Object.DestroyImmediate(actions.gameObject);
        }

        [CorvaTest]
        public static void TheRollingDigitsAreOneToNine()
        {
            float[] uniform = { 0f, 0.1f, 0.5f, 0.8888f, 0.9999f, 1f };
            int[] digit = { 1, 1, 5, 8, 9, 9 };
            for (int i = 0; i < uniform.Length; ++i)
                Assert.Equal(digit[i], TicketTotalDisplay.RollingDigit(uniform[i]), "uniform " + uniform[i]);
        }

        [CorvaTest]
        public static void TheGameLeaderboardIsTheBoardTheTrackerReportsTheGamesScoresTo()
        {
            TicketTracker tracker = new GameObject("TicketTracker").AddComponent<TicketTracker>();
            Assert.Equal("arcade.board.Ostrak_Best", tracker.GetLeaderboardId("Ostrak"));
            FrontEndBridge bridge = new FrontEndBridge();
            // Without a score manager nothing opens and nothing fails.
            bridge.ShowLeaderboard("Ostrak");
            Object.DestroyImmediate(tracker.gameObject);
        }
        static UnlockListItemSpec Spec(int price)
        {
            UnlockListItemSpec spec = new UnlockListItemSpec();
            spec.resourceName = "Cabinet" + price;
            spec.price = price;
            return spec;
        }

        [CorvaTest]
        public static void AnAwardUnlocksWhenItLiftsTheTotalToOrOverAPriceAndAMissingWatcherOrListUnlocksNothing()
        {
            UnlockWatcher.Instance = null;
            Assert.True(!UnlockWatcher.CheckUnlocksOnInstance(0, 10000), "no watcher before the room loads");
            GameObject room = new GameObject("UnlockList");
            UnlockList list = room.AddComponent<UnlockList>();
            list.entries = new UnlockListItemSpec[] { Spec(4200), Spec(150), Spec(8250), Spec(1500) };
            list.BuildList();
            int[] sorted = { 150, 1500, 4200, 8250 };
            for (int i = 0; i < sorted.Length; ++i)
                Assert.Equal(sorted[i], list.entries[i].price, "sorted entry " + i);
            list.bannerPrefab = new GameObject("BannerTemplate");
            UnlockWatcher watcher = new GameObject("UnlockWatcher").AddComponent<UnlockWatcher>();
            Assert.True(UnlockWatcher.Instance == watcher, "the first watcher is the live one");
            watcher.unlockList = list;
            // previous, new, unlocked
            long[][] cases =
            {
                new long[] { 0, 149, 0 }, new long[] { 0, 150, 1 }, new long[] { 149, 150, 1 }, new long[] { 150, 150, 0 },
                new long[] { 150, 1499, 0 }, new long[] { 100, 1600, 1 }, new long[] { 8250, 100000, 0 }, new long[] { 0, 100000, 1 },
            };
            int banners = 0;
            foreach (long[] c in cases)
            {
                bool unlocked = UnlockWatcher.CheckUnlocksOnInstance(c[0], c[1]);
                Assert.Equal(c[2] == 1, unlocked, c[0] + " -> " + c[1]);
                if (unlocked)
                    ++banners;
                Assert.Equal(banners, watcher.transform.childCount, "one banner under the watcher per unlock");
            }
            Object.DestroyImmediate(room);
            Assert.True(!UnlockWatcher.CheckUnlocksOnInstance(0, 10000), "the room's list is gone while a game runs");
            Object.DestroyImmediate(watcher.gameObject);
            Object.DestroyImmediate(list.bannerPrefab);
            Assert.True(UnlockWatcher.Instance == null, "destruction clears the live watcher");
        }

        [CorvaTest]
        public static void TheSwayStaysWithinItsAmplitudeAndThePhaseBelowAFullTurn()
        {
            UnlockList list = new GameObject("UnlockList").AddComponent<UnlockList>();
            float largest = 0f;
            for (int frame = 0; frame < 2000; ++frame)
            {
                list.Sway(0.05f);
                Assert.True(list.swayPhase >= 0f && list.swayPhase < UnlockList.FullTurn, "phase " + list.swayPhase);
                Assert.True(Mathf.Abs(list.swayAngle) <= 35.0f, "angle " + list.swayAngle);
                largest = Mathf.Max(largest, Mathf.Abs(list.swayAngle));
            }
            Assert.True(largest > 34.9f, "the sway reaches its amplitude: " + largest);
            Object.DestroyImmediate(list.gameObject);
        }
        [CorvaTest]
        public static void NotificationSettingsReadOnUnlessStoredAsZeroAndSaveOneOrZero()
        {
            string[] keys = { NotificationSettings.FirstSettingKey, NotificationSettings.SecondSettingKey,
                              NotificationSettings.ThirdSettingKey };
            PlayerPrefs.DeleteAll();
            NotificationSettings.Load();
            for (int i = 0; i < 3; ++i)
                Assert.True(NotificationSettings.Setting(i), "absent setting " + i + " reads as on");
            NotificationSettings.Save();
            foreach (string key in keys)
                Assert.Equal(1, PlayerPrefs.GetInt(key, -5), key + " stored as 1");
            // stored number, read as
            int[] stored = { 0, 2, -1 };
            for (int i = 0; i < 3; ++i)
                PlayerPrefs.SetInt(keys[i], stored[i]);
            NotificationSettings.Load();
            Assert.True(!NotificationSettings.Setting(0), "0 reads as off");
            Assert.True(NotificationSettings.Setting(1), "2 reads as on");
            Assert.True(NotificationSettings.Setting(2), "-1 reads as on");
            NotificationSettings.Save();
            Assert.Equal(0, PlayerPrefs.GetInt(keys[0], -5));
            Assert.Equal(1, PlayerPrefs.GetInt(keys[1], -5));
            Assert.Equal(1, PlayerPrefs.GetInt(keys[2], -5));
            NotificationSettings.ResetBadge();
            PlayerPrefs.DeleteAll();
            NotificationSettings.Load();
        }

        [CorvaTest]
        public static IEnumerator TheToggleSwapsItsTwoObjectsOnlyWhenBothAreThere()
        {
            GameObject first = new GameObject(SceneObjectToggle.FirstName);
            SceneObjectToggle alone = new GameObject("ToggleA").AddComponent<SceneObjectToggle>();
            yield return 1;
            Assert.True(!alone.found, "one object is not found");
            Assert.True(first.activeSelf, "and stays");
            // Found by name, so both are active in the scene when it starts.
            GameObject second = new GameObject(SceneObjectToggle.SecondName);
            SceneObjectToggle both = new GameObject("ToggleB").AddComponent<SceneObjectToggle>();
            yield return 1;
            Assert.True(both.found, "both found");
            Assert.True(!first.activeSelf, "the first goes");
            Assert.True(second.activeSelf, "the second shows");
            Object.DestroyImmediate(first);
            Object.DestroyImmediate(second);
            Object.DestroyImmediate(alone.gameObject);
            Object.DestroyImmediate(both.gameObject);
        }
        [CorvaTest]
        public static void TheCountUpShowsTheShareOfTheTargetTruncated()
        {
            // t, shown amount of 200 over 1.5 s
            float[] t = { 0f, 0.0166667f, 0.75f, 1.4999f };
            long[] shown = { 0, 2, 100, 199 };
            for (int i = 0; i < t.Length; ++i)
                Assert.Equal(shown[i], TicketCountUp.AmountAt(t[i], 1.5f, 200), "t " + t[i]);
            Assert.Equal("200 tickets", TicketCountUp.Text(200));
        }

        [CorvaTest]
        public static void TheCountUpsFramesAllocateNothingWhileItCounts()
        {
            // Without a label (as before its Start), each frame of the count is its own arithmetic and
            // its wait for the frame's end: nothing there needs a new object.
            GameObject banner = new GameObject("Banner");
            TicketCountUp count = banner.AddComponent<TicketCountUp>();
            count.target = 500;
            count.countSeconds = 1000f;
            MethodInfo routine = typeof(TicketCountUp).GetMethod("Count", BindingFlags.NonPublic | BindingFlags.Instance);
            IEnumerator frames = (IEnumerator)routine.Invoke(count, null);
            Assert.True(frames.MoveNext() && frames.Current is WaitForEndOfFrame, "the count waits for the frame's end");
            long before = System.GC.GetAllocatedBytesForCurrentThread();
            bool counting = true;
            for (int frame = 0; frame < 100; ++frame)
                counting &= frames.MoveNext() && frames.Current is WaitForEndOfFrame;
            long allocated = System.GC.GetAllocatedBytesForCurrentThread() - before;
            Assert.True(counting, "it counts on for 100 frames, each ending at the frame's end");
            Assert.Equal(0L, allocated, "bytes allocated by 100 frames of the count");
            Object.DestroyImmediate(banner);
        }
    }
}

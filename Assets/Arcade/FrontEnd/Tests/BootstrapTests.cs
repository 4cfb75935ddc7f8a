// The bootstrap inside the engine, through the player loop's frames, with the natives the bindings
// reach handed to a journal as they are reached and the analytics session's start written to the same
// journal: each entry carries what the other services show at that moment, so the journal tells the
// order of the fifteen start steps, of the pause and resume steps, and of the scene-load steps.
// Promotions come from the project's test HTTP server.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Text;
using CorvaEngine;
using CorvaTests;
using FeedTests;
using VantrelTests;

namespace FrontEndTests
{
    public static class BootstrapTests
    {
        sealed class JournalSink : IAnalyticsSink
        {
            public Action<string> journal;
            public void StartSession(string key) { journal("analytics StartSession"); }
            public void SetSessionReportsOnCloseEnabled(bool enabled) { journal("analytics ReportsOnClose " + enabled); }
            public void SetSessionReportsOnPauseEnabled(bool enabled) { journal("analytics ReportsOnPause " + enabled); }
            public void InitializeAdSpaces(bool enableTestAds) { journal("analytics AdSpaces"); }
            public void LogEvent(string eventName, bool timed) { }
            public void LogEventWithParameters(string eventName, Dictionary<string, string> parameters, bool timed) { }
            public void EndTimedEvent(string eventName, Dictionary<string, string> parameters) { }
        }

        const string StoredNews = "stored news text";
        static readonly List<string> s_Journal = new List<string>();

        // What the start steps after the rating prompt leave behind, at the moment of an entry:
        // e echo copied (step 2), t texts refreshed (6), n notifications loaded (7), s play switch
        // cleared (8), f feed start-up pass run (10), m score manager made (13), z tracker added (14).
        static string State()
        {
            StringBuilder state = new StringBuilder();
            if (!EventTracker.EchoToConsole) state.Append('e');
            if (GameUtils.feedText1 == StoredNews) state.Append('t');
            if (!NotificationSettings.firstSetting) state.Append('n');
            if (!GameUtils.UseDefaultCabinetVariant) state.Append('s');
            if (AppFlags.Promotions.Count == 0) state.Append('f');
            if (SceneHoldsAnObjectOf(typeof(ScoreManager))) state.Append('m');
            if (SceneHoldsAnObjectOf(typeof(ZindoraPlugin.ZindoraTracker))) state.Append('z');
            return state.ToString();
        }

        static bool SceneHoldsAnObjectOf(Type type)
        {
            return CorvaEngine.Object.FindObjectOfType(type) != null;
        }

        static void Record(string entry)
        {
            s_Journal.Add(entry + " [" + State() + "]");
        }

        static string StateOf(string entry)
        {
            int open = entry.LastIndexOf('[');
            return entry.Substring(open + 1, entry.Length - open - 2);
        }

        static string[] Take()
        {
            string[] taken = s_Journal.ToArray();
            s_Journal.Clear();
            return taken;
        }

        static string Joined(string[] lines)
        {
            return string.Join("\n", lines);
        }

        // The state before the start: every step's effect still to come.
        static TextureFileCache Prepare()
        {
            TextureFileCache cache = FeedFixture.Fresh();
            foreach (Type type in new[] { typeof(ScoreManager), typeof(ZindoraPlugin.ZindoraTracker) })
                foreach (CorvaEngine.Object found in CorvaEngine.Object.FindObjectsOfType(type))
                    CorvaEngine.Object.DestroyImmediate(((Component)found).gameObject);
            if (AppBootstrap.instance != null)
                CorvaEngine.Object.DestroyImmediate(AppBootstrap.instance.gameObject);
            AppBootstrap.crossPromoWanted = false;
            EventTracker.EchoToConsole = true;
            GameUtils.analyticsEcho = false;
            PlayerPrefs.SetString(GameUtils.kFeedTextPrefix + GameUtils.feedKeysA[0], StoredNews);
            GameUtils.feedText1 = "before";
            PlayerPrefs.SetInt(NotificationSettings.FirstSettingKey, 0);
            NotificationSettings.firstSetting = true;
            GameUtils.UseDefaultCabinetVariant = true;
            AppFlags.AddPromotion(new NewsFeedDef());
            s_Journal.Clear();
            EventTracker.Sink = new JournalSink { journal = Record };
            NativeBinding.journal = Record;
            return cache;
        }

        static void Finish(AppBootstrap bootstrap)
        {
            NativeBinding.journal = null;
            EventTracker.Sink = null;
            if (bootstrap != null)
                CorvaEngine.Object.DestroyImmediate(bootstrap.gameObject);
            GameObject service = GameObject.Find(AppBootstrap.ScoreServiceObjectName);
            if (service != null)
                CorvaEngine.Object.DestroyImmediate(service);
            ArcadeFrontEnd.Current = null;
            AppBootstrap.crossPromoWanted = false;
            GameUtils.UseDefaultCabinetVariant = false;
            PlayerPrefs.DeleteAll();
            NotificationSettings.Load();
        }

        static IEnumerable Started(TextureFileCache cache, Action<AppBootstrap> take)
        {
            AppBootstrap bootstrap = cache.gameObject.AddComponent<AppBootstrap>();
            take(bootstrap);
            yield return null;
            Assert.True(bootstrap != null && bootstrap.started, "the bootstrap started in the front end (scene "
                        + Application.loadedLevel + ")");
        }

        // Started, with a pop-up template and no promotion of the start's.
        static IEnumerable StartedWithPopup(TextureFileCache cache, Action<AppBootstrap> take)
        {
            AppBootstrap bootstrap = null;
            foreach (object step in Started(cache, made => { bootstrap = made; take(made); })) yield return step;
            bootstrap.promoPopupPrefab = FeedFixture.Make("PromotionTemplate");
            AppFlags.Promotions.Clear();
        }

        [CorvaTest]
        public static IEnumerator TheStartSequenceRunsItsFifteenStepsInOrder()
        {
            TextureFileCache cache = Prepare();
            AppBootstrap bootstrap = null;
            try
            {
                foreach (object step in Started(cache, made => bootstrap = made)) yield return step;
                string[] expected =
                {
                    // 2 before 3: the echo is copied before the session starts.
                    "analytics StartSession [e]", "analytics ReportsOnClose True [e]", "analytics ReportsOnPause True [e]",
                    "analytics AdSpaces [e]",
                    // 4, with 6 to 8 still to come.
                    "_ratingPromptSetRatingPageAddress " + GameSettings.Current.ratingPageAddress + " [e]",
                    "_ratingPromptSetAppId " + GameSettings.Current.storeAppId + " [e]", "_ratingPromptAppLaunched true [e]",
                    // 9 after 6, 7 and 8, before 10.
                    "_iCadeSetActive true [etns]",
                    // 11 after 10, then 12: shown and hidden again, before 13 and 14.
                    "_initCrossSell [etnsf]", "_showButton 1 [etnsf]", "_showFBLikeButton 1 [etnsf]", "_hideButton [etnsf]",
                    "_hideFBLikeButton [etnsf]",
                };
                Assert.Equal(Joined(expected), Joined(Take()));
                // 13 to 15.
                GameObject service = GameObject.Find(AppBootstrap.ScoreServiceObjectName);
                Assert.True(service != null && service.GetComponent<CoroutineHost>() != null
                            && service.GetComponent<ScoreManager>() != null, "the service object holds a host and the score manager");
                ZindoraPlugin.ZindoraTracker tracker = bootstrap.GetComponent<ZindoraPlugin.ZindoraTracker>();
                Assert.True(tracker != null && tracker.userInfoSent, "the tracker on the bootstrap's object, its user report sent");
            }
            finally
            {
                Finish(bootstrap);
            }
        }

        [CorvaTest]
        public static IEnumerator EventsBeforeTheStartAreIgnoredAndPauseAndResumeRunInOrder()
        {
            TextureFileCache cache = Prepare();
            AppBootstrap bootstrap = cache.gameObject.AddComponent<AppBootstrap>();
            try
            {
                // Before the first frame the start has not run: every event is ignored.
                bootstrap.SendMessage("OnApplicationPause", true);
                bootstrap.SendMessage("OnApplicationPause", false);
                bootstrap.SendMessage("OnLevelWasLoaded", 2);
                Assert.Equal("", Joined(Take()), "nothing before the start");
                Assert.True(GameUtils.UseDefaultCabinetVariant, "the resume's switch clearing did not run");
                yield return null;
                Assert.True(bootstrap.started, "started at the first frame");
                Take();

                NotificationSettings.secondSetting = false;
                bootstrap.SendMessage("OnApplicationPause", true);
                Assert.Equal(Joined(new[] { "_hideButton [etnsfmz]", "_hideFBLikeButton [etnsfmz]", "_iCadeSetActive false [etnsfmz]" }),
                             Joined(Take()), "going to the background");
                Assert.Equal(0, PlayerPrefs.GetInt(NotificationSettings.SecondSettingKey, -1), "the settings saved");
                Assert.True(PlayerPrefs.HasKey(FeedNames.PromotionStatsKey), "the promotion state saved");

                // A reset key of any other value leaves the preferences.
                PlayerPrefs.SetInt(AppBootstrap.ResetPreferencesKey, 2);
                PlayerPrefs.SetString("KeptMarker", "kept");
                GameUtils.UseDefaultCabinetVariant = true;
                bootstrap.SendMessage("OnApplicationPause", false);
                Assert.Equal("kept", PlayerPrefs.GetString("KeptMarker", ""), "reset key 2 leaves everything");
                Assert.True(!GameUtils.UseDefaultCabinetVariant, "the play switch cleared");
                Assert.Equal(Joined(new[] { "_ratingPromptAppEnteredForeground true [etnfmz]", "_iCadeSetActive true [etnsfmz]" }),
                             Joined(Take()), "coming back without the cross-promotion wanted");

                // Reset key 1 wipes every preference before anything reads one: the notification
                // setting stored off reads on again.
                PlayerPrefs.SetInt(AppBootstrap.ResetPreferencesKey, 1);
                PlayerPrefs.SetInt(NotificationSettings.FirstSettingKey, 0);
                AppBootstrap.crossPromoWanted = true;
                Native.SetTestReachability(2);
                bootstrap.SendMessage("OnApplicationPause", false);
                Assert.True(!PlayerPrefs.HasKey("KeptMarker") && !PlayerPrefs.HasKey(AppBootstrap.ResetPreferencesKey), "wiped");
                Assert.True(NotificationSettings.firstSetting, "the wiped setting reads as on");
                string[] back = Take();
                Assert.Equal(4, back.Length, Joined(back));
                Assert.True(back[0].StartsWith("_ratingPromptAppEnteredForeground true [") && back[1].StartsWith("_iCadeSetActive true [")
                            && back[2].StartsWith("_showButton 1 [") && back[3].StartsWith("_showFBLikeButton 1 ["), Joined(back));
                // The wiped setting is read again after the foreground call and before the switch.
                Assert.True(StateOf(back[0]).Contains("n"), "not yet read at the foreground call: " + back[0]);
                Assert.True(!StateOf(back[1]).Contains("n"), "read before the reader is switched on: " + back[1]);

                // Unreachable: the buttons stay hidden.
                Native.SetTestReachability(0);
                bootstrap.SendMessage("OnApplicationPause", false);
                Assert.Equal(2, Take().Length, "no buttons offline");
                Native.SetTestReachability(2);
            }
            finally
            {
                Finish(bootstrap);
            }
        }

        static NewsFeedDef ServedPromotion(string stem)
        {
            string address = FeedFixture.Serve(FeedFixture.Unique(stem) + ".png", FeedFixture.Png(8, 4, new Color(0.2f, 0.6f, 1f, 1f)));
            NewsFeedDef item = new NewsFeedDef();
            item.key = stem;
            item.portraitImage = item.landscapeImage = item.portraitImageAlt = item.landscapeImageAlt = address;
            return item;
        }

        static PromotionView Shown()
        {
            return (PromotionView)CorvaEngine.Object.FindObjectOfType(typeof(PromotionView));
        }

        [CorvaTest]
        public static IEnumerator AResumeAfterAServiceScreenShowsNoPromotionAndTheNextShowsIt()
        {
            TextureFileCache cache = Prepare();
            AppBootstrap bootstrap = null;
            try
            {
                foreach (object step in StartedWithPopup(cache, made => bootstrap = made)) yield return step;
                NewsFeedDef item = ServedPromotion("resumePromotion");
                AppFlags.AddPromotion(item);
                AppFlags.EnsurePromotionStats();

                AppFlags.RaiseFlag();
                LogWatch log = new LogWatch();
                bootstrap.SendMessage("OnApplicationPause", false);
                Assert.True(!AppFlags.IsFlagRaised(), "the flag lowered");
                Assert.True(!FeedFixture.HasLine(log, AppBootstrap.PreparingPromotionLog), "no promotion after a service screen");
                foreach (object step in FeedFixture.Settle()) yield return step;
                Assert.True(Shown() == null, "none shown");

                bootstrap.SendMessage("OnApplicationPause", false);
                Assert.True(FeedFixture.HasLine(log, AppBootstrap.PreparingPromotionLog + "resumePromotion (trigger 1)"), "the next resume asks");
                foreach (object step in FeedFixture.Until(() => Shown() != null, "the pop-up")) yield return step;
                PromotionView view = Shown();
                Assert.Equal(AppBootstrap.PromoPopupName, view.gameObject.name);
                Assert.True(view.item == item, "the pop-up presents the entry");
                Assert.True(view.portraitTexture != null && view.portraitTexture.width == 8, "with its picture");
                Assert.Equal(1, AppFlags.FindPromotionStats("resumePromotion").showCounts[1], "counted as shown on resume");
                CorvaEngine.Object.DestroyImmediate(view.gameObject);
            }
            finally
            {
                Finish(bootstrap);
            }
        }

        [CorvaTest]
        public static IEnumerator AGameSceneHidesTheButtonsAndTheFrontEndAsksPromotionTwoWithoutShowingThem()
        {
            TextureFileCache cache = Prepare();
            AppBootstrap bootstrap = null;
            try
            {
                foreach (object step in StartedWithPopup(cache, made => bootstrap = made)) yield return step;
                PlayerPrefs.DeleteKey(FeedNames.PromotionStatsKey);
                Take();
                bootstrap.SendMessage("OnLevelWasLoaded", 3);
                Assert.Equal(Joined(new[] { "_hideButton [etnsfmz]", "_hideFBLikeButton [etnsfmz]" }), Joined(Take()), "a game scene");
                Assert.True(PlayerPrefs.HasKey(FeedNames.PromotionStatsKey), "the promotion state saved");

                // An entry whose pictures cannot be had shows nothing, with one line.
                NewsFeedDef broken = new NewsFeedDef();
                broken.key = "brokenPromotion";
                broken.portraitImage = broken.landscapeImage = broken.portraitImageAlt = broken.landscapeImageAlt = "";
                AppFlags.AddPromotion(broken);
                AppFlags.EnsurePromotionStats();
                LogWatch log = new LogWatch();
                AppBootstrap.crossPromoWanted = true;
                bootstrap.SendMessage("OnLevelWasLoaded", (object)0);
                Assert.True(FeedFixture.HasLine(log, AppBootstrap.PreparingPromotionLog + "brokenPromotion (trigger 2)"), "promotion 2 asked");
                foreach (object step in FeedFixture.Until(() => FeedFixture.HasLine(log, AppBootstrap.NoPromotionPictureLog), "the refusal")) yield return step;
                foreach (object step in FeedFixture.Settle()) yield return step;
                Assert.True(Shown() == null, "nothing shown");
                int refusals = 0;
                foreach (string line in log.Lines)
                    if (line.Contains(AppBootstrap.NoPromotionPictureLog))
                        ++refusals;
                Assert.Equal(1, refusals, "one line");
                foreach (string entry in Take())
                    Assert.True(!entry.StartsWith("_show"), "the front end does not show the buttons by itself: " + entry);
            }
            finally
            {
                Finish(bootstrap);
            }
        }
    }
}

// The front end's action catalogue inside the engine, as the kit reaches it: each action invoked by
// its name on a button's object, in a room laid out by the row (a cabinet focused or not, the scene
// controller in view mode 1 or 2 or absent, a running session, a menu host with an open menu), the
// analytics the tracker got recorded, and the effect read back from the targets: the natives the
// bindings reached, the front end's calls, the scene controller's state and view mode, the play
// switch, the service-screen flag and the session's variant, player, coins and pause.
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using ArcadeTests;
using VantrelTests;

namespace FrontEndTests
{
    public static class ActionCatalogueTests
    {
        const string Cabinet = "OstrakCabinet";
        const string Game = "Ostrak";

        public sealed class CountingSession : EmuGameBase
        {
            public int coins;
            // Whether the last coin went in while the game was still paused.
            public bool coinWhilePaused;
            public override void AddCoin() { ++coins; coinWhilePaused = paused; }
        }

        struct Row
        {
            public string action;
            public bool focused;
            // 0: no scene controller; 1 and 2: its view mode.
            public int viewMode;
            // s: a running session (three variants, variant 2, paused); m: a menu host with an open
            // menu; h: the scene controller's history holds the main menu; t: the button's text.
            public string parts;
            public string[] analytics;
            public string effect;
        }

        static Row R(string action, bool focused, int viewMode, string parts, string effect, params string[] analytics)
        {
            return new Row { action = action, focused = focused, viewMode = viewMode, parts = parts, analytics = analytics, effect = effect };
        }

        static string Name(int id)
        {
            return ((AnalyticsEventId)id).ToString();
        }

        // A value event, a parameter event under the cabinet key (the row fills in the focused name
        // for "*"), a parameter event of another key and value, a named event with or without a
        // parameter.
        static string V(int id) { return "LogEvent " + Name(id) + " untimed"; }
        static string P(int id) { return "LogEventWithParameters " + Name(id) + " {cabinet=*} untimed"; }
        static string PK(int id, string key, string value) { return "LogEventWithParameters " + Name(id) + " {" + key + "=" + value + "} untimed"; }
        static string N(string suffix) { return "LogEvent " + Game + suffix + " untimed"; }
        static string NK(string suffix, string key, string value) { return "LogEventWithParameters " + Game + suffix + " {" + key + "=" + value + "} untimed"; }

        // What the scene controller itself reports on entering a state.
        const string MenuTour = "LogEventWithParameters MainMenuShown {view_mode=Tour} untimed";
        const string MenuWalk = "LogEventWithParameters MainMenuShown {view_mode=FreeWalk} untimed";
        const string PropPanel = "LogEvent PropPanelShown untimed";
        const string ArcadeWalk = "LogEvent FreeWalkShown untimed";
        const string ArcadeTour = "LogEventWithParameters TourShown {game=" + Cabinet + "} untimed";
        // The camera controller's heads-up taken down hides the cross-promotion button.
        const string HudDown = "HideCrossPromotionButton";

        const string Switch = "_mediaPlayerUseApplicationMusicPlayer false";
        const string Picker = "_mediaPlayerShowMediaPicker";
        const string Achievements = "_gameCenterShowAchievements";
        const string Boards = "_gameCenterShowLeaderboardWithTimeScope 1";
        const string Overall = "_gameCenterShowLeaderboardWithTimeScopeAndLeaderboardId " + FrontEndActions.OverallLeaderboard;

        static readonly Row[] s_Rows =
        {
            // Game-center actions: each screen raises the service-screen flag through the score manager.
            R("ShowAchievements", false, 0, "", Achievements + ", flag"),
            R("ShowAchievementsB", false, 0, "", Achievements + ", flag"),
            R("ShowLeaderboards", false, 0, "", Boards + ", flag"),
            R("ShowGameLeaderboard", false, 0, "m", "_gameCenterShowLeaderboardWithTimeScopeAndLeaderboardId arcade.board.Ostrak_Best, flag"),
            R("ShowGameLeaderboard", false, 0, "", ""),
            R("ShowOverallLeaderboard", false, 0, "", Overall + ", flag"),
            R("ShowFocusedCabinetLeaderboard", true, 0, "", "ShowLeaderboard "),
            R("MenuShowLeaderboards", false, 0, "", Boards + ", flag", V(6)),
            R("MenuShowAchievements", false, 0, "", Achievements + ", flag", V(9)),
            R("ReportedShowAchievements", false, 0, "", Achievements + ", flag", N("_ShowAchievements")),
            R("ReportedShowGameLeaderboard", false, 0, "", "", N("_ShowGameLeaderboard")),
            R("CabinetShowOverallLeaderboard", true, 1, "", Overall + ", flag", P(42)),
            R("CabinetShowOverallLeaderboard", false, 1, "", Overall + ", flag", V(27)),
            R("CabinetShowOverallLeaderboard", false, 2, "", Overall + ", flag", V(34)),
            R("ReportedShowOverallLeaderboard", false, 0, "", Overall + ", flag", N("_ShowOverallLeaderboard")),
            R("CabinetShowAchievements", false, 0, "", Achievements + ", flag", P(51)),
            R("CabinetShowLeaderboard", true, 0, "", "ShowLeaderboard ", P(50)),
            R("CabinetShowLeaderboard", false, 0, "", "", P(50)),

            // Music actions: the picker on the system player; the menu's action also repeats the pick.
            R("PickMusic", false, 0, "", Switch + ", " + Picker + ", _mediaPlayerSetRepeatAndShuffle 3 0"),
            R("MenuPickMusic", false, 0, "", Switch + ", " + Picker + ", _mediaPlayerSetRepeatAndShuffle 3 0", V(7)),

            // Scene-state actions.
            R("GoState2A", false, 1, "", "state MainMenu", V(11), MenuTour),
            R("GoState2B", false, 1, "", "state MainMenu", V(13), MenuTour),
            R("GoState2C", false, 1, "", "state MainMenu", V(16), MenuTour),
            R("GoState2C", false, 0, "", "", V(16)),
            R("GoState2Reported", true, 1, "", "state MainMenu", V(40), MenuTour),
            R("GoState2Reported", false, 1, "", "state MainMenu", V(19), MenuTour),
            R("GoState2Reported", false, 2, "", "state MainMenu", V(32), MenuWalk),
            R("GoState6", false, 1, "", "state PropPanel6", V(8), PropPanel),
            R("GoState9A", false, 1, "", "state MenuPanel9", V(30)),
            R("GoState9B", false, 1, "", "state MenuPanel9", V(30)),
            R("GoState10", false, 1, "", "state ListPanel10", V(12)),
            R("GoState7Described", false, 2, "", "state Arcade", PK(4, FrontEndActions.ViewKey, "FreeWalk"), ArcadeWalk),
            R("GoState7Described", false, 0, "", "", PK(4, FrontEndActions.ViewKey, "")),
            R("SelectEntryAndGoState7", false, 1, "t", "state Arcade", PK(17, FrontEndActions.CabinetKey, "Stop 3"), ArcadeTour),
            R("ReportedGoState7", false, 1, "", "state Arcade", V(2), ArcadeTour),
            R("ReportedGoState7", false, 0, "", ""),
            R("GoBack", false, 1, "h", "state MainMenu", MenuTour, PK(14, FrontEndActions.StateKey, "MainMenu")),
            R("GoBack", false, 0, "", ""),
            R("ToggleViewMode", false, 1, "", "mode FreeWalk", V(20)),
            R("ToggleViewMode", false, 2, "", "mode Tour", V(33)),
            R("ToggleViewMode", true, 1, "", "mode FreeWalk", PK(41, FrontEndActions.ViewKey, "FreeWalk")),
            R("ToggleViewMode", true, 0, "", "", PK(41, FrontEndActions.ViewKey, "")),
            R("CameraMoveA", true, 0, "", "", P(21)),
            R("CameraMoveB", false, 0, "", "", P(24)),
            R("PlayViaCameraMoveA", false, 0, "", "switch", P(23)),
            R("PlayViaCameraMoveB", true, 0, "", "switch", P(26)),
            R("ChangeSceneState2", false, 1, "", "state MainMenu", MenuTour),
            R("ChangeSceneState6", false, 1, "", "state PropPanel6", PropPanel),
            R("ChangeSceneState7", false, 1, "", "state Arcade", ArcadeTour),
            R("ChangeSceneState9", false, 1, "", "state MenuPanel9"),
            R("ChangeSceneState10", false, 1, "", "state ListPanel10"),
            R("SwitchViewMode", false, 2, "", "mode Tour"),

            // Cabinet actions: the empty name without a focus.
            R("PlayFocusedCabinet", true, 0, "", "LaunchCabinet " + Cabinet + ", switch", P(46)),
            R("PlayFocusedCabinet", false, 0, "", "switch", P(46)),
            R("LaunchFocusedCabinet", true, 0, "", "LaunchCabinet " + Cabinet, P(45)),
            R("CabinetAction1", false, 0, "", "", P(52)),
            R("CabinetAction2", false, 0, "", HudDown + ", " + HudDown, P(52)),
            R("CabinetAction3", true, 0, "", "", "LogEventWithParameters " + Name(39) + " {cabinet=*} untimed", P(52)),
            R("CabinetAction4", false, 0, "", HudDown + ", " + HudDown),
            R("CabinetSideAction", false, 1, "", HudDown, P(28)),
            R("CabinetSideAction", false, 2, "", HudDown, P(35)),
            R("FocusControllerOpA", false, 0, "", "pitch 1"),
            R("FocusControllerOpB", false, 0, "", "pitch -1"),
            R("ShowCabinetDetail", true, 0, "d", "detail", P(49), PK(54, FrontEndActions.CabinetKey, "Specs")),
            R("OpenDetail", false, 0, "", "", PK(54, FrontEndActions.CabinetKey, "")),

            // In-game actions.
            R("NextGameOption", false, 0, "s", "variant 0"),
            R("NextGameOption", false, 0, "", ""),
            R("SelectGameOption", false, 0, "st", "variant 1", NK("_SelectGameOption", FrontEndActions.OptionKey, "Stop 3")),
            R("SelectGameOption", false, 0, "s", "variant 1"),
            R("SelectPlayer", false, 0, "st", "player 1", NK("_SelectPlayer", FrontEndActions.PlayerKey, "Stop 3")),
            R("StartWithSelectedPlayer", false, 0, "sm", "coins 1, resumed, menu closed", NK("_StartWithSelectedPlayer", FrontEndActions.PlayerKey, "")),
            R("ResumeSessionA", false, 0, "s", "resumed", N("_ResumeA")),
            R("ResumeSessionB", false, 0, "s", "resumed", N("_ResumeB")),
            R("ReportOption", false, 0, "", "", NK("_ReportOption", FrontEndActions.OptionKey, "")),
            R("InsertCoin", false, 0, "sm", "coins 1"),
            R("InsertCoin", false, 0, "s", ""),

            // Other actions.
            R("OpenCrossPromo", false, 0, "", "_openCrossPromo", V(48)),
            R("ConfirmSocialLogout", false, 0, "", "_deviceUtilityShowAlertWithTitleMessageAndButtons " + FrontEndActions.LogoutTitle + ", flag"),
            R("ContextPage0", false, 0, "", "", PK(55, FrontEndActions.CabinetKey, Game)),
            R("NextIntroSlide", false, 0, "", "", V(56)),
            R("LogOnly", false, 0, "", "logged"),
        };

        sealed class Room
        {
            public GameObject camera;
            public CameraTouchController focus;
            public GameObject cabinet;
            public ArcadeSceneController scene;
            public CountingSession session;
            public MenuScreen menu;
            public FrontEndActions actions;
            public RecordingFrontEnd frontEnd;
            public TicketTracker tracker;
            public readonly List<string> natives = new List<string>();
            public readonly List<GameObject> made = new List<GameObject>();

            public GameObject Make(string name)
            {
                GameObject made = new GameObject(name);
                this.made.Add(made);
                return made;
            }

            public void Destroy()
            {
                foreach (GameObject o in made)
                    if (o != null)
                        Object.DestroyImmediate(o);
            }
        }

        static Room Build(Row row)
        {
            Room room = new Room();
            room.frontEnd = RecordingFrontEnd.Install();
            room.frontEnd.hasCabinet = true;
            room.camera = room.Make("Main Camera");
            room.camera.AddComponent<Camera>();
            room.camera.tag = "MainCamera";
            room.focus = room.camera.AddComponent<CameraTouchController>();
            room.cabinet = room.Make(Cabinet);
            if (row.focused)
                room.focus.selectedObject = room.cabinet;
            if (row.parts.Contains("d"))
            {
                CabinetDetail detail = room.cabinet.AddComponent<CabinetDetail>();
                detail.detailName = "Specs";
                detail.template = room.Make("SpecsTemplate");
            }
            if (row.viewMode != 0)
            {
                room.scene = room.Make("SceneController").AddComponent<ArcadeSceneController>();
                room.scene.state = ArcadeSceneController.StateEnum.Welcome;
                room.scene.viewMode = (ViewMode)row.viewMode;
                if (row.parts.Contains("h"))
                    room.scene.history.Add(ArcadeSceneController.StateEnum.MainMenu);
            }
            room.tracker = room.Make("TicketTracker").AddComponent<TicketTracker>();
            GameObject host = room.Make("MenuHost");
            if (row.parts.Contains("s"))
            {
                room.session = room.Make("Session").AddComponent<CountingSession>();
                room.session.gameKey = Game;
                room.session.squareScreenCabinets = new GameObject[3];
                room.session.cabinetVariant = 2;
                room.session.paused = true;
            }
            if (row.parts.Contains("m"))
            {
                room.menu = room.Make("MenuScreen").AddComponent<MenuScreen>();
                room.menu.host = room.session;
                if (room.session == null)
                {
                    CountingSession host2 = room.Make("HostSession").AddComponent<CountingSession>();
                    host2.gameKey = Game;
                    room.menu.host = host2;
                }
                room.menu.currentMenu = room.Make("OpenMenu");
            }
            if (row.parts.Contains("t"))
            {
                SpriteText text = host.AddComponent<SpriteText>();
                text.text = "Stop 3";
            }
            room.actions = host.AddComponent<FrontEndActions>();
            room.actions.optionValue = 1;
            room.actions.menuScreen = room.menu;
            return room;
        }

        static string Effect(Room room, Row row, LogWatch log)
        {
            List<string> effects = new List<string>(room.natives);
            effects.AddRange(room.frontEnd.calls);
            if (room.scene != null && room.scene.state != ArcadeSceneController.StateEnum.Welcome)
                effects.Add("state " + room.scene.state);
            if (room.scene != null && (int)room.scene.viewMode != row.viewMode)
                effects.Add("mode " + room.scene.viewMode);
            if (GameUtils.UseDefaultCabinetVariant)
                effects.Add("switch");
            if (AppFlags.IsFlagRaised())
                effects.Add("flag");
            if (room.focus.storedPitch != 0f)
                effects.Add("pitch " + room.focus.storedPitch);
            if (GameObject.Find("Specs") != null)
                effects.Add("detail");
            CountingSession session = room.session;
            if (session != null)
            {
                if (session.cabinetVariant != 2)
                    effects.Add("variant " + session.cabinetVariant);
                if (session.playerIndex != 0)
                    effects.Add("player " + session.playerIndex);
                if (session.coins != 0)
                    effects.Add("coins " + session.coins + (session.coinWhilePaused ? "" : " after the resume"));
                if (!session.paused)
                    effects.Add("resumed");
            }
            if (room.menu != null && room.menu.currentMenu == null)
                effects.Add("menu closed");
            foreach (string line in log.Lines)
                if (line.Contains(FrontEndActions.LogOnlyLine))
                    effects.Add("logged");
            return string.Join(", ", effects.ToArray());
        }

        [CorvaTest]
        public static void EveryActionReportsItsEventAndReachesItsTargetAsTheRowSays()
        {
            List<string> failures = new List<string>();
            EventTracker.GamePrefix = Game;
            try
            {
                foreach (Row row in s_Rows)
                {
                    GameUtils.UseDefaultCabinetVariant = false;
                    AppFlags.SetFlag(false);
                    EventTracker.MenuContextA = null;
                    EventTracker.MenuContextB = null;
                    ArcadeSceneController.Instance = null;
                    Room room = Build(row);
                    AnalyticsRecorder analytics = AnalyticsRecorder.Install();
                    NativeBinding.journal = room.natives.Add;
                    LogWatch log = new LogWatch();
                    room.actions.gameObject.SendMessage(row.action);
                    NativeBinding.journal = null;
                    string[] expected = new string[row.analytics.Length];
                    for (int i = 0; i < expected.Length; ++i)
                        expected[i] = row.analytics[i].Replace("{cabinet=*}", "{cabinet=" + (row.focused ? Cabinet : "") + "}");
                    string what = row.action + " (focus " + row.focused + ", view mode " + row.viewMode + ", parts \"" + row.parts + "\")";
                    string gotAnalytics = string.Join(" | ", analytics.lines.ToArray());
                    if (gotAnalytics != string.Join(" | ", expected))
                        failures.Add(what + ": analytics \"" + gotAnalytics + "\", expected \"" + string.Join(" | ", expected) + "\"");
                    string gotEffect = Effect(room, row, log);
                    if (gotEffect != row.effect)
                        failures.Add(what + ": effect \"" + gotEffect + "\", expected \"" + row.effect + "\"");
                    room.Destroy();
                    foreach (string name in new[] { "Specs", ConfirmationPrompt.ObjectName })
                    {
                        GameObject left = GameObject.Find(name);
                        if (left != null)
                            Object.DestroyImmediate(left);
                    }
                }
            }
            finally
            {
                NativeBinding.journal = null;
                EventTracker.Sink = null;
                EventTracker.GamePrefix = null;
                GameUtils.UseDefaultCabinetVariant = false;
                AppFlags.SetFlag(false);
                ArcadeSceneController.Instance = null;
                ArcadeFrontEnd.Current = null;
            }
            Assert.Equal("", string.Join("\n", failures.ToArray()));
        }

        // The second button's callback is made once: every alert hands the same one, and it logs out.
        [CorvaTest]
        public static void TheLogoutAlertsShareOneCachedCallbackThatLogsOut()
        {
            System.Action first = FrontEndActions.LogoutCallback;
            Assert.True(first != null && first == FrontEndActions.LogoutCallback, "one callback");
            List<string> natives = new List<string>();
            NativeBinding.journal = natives.Add;
            try
            {
                first();
            }
            finally
            {
                NativeBinding.journal = null;
            }
            Assert.Equal("_FBLogOut", string.Join(", ", natives.ToArray()));
        }
    }
}

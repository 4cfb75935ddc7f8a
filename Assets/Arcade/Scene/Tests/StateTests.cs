// The scene controller's states: the history of the last five, going back, the entry actions and
// panels with their analytics, the first entry into the arcade and the later ones, the one ambient
// source, orientation changes, and a scene without its rig.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using VantrelTests;
using State = ArcadeSceneController.StateEnum;

namespace ArcadeTests
{
    public static class StateTests
    {
        // A scene with its rig, the current stop's object and every panel template.
        static SceneFixture Scene()
        {
            SceneFixture scene = SceneFixture.Fresh();
            scene.BuildRig();
            SceneFixture.MakeStop(ArcadeSceneNames.StopIds[8], new Vector3(0f, 0f, 10f), new Vector3(0f, 1f, 6f), new Vector3(0f, 1f, 10f), 1);
            SceneFixture.MakeStop(ArcadeSceneNames.StopIds[5], new Vector3(5f, 0f, 10f), new Vector3(5f, 1f, 6f), new Vector3(5f, 1f, 10f), 2);
            ArcadeSceneController c = scene.AddController();
            c.welcomePanelPortrait = SceneFixture.MakePanelTemplate("WelcomePortrait");
            c.welcomePanelLandscape = SceneFixture.MakePanelTemplate("WelcomeLandscape");
            c.mainMenuPanelPortrait = SceneFixture.MakePanelTemplate("MenuPortrait", ArcadeSceneNames.MainMenuButtons);
            c.mainMenuPanelLandscape = SceneFixture.MakePanelTemplate("MenuLandscape", ArcadeSceneNames.MainMenuButtons);
            c.propPanel = SceneFixture.MakePanelTemplate("Prop");
            c.tourPanel = SceneFixture.MakePanelTemplate("Tour", ArcadeSceneNames.SceneOverlayA, ArcadeSceneNames.PanelButtonsA);
            c.freeWalkPanel = SceneFixture.MakePanelTemplate("FreeWalk");
            c.panel5 = SceneFixture.MakePanelTemplate("Panel5");
            c.panel9 = SceneFixture.MakePanelTemplate("Panel9");
            c.listPanel = SceneFixture.MakePanelTemplate("List");
            c.viewerPanel = SceneFixture.MakePanelTemplate("Viewer");
            c.cameraReference = SceneFixture.Make("CameraReference", new Vector3(1f, 2f, 3f), null).transform;
            return scene;
        }

        static string PanelName(ArcadeSceneController c)
        {
            return c.currentPanel == null ? "none" : c.currentPanel.name;
        }

        [CorvaTest]
        public static IEnumerator EachStateBuildsItsPanelAndReportsItsEvent()
        {
            SceneFixture scene = Scene();
            yield return null;
            ArcadeSceneController c = scene.controller;
            c.viewMode = ViewMode.FreeWalk;
            var table = new[]
            {
                new { state = State.Welcome, panel = "WelcomePortrait(Clone)", sent = "LogEvent WelcomeShown untimed" },
                new { state = State.MainMenu, panel = "MenuPortrait(Clone)", sent = "LogEventWithParameters MainMenuShown {view_mode=NotStarted} untimed" },
                new { state = State.MenuPanel5, panel = "Panel5(Clone)", sent = "" },
                new { state = State.PropPanel6, panel = "Prop(Clone)", sent = "LogEvent PropPanelShown untimed" },
                new { state = State.MenuPanel9, panel = "Panel9(Clone)", sent = "" },
                new { state = State.ListPanel10, panel = "List(Clone)", sent = "" },
                new { state = State.Reserved3, panel = "none", sent = "" },
                new { state = State.Intro, panel = "none", sent = "" },
            };
            RecordingFrontEnd frontEnd = RecordingFrontEnd.Install();
            foreach (var row in table)
            {
                scene.analytics.Take();
                c.ChangeState(row.state);
                Assert.Equal(row.panel, PanelName(c), row.state + ": panel");
                Assert.Equal(row.sent, string.Join(" | ", scene.analytics.Take()), row.state + ": analytics");
                if (c.currentPanel != null)
                    Assert.True(c.currentPanel.activeSelf, row.state + ": the copy is active");
            }
            Assert.Equal(1, frontEnd.Count("FillListPanel"), "the list panel's list is filled");
            yield return null;
            Assert.Equal(0, SceneFixture.LiveCopies("Panel9") + SceneFixture.LiveCopies("List"), "the panels left are destroyed");

            foreach (int orientation in new[] { 3, 4 })
            {
                OrientationManager.currentOrientation = orientation;
                c.ChangeState(State.Welcome);
                Assert.Equal("WelcomeLandscape(Clone)", PanelName(c), "welcome in orientation " + orientation);
                c.ChangeState(State.MainMenu);
                Assert.Equal("MenuLandscape(Clone)", PanelName(c), "main menu in orientation " + orientation);
            }
        }

        [CorvaTest]
        public static IEnumerator TheHistoryKeepsTheLastFiveAndGoingBackAddsNone()
        {
            SceneFixture scene = Scene();
            yield return null;
            ArcadeSceneController c = scene.controller;
            GameObject panel = null;
            c.ChangeState(State.PropPanel6);
            panel = c.currentPanel;
            int before = c.history.Count;
            c.ChangeState(State.PropPanel6);
            Assert.Equal(before, c.history.Count, "a change to the current state adds nothing");
            Assert.True(panel == c.currentPanel && panel != null, "and keeps the panel");

            State[] path = { State.MenuPanel5, State.MenuPanel9, State.ListPanel10, State.MainMenu, State.PropPanel6, State.MenuPanel5, State.MenuPanel9 };
            c.history.Clear();
            c.ChangeState(State.Welcome);
            c.history.Clear();
            foreach (State s in path)
                c.ChangeState(s);
            List<string> kept = c.history.ConvertAll(s => s.ToString());
            Assert.Equal("MenuPanel9 ListPanel10 MainMenu PropPanel6 MenuPanel5", string.Join(" ", kept.ToArray()),
                         "the five most recent states left, oldest first");
            c.GoBack();
            Assert.Equal(State.MenuPanel5, c.state, "back once");
            c.GoBack();
            Assert.Equal(State.PropPanel6, c.state, "back twice");
            Assert.Equal("MenuPanel9 ListPanel10 MainMenu", string.Join(" ", c.history.ConvertAll(s => s.ToString()).ToArray()),
                         "going back leaves no abandoned state behind");
            c.history.Clear();
            c.GoBack();
            Assert.Equal(State.PropPanel6, c.state, "an empty history goes nowhere");
        }

        [CorvaTest]
        public static IEnumerator TheFirstArcadeEntryFliesInForOneAndAHalfSecondsAndOffersThePromotionOnce()
        {
            SceneFixture scene = Scene();
            RecordingFrontEnd frontEnd = RecordingFrontEnd.Install();
            yield return null;
            ArcadeSceneController c = scene.controller;
            c.ChangeState(State.Welcome);
            Assert.Equal(ViewMode.NotStarted, c.viewMode, "the welcome screen starts nothing");
            scene.analytics.Take();
            c.EnterArcadeFromMenu();
            Assert.Equal(ViewMode.Tour, c.viewMode, "the tour");
            Assert.True(c.flyInBusy, "the first move runs");
            Assert.True(AppFlags.ArcadeVisited, "the arcade is visited");
            Assert.Equal(1, frontEnd.Count("OfferPromotion 0"), "the occasion-0 promotion");
            Assert.Equal("LogEvent ArcadeEnteredFromMenu untimed | LogEventWithParameters TourShown {game=OstrakCabinet} untimed",
                         string.Join(" | ", scene.analytics.Take()), "events 2 and 18");
            Assert.Equal("Tour(Clone)", PanelName(c), "the tour panel");
            Assert.True(scene.cameraController.touchInputOn, "touch input on");
            Assert.Equal(2, Tweener.Count(scene.cameraObject), "two camera tweens");
            yield return 88;
            Assert.True(c.flyInBusy, "still busy before 1.5 s");
            yield return 4;
            Assert.False(c.flyInBusy, "cleared after 1.5 s");

            c.ChangeState(State.MainMenu);
            Assert.Equal(0, c.TapHandlers == null && c.DragHandlers == null && c.ReleaseHandlers == null ? 0 : 1, "the handlers are dropped");
            c.ChangeState(State.Welcome);
            c.ChangeState(State.Arcade);
            Assert.True(c.flyInBusy, "the welcome screen starts the tour over with its first move");
            Assert.Equal(1, frontEnd.Count("OfferPromotion 0"), "the promotion once per run");
            yield return 92;

            // A later entry in the tour snaps to the stop: the camera back at its base pose.
            c.ChangeState(State.MainMenu);
            scene.cameraObject.transform.localPosition = new Vector3(1f, 1f, 1f);
            c.ChangeState(State.Arcade);
            Assert.False(c.flyInBusy, "no move");
            Assert.Equal(Vector3.zero, scene.cameraObject.transform.localPosition, "the tour snaps to the stop");

            c.ChangeState(State.MainMenu);
            c.ToggleViewMode();
            Assert.Equal(ViewMode.FreeWalk, c.viewMode, "free walk");
            scene.cameraObject.transform.localPosition = new Vector3(1f, 1f, 1f);
            c.ChangeState(State.Arcade);
            Assert.Equal(new Vector3(1f, 1f, 1f), scene.cameraObject.transform.localPosition, "free walk leaves the camera alone");
            Assert.Equal("FreeWalk(Clone)", PanelName(c), "the free-walk panel");

            // Resuming in the arcade snaps in free walk too.
            c.SendMessage("OnApplicationPause", true);
            c.SendMessage("OnApplicationPause", false);
            Assert.Equal(Vector3.zero, scene.cameraObject.transform.localPosition, "resume snaps to the stop");
            Assert.Equal(1, frontEnd.Count("ClearTourUsedFlag"), "and clears the tour-used flag");
        }

        [CorvaTest]
        public static IEnumerator WelcomeReusesTheOneAmbientSource()
        {
            SceneFixture scene = Scene();
            yield return null;
            ArcadeSceneController c = scene.controller;
            c.ChangeState(State.Welcome);
            AudioSource first = c.ambientSource;
            Assert.True(first != null, "made");
            Assert.Near(0.3, first.volume, 1e-6, "volume 0.3");
            Assert.Equal(ArcadeSceneNames.AmbientSource, first.gameObject.name);
            Assert.True(first.transform.parent == c.transform, "a child of the controller");
            c.ChangeState(State.MainMenu);
            c.ChangeState(State.Welcome);
            Assert.True(first == c.ambientSource, "the same source");
            Assert.Equal(1, c.GetComponentsInChildren<AudioSource>(true).Length, "one source");
        }

        [CorvaTest]
        public static IEnumerator OnlyTheWelcomeAndMainMenuPanelsAreRebuiltOnRotation()
        {
            SceneFixture scene = Scene();
            yield return null;
            ArcadeSceneController c = scene.controller;
            foreach (State s in new[] { State.Welcome, State.MainMenu, State.PropPanel6, State.MenuPanel9 })
            {
                c.ChangeState(s);
                GameObject before = c.currentPanel;
                OrientationManager.Instance.SetOrientation(3);
                bool rebuilt = before != c.currentPanel;
                Assert.Equal(s == State.Welcome || s == State.MainMenu, rebuilt, s + ": rebuilt");
                OrientationManager.currentOrientation = 1;
            }
        }

        [CorvaTest]
        public static IEnumerator ASceneWithoutItsRigLogsOneErrorAndTheStatesWork()
        {
            SceneFixture scene = SceneFixture.Fresh();
            LogWatch log = new LogWatch();
            scene.AddController();
            scene.controller.propPanel = SceneFixture.MakePanelTemplate("Prop");
            yield return null;
            List<string> errors = log.Lines.FindAll(l => l.Contains("\"" + ArcadeSceneNames.CameraRig + "\""));
            Assert.Equal(1, errors.Count, "one line names the rig: " + string.Join(" | ", log.Lines.ToArray()));
            scene.controller.ChangeState(State.PropPanel6);
            Assert.Equal("Prop(Clone)", PanelName(scene.controller), "the panel comes all the same");
            scene.controller.NextStop();
            scene.controller.ChangeState(State.Arcade);
            Assert.Equal(State.Arcade, scene.controller.state, "the arcade without a camera");
        }
        // Off the phone nobody is logged in to the social network: the main menu's badge is hidden
        // before the player has been in the arcade and after, in each orientation's panel; another
        // panel's child of that name is not the main menu's and stays; the front end can show it again.
        [CorvaTest]
        public static IEnumerator TheMainMenuHidesItsSocialBadgeWithoutALogin()
        {
            SceneFixture scene = Scene();
            yield return null;
            ArcadeSceneController c = scene.controller;
            Assert.False(FennowickBinding.IsFBLoggedIn(), "nobody logged in");
            string[] menu = new string[ArcadeSceneNames.MainMenuButtons.Length + 1];
            ArcadeSceneNames.MainMenuButtons.CopyTo(menu, 0);
            menu[menu.Length - 1] = ArcadeSceneNames.SocialBadge;
            c.mainMenuPanelPortrait = SceneFixture.MakePanelTemplate("MenuPortrait", menu);
            c.mainMenuPanelLandscape = SceneFixture.MakePanelTemplate("MenuLandscape", menu);
            c.propPanel = SceneFixture.MakePanelTemplate("Prop", ArcadeSceneNames.SocialBadge);
            var cases = new[]
            {
                new { mode = ViewMode.NotStarted, orientation = OrientationManager.Portrait, panel = "MenuPortrait(Clone)" },
                new { mode = ViewMode.Tour, orientation = OrientationManager.Portrait, panel = "MenuPortrait(Clone)" },
                new { mode = ViewMode.NotStarted, orientation = OrientationManager.LandscapeLeft, panel = "MenuLandscape(Clone)" },
                new { mode = ViewMode.Tour, orientation = OrientationManager.LandscapeRight, panel = "MenuLandscape(Clone)" },
            };
            int was = OrientationManager.currentOrientation;
            try
            {
                foreach (var t in cases)
                {
                    string name = t.mode + " " + t.orientation;
                    OrientationManager.currentOrientation = t.orientation;
                    c.viewMode = t.mode;
                    c.ChangeState(State.PropPanel6);
                    Transform own = c.currentPanel.transform.Find(ArcadeSceneNames.SocialBadge);
                    Assert.True(own.gameObject.activeSelf, name + ": the prop panel's child of that name stays");
                    c.ChangeState(State.MainMenu);
                    Assert.Equal(t.panel, PanelName(c), name);
                    Transform badge = c.currentPanel.transform.Find(ArcadeSceneNames.SocialBadge);
                    Assert.False(badge.gameObject.activeSelf, name + ": the badge hidden");
                    Assert.True(c.currentPanel.transform.Find(ArcadeSceneNames.MainMenuButtons[0]).gameObject.activeSelf, name + ": the buttons stay");
                }
                c.HideSocialBadge(false);
                Assert.True(c.currentPanel.transform.Find(ArcadeSceneNames.SocialBadge).gameObject.activeSelf, "shown again when asked");
            }
            finally
            {
                OrientationManager.currentOrientation = was;
            }
        }

        [CorvaTest]
        public static IEnumerator TheMainMenuMovesItsButtonsOnePlaceAndTheLabelShowsTheBestScore()
        {
            SceneFixture scene = Scene();
            RecordingFrontEnd frontEnd = RecordingFrontEnd.Install();
            yield return null;
            ArcadeSceneController c = scene.controller;
            Transform template = c.mainMenuPanelPortrait.transform;
            for (int i = 0; i < 8; ++i)
                template.Find(ArcadeSceneNames.MainMenuButtons[i]).position = new Vector3(i, 0f, 0f);
            UIPushButton first = template.Find(ArcadeSceneNames.MainMenuButtons[0]).gameObject.AddComponent<UIPushButton>();
            c.ChangeState(State.MainMenu);
            Assert.Equal(3f, c.currentPanel.transform.Find(ArcadeSceneNames.MainMenuButtons[3]).position.x, "before the arcade the buttons stay");
            c.viewMode = ViewMode.Tour;
            c.ChangeState(State.PropPanel6);
            c.ChangeState(State.MainMenu);
            Transform panel = c.currentPanel.transform;
            Assert.Equal(7f, panel.Find(ArcadeSceneNames.MainMenuButtons[0]).position.x, "button 0 takes button 7's place");
            for (int i = 1; i < 8; ++i)
                Assert.Equal(i - 1f, panel.Find(ArcadeSceneNames.MainMenuButtons[i]).position.x, "button " + i + " one place on");
            Assert.True(first != null && panel.Find(ArcadeSceneNames.MainMenuButtons[0]).GetComponent<UIPushButton>().Text.Length > 0,
                        "button 0 gets its label");

            c.tourPanel = SceneFixture.MakePanelTemplate("Tour", ArcadeSceneNames.BestScoreLabel);
            UIPushButton label = c.tourPanel.transform.Find(ArcadeSceneNames.BestScoreLabel).gameObject.AddComponent<UIPushButton>();
            Assert.True(label != null, "a label control");
            GameObject stop = GameObject.Find(ArcadeSceneNames.StopIds[8]);
            PlainActivatableObject touchable = stop.AddComponent<PlainActivatableObject>();
            touchable.leaderboardKey = "Ostrak";
            scene.cameraController.selectedTouchable = touchable;
            c.viewMode = ViewMode.FreeWalk;
            c.ChangeState(State.Arcade);
            c.currentPanel = (GameObject)Object.Instantiate(c.tourPanel);
            SceneFixture.Keep(c.currentPanel);
            scene.cameraController.selectedTouchable = touchable;
            c.UpdateBestScoreLabel();
            UIPushButton shown = c.currentPanel.transform.Find(ArcadeSceneNames.BestScoreLabel).GetComponent<UIPushButton>();
            Assert.Equal("4321", shown.Text, "the stored best score under the touchable's key");
            Assert.False(shown.IsHidden(), "shown");
            Assert.Equal(1, frontEnd.Count("StoredBestScore Ostrak"), "asked under its key");
            touchable.showsHighScore = false;
            c.UpdateBestScoreLabel();
            Assert.True(shown.IsHidden(), "hidden for a touchable that shows none");
        }
    }
}

// The push button variants clicked through SDL: the navigation button's ten actions and one
// outside them, its release of the other fingers; the pointing trigger in both modes with the
// manager's pointing ray; the load-scene button with and without a loading panel; the URL button
// with the platform opener replaced by a recording one.
using System.Collections;
using CorvaEngine;
using CorvaTests;
using CorvaTests.ApplicationTests;
using SpriteKitControlsTests;

namespace SpriteKitPanelsTests
{
    public static class ButtonVariantTests
    {
        static readonly Vector2 kButton = new Vector2(50f, 50f);

        static IEnumerator Click(Vector2 at)
        {
            ButtonScene.Mouse(ButtonScene.kMouseDown, at, true);
            yield return null;
            ButtonScene.Mouse(ButtonScene.kMouseUp, at, false);
            yield return null;
        }

        static void Park()
        {
            ButtonScene.Mouse(ButtonScene.kMouseMove, new Vector2(2f, 2f), false);
        }

        // From B current with the history A, B: the action on the target, what it plays and the
        // panel current afterwards ("-" none).
        static readonly object[][] kActions = {
            new object[] { PanelNavAction.BRING_IN, "c", "B Exit Forward, C Enter Forward", "C" },
            new object[] { PanelNavAction.BRING_IN_FORWARD, "a", "B Exit Forward, A Enter Forward", "A" },
            new object[] { PanelNavAction.BRING_IN_BACK, "c", "B Exit Back, C Enter Back", "C" },
            new object[] { PanelNavAction.DISMISS_IF_CURRENT, "a", "", "B" },
            new object[] { PanelNavAction.DISMISS_IF_CURRENT, "B", "B Exit Forward", "-" },
            new object[] { PanelNavAction.DISMISS_CURRENT, "a", "B Exit Forward", "-" },
            new object[] { PanelNavAction.TOGGLE, "b", "B Exit Forward", "-" },
            new object[] { PanelNavAction.TOGGLE, "C", "B Exit Forward, C Enter Forward", "C" },
            new object[] { PanelNavAction.MOVE_FORWARD, "a", "B Exit Forward, C Enter Forward", "C" },
            new object[] { PanelNavAction.MOVE_BACK, "c", "B Exit Back, A Enter Back", "A" },
            new object[] { PanelNavAction.BRING_IN_IMMEDIATE, "c", "B Exit Forward, C Enter Forward", "C" },
            new object[] { PanelNavAction.DISMISS_IMMEDIATE, "c", "B Exit Forward", "-" },
            new object[] { (PanelNavAction)12, "c", "", "B" },
        };

        [CorvaTest]
        public static IEnumerator EachNavigationActionDrivesTheNavigator() { return Actions(); }

        static IEnumerator Actions()
        {
            foreach (object[] row in kActions)
            {
                PanelScene scene = new PanelScene(PointerInputMode.MouseOnly);
                try
                {
                    ProbeNavigator nav = scene.Navigator("Navigator");
                    ProbePanel a = scene.Panel("A", 0, nav.transform, false), b = scene.Panel("B", 1, nav.transform, false);
                    scene.Panel("C", 2, nav.transform, false);
                    UIPanelNavButton button = scene.buttons.Button<UIPanelNavButton>("Nav", kButton, 60f, 30f);
                    button.navAction = (PanelNavAction)row[0];
                    button.targetPanel = (string)row[1];
                    ClickTarget script = scene.stage.Made("Script").AddComponent(typeof(ClickTarget)) as ClickTarget;
                    button.invokeTarget = script;
                    button.invokeMethod = "Clicked";
                    yield return null;
                    nav.BringIn(a);
                    nav.BringIn(b);
                    PanelScene.TakePlayed();
                    string what = row[0] + " " + row[1];
                    yield return Click(kButton);
                    yield return null;
                    Assert.Equal((string)row[2], PanelScene.TakePlayed(), what + ": played");
                    Assert.Equal((string)row[3], nav.CurrentPanel == null ? "-" : nav.CurrentPanel.name, what + ": current");
                    Assert.True(button.panelNavigator == nav, what + ": the registered navigator was taken");
                    Assert.Equal(1, script.calls.Count, what + ": the button's own click still calls its method");
                }
                finally
                {
                    Park();
                    scene.Discard();
                }
            }
        }

        [CorvaTest]
        public static IEnumerator AToggleDismissesAndBringsBackInTurn() { return Toggle(); }

        static IEnumerator Toggle()
        {
            PanelScene scene = new PanelScene(PointerInputMode.MouseOnly);
            try
            {
                ProbeNavigator nav = scene.Navigator("Navigator");
                ProbePanel a = scene.Panel("A", 0, nav.transform, false);
                UIPanelNavButton button = scene.buttons.Button<UIPanelNavButton>("Nav", kButton, 60f, 30f);
                button.navAction = PanelNavAction.TOGGLE;
                button.targetPanel = "a";
                button.panelNavigator = nav;
                yield return null;
                nav.BringIn(a);
                PanelScene.TakePlayed();
                yield return Click(kButton);
                Assert.True(nav.CurrentPanel == null, "the first click dismisses the current panel");
                yield return Click(kButton);
                Assert.True(nav.CurrentPanel == a, "the next brings it in again");
                Assert.Equal("A Exit Forward, A Enter Forward", PanelScene.TakePlayed(), "played");
            }
            finally
            {
                Park();
                scene.Discard();
            }
        }

        // Without any navigator the button is a plain push button.
        [CorvaTest]
        public static IEnumerator WithoutANavigatorTheButtonIsPlain() { return Plain(); }

        static IEnumerator Plain()
        {
            PanelScene scene = new PanelScene(PointerInputMode.MouseOnly);
            try
            {
                UIPanelNavButton button = scene.buttons.Button<UIPanelNavButton>("Nav", kButton, 60f, 30f);
                ClickTarget script = scene.stage.Made("Script").AddComponent(typeof(ClickTarget)) as ClickTarget;
                button.invokeTarget = script;
                button.invokeMethod = "Clicked";
                yield return null;
                yield return Click(kButton);
                yield return null;
                Assert.Equal(1, script.calls.Count, "its method is called");
                Assert.True(button.panelNavigator == null, "no navigator taken");
            }
            finally
            {
                Park();
                scene.Discard();
            }
        }

        // A second finger's tap on the button releases the first finger's target, which hears
        // UpElsewhere; also with an action outside the ten.
        [CorvaTest]
        public static IEnumerator TheButtonReleasesTheOtherFingers() { return OtherFingers(); }

        static IEnumerator OtherFingers()
        {
            PanelScene scene = new PanelScene(PointerInputMode.TouchOnly);
            try
            {
                ProbeNavigator nav = scene.Navigator("Navigator");
                scene.Panel("A", 0, nav.transform, false);
                UIPanelNavButton button = scene.buttons.Button<UIPanelNavButton>("Nav", kButton, 60f, 30f);
                button.navAction = (PanelNavAction)(-1);
                scene.buttons.scene.Box("Held", new Vector3(200f, 200f, 0f), 40f);
                yield return null;
                Vector2 onHeld = ButtonScene.Window(new Vector2(200f, 200f)), onButton = ButtonScene.Window(kButton);
                Native.PushSDLFinger(0, 21, onHeld.x, onHeld.y);
                Native.RouteSDLEvents();
                yield return null;
                Native.PushSDLFinger(0, 22, onButton.x, onButton.y);
                Native.RouteSDLEvents();
                yield return null;
                RecordingControl.Log.Clear();
                Native.PushSDLFinger(2, 22, onButton.x, onButton.y);
                Native.RouteSDLEvents();
                yield return null;
                Assert.True(RecordingControl.Log.Contains("Held UpElsewhere"), "the first finger's target was released: " + ControlsScene.Logged());
                Native.PushSDLFinger(2, 21, onHeld.x, onHeld.y);
                Native.RouteSDLEvents();
                yield return null;
            }
            finally { scene.Discard(); }
        }

        // The pointing ray looks through the middle of the screen at a box there; the trigger
        // button, clicked with the mouse, presses it.
        static PanelScene PointingScene(out UIPointingTriggerButton button)
        {
            PanelScene scene = new PanelScene(PointerInputMode.MouseAndPointing);
            UIManager manager = scene.buttons.scene.manager;
            manager.pointingButton = "";
            manager.pointingCamera = scene.buttons.camera;
            scene.buttons.scene.Box("Target", scene.centre, 40f);
            button = scene.buttons.Button<UIPointingTriggerButton>("Trigger", kButton, 60f, 30f);
            return scene;
        }

        [CorvaTest]
        public static IEnumerator ATriggerPressesThePointingRayForOneFrame() { return TriggerOnce(); }

        static IEnumerator TriggerOnce()
        {
            UIPointingTriggerButton button;
            PanelScene scene = PointingScene(out button);
            try
            {
                yield return null;
                UIManager manager = scene.buttons.scene.manager;
                RecordingControl.Log.Clear();
                ButtonScene.Mouse(ButtonScene.kMouseDown, kButton, true);
                yield return null;
                Assert.Equal(0, manager.PointingButtonState, "a press alone does not trigger");
                ButtonScene.Mouse(ButtonScene.kMouseUp, kButton, false);
                yield return null;
                Assert.Equal(1, manager.PointingButtonState, "the click asks for one frame");
                yield return null;
                Assert.Equal(0, manager.PointingButtonState, "read once and cleared");
                Assert.True(RecordingControl.Log.Contains("Target Down"), "the ray pressed its target: " + ControlsScene.Logged());
                yield return null;
                Assert.True(RecordingControl.Log.Contains("Target Click") || RecordingControl.Log.Contains("Target Up"), "and let go the next frame: " + ControlsScene.Logged());
            }
            finally
            {
                Park();
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator AHeldTriggerHoldsTheRayUntilReleased() { return TriggerHeld(); }

        static IEnumerator TriggerHeld()
        {
            UIPointingTriggerButton button;
            PanelScene scene = PointingScene(out button);
            button.repeatWhileHeld = true;
            try
            {
                yield return null;
                UIManager manager = scene.buttons.scene.manager;
                RecordingControl.Log.Clear();
                ButtonScene.Mouse(ButtonScene.kMouseDown, kButton, true);
                yield return null;
                Assert.Equal(0, manager.PointingButtonState, "the press itself writes 0");
                Assert.Equal((int)PushButtonState.ACTIVE, button.ControlState, "the button is pressed");
                ButtonScene.Mouse(ButtonScene.kMouseMove, kButton + new Vector2(3f, 0f), true);
                yield return null;
                Assert.Equal(2, manager.PointingButtonState, "an event after the press holds the ray");
                yield return 3;
                Assert.True(RecordingControl.Log.Contains("Target Down"), "the ray pressed its target: " + ControlsScene.Logged());
                Assert.Equal(2, manager.PointingButtonState, "still held");
                ButtonScene.Mouse(ButtonScene.kMouseUp, kButton + new Vector2(3f, 0f), false);
                yield return null;
                Assert.Equal(0, manager.PointingButtonState, "the release lets go");
                yield return 2;
                Assert.True(RecordingControl.Log.Contains("Target Click") || RecordingControl.Log.Contains("Target Up"), "the ray released its target: " + ControlsScene.Logged());
            }
            finally
            {
                Park();
                scene.Discard();
            }
        }

        // ---- loading a scene ----

        const string kLevelObject = "PanelTestsNextLevel";
        static int s_Level = -1;

        static void EnsureLevel()
        {
            if (s_Level < 0)
                s_Level = Native.WriteTestLevel(kLevelObject);
            Assert.True(s_Level > 0, "the second scene was written");
        }

        static bool Loaded() { return GameObject.Find(kLevelObject) != null; }

        // A level already loaded by an earlier test goes away before the next one waits for it.
        static IEnumerator Unload()
        {
            if (!Loaded())
                yield break;
            Object.DestroyImmediate(GameObject.Find(kLevelObject));
            yield return null;
        }

        [CorvaTest]
        public static IEnumerator TheSceneLoadsAFrameAfterTheLoadingPanelIsIn() { return LoadAfterPanel(); }

        static IEnumerator LoadAfterPanel()
        {
            EnsureLevel();
            yield return Unload();
            PanelScene scene = new PanelScene(PointerInputMode.MouseOnly);
            try
            {
                ProbeNavigator nav = scene.Navigator("Navigator");
                ProbePanel loading = scene.Panel("Loading", 0, nav.transform, true);
                UILoadSceneButton button = scene.buttons.Button<UILoadSceneButton>("Play", kButton, 60f, 30f);
                button.sceneName = kLevelObject;
                button.loadingPanel = loading;
                button.invokeDelay = 5f;
                yield return null;
                int endedAt = -1;
                ButtonScene.Mouse(ButtonScene.kMouseDown, kButton, true);
                yield return null;
                ButtonScene.Mouse(ButtonScene.kMouseUp, kButton, false);
                yield return null;
                Assert.True(loading.TransitionRunning && nav.CurrentPanel == loading, "the loading panel is coming in");
                loading.AddEndListenerOnce((p, t) => endedAt = Time.frameCount);
                for (int i = 0; i < 40 && endedAt < 0; ++i)
                {
                    Assert.False(Application.isLoadingLevel || Loaded(), "nothing loads while the panel comes in");
                    yield return null;
                }
                Assert.True(endedAt > 0, "the panel's transition ended");
                Assert.False(Application.isLoadingLevel || Loaded(), "not in the frame the transition ended");
                int frames = 0;
                for (; frames < 60 && !Loaded(); ++frames)
                    yield return null;
                Assert.True(Loaded(), "the second scene was loaded, long before the invoke delay");
            }
            finally
            {
                Park();
                scene.Discard();
            }
        }

        // A loading panel that is already current loads at once.
        [CorvaTest]
        public static IEnumerator ACurrentLoadingPanelLoadsAtOnce() { return LoadWithCurrentPanel(); }

        static IEnumerator LoadWithCurrentPanel()
        {
            EnsureLevel();
            yield return Unload();
            PanelScene scene = new PanelScene(PointerInputMode.MouseOnly);
            try
            {
                ProbeNavigator nav = scene.Navigator("Navigator");
                ProbePanel loading = scene.Panel("Loading", 0, nav.transform, false);
                UILoadSceneButton button = scene.buttons.Button<UILoadSceneButton>("Play", kButton, 60f, 30f);
                button.sceneName = kLevelObject;
                button.loadingPanel = loading;
                yield return null;
                nav.BringIn(loading);
                yield return Click(kButton);
                int frames = 0;
                for (; frames < 30 && !Loaded(); ++frames)
                    yield return null;
                Assert.True(Loaded(), "loaded without waiting for an end that does not come");
            }
            finally
            {
                Park();
                scene.Discard();
            }
        }

        [CorvaTest]
        public static IEnumerator WithoutAPanelTheSceneLoadsAfterTheDelay() { return LoadAfterDelay(); }

        static IEnumerator LoadAfterDelay()
        {
            EnsureLevel();
            yield return Unload();
            PanelScene scene = new PanelScene(PointerInputMode.MouseOnly);
            try
            {
                UILoadSceneButton button = scene.buttons.Button<UILoadSceneButton>("Play", kButton, 60f, 30f);
                button.sceneName = kLevelObject;
                // 0.3 s: 18 frames of the host.
                button.invokeDelay = 0.3f;
                yield return null;
                yield return Click(kButton);
                for (int i = 0; i < 14; ++i)
                {
                    Assert.False(Application.isLoadingLevel || Loaded(), "nothing loads before the delay (frame " + i + ")");
                    yield return null;
                }
                int frames = 0;
                for (; frames < 60 && !Loaded(); ++frames)
                    yield return null;
                Assert.True(Loaded(), "loaded after the delay");
            }
            finally
            {
                Park();
                scene.Discard();
            }
        }

        // A name is looked up among the build's levels only: a path is an unknown level.
        [CorvaTest]
        public static IEnumerator ASceneNameIsNeverAPath() { return PathName(); }

        static IEnumerator PathName()
        {
            PanelScene scene = new PanelScene(PointerInputMode.MouseOnly);
            try
            {
                UILoadSceneButton button = scene.buttons.Button<UILoadSceneButton>("Play", kButton, 60f, 30f);
                button.sceneName = "../../Data/level1";
                yield return null;
                CapturedLog.Clear();
                yield return Click(kButton);
                yield return 3;
                Assert.Equal(1, CapturedLog.CountContaining("Level '../../Data/level1' (-1) couldn't be loaded"), "the loader's message for an unknown level");
                Assert.True(button != null, "the scene stays");
            }
            finally
            {
                Park();
                scene.Discard();
            }
        }

        // ---- opening an address ----

        [CorvaTest]
        public static IEnumerator TheAddressOpensOnlyWhenTheNetworkIsReachable() { return OpenUrl(); }

        static IEnumerator OpenUrl()
        {
            PanelScene scene = new PanelScene(PointerInputMode.MouseOnly);
            Native.RecordOpenedURLs(true);
            try
            {
                UIOpenUrlButton button = scene.buttons.Button<UIOpenUrlButton>("Web", kButton, 60f, 30f);
                button.url = "https://example.org/arcade?from=menu";
                button.invokeDelay = 0.1f;
                yield return null;
                Native.SetTestReachability(0);
                yield return Click(kButton);
                yield return 10;
                Assert.Equal("", Native.TakeOpenedURLs(), "nothing opened without a network");
                Native.SetTestReachability(2);
                yield return Click(kButton);
                Assert.Equal("", Native.TakeOpenedURLs(), "not before the delay");
                yield return 10;
                Assert.Equal("https://example.org/arcade?from=menu\n", Native.TakeOpenedURLs(), "opened with the address once reachable");
                Native.SetTestReachability(1);
                string[] refused = { "file:///etc/passwd", "javascript:alert(1)" };
                foreach (string address in refused)
                {
                    button.url = address;
                    CapturedLog.Clear();
                    yield return Click(kButton);
                    yield return 10;
                    Assert.Equal("", Native.TakeOpenedURLs(), address + " is not opened");
                    Assert.Equal(1, CapturedLog.CountContaining("Refusing to open URL '" + address + "'"), address + " is refused with a logged error");
                }
                // Shell characters go to the opener as the one text, which it never hands to a shell.
                button.url = "https://example.org/a;b=$(touch /tmp/corva-panel-url)`x`";
                yield return Click(kButton);
                yield return 10;
                Assert.Equal(button.url + "\n", Native.TakeOpenedURLs(), "the address reaches the opener unchanged");
            }
            finally
            {
                Native.SetTestReachability(-1);
                Native.RecordOpenedURLs(false);
                Park();
                scene.Discard();
            }
        }

        // The release flag of a copy takes each variant's own settings (the navigation button's
        // cancel flag stays its own); without it they stay.
        [CorvaTest]
        public static IEnumerator CopiesTakeTheVariantsSettingsWithTheReleaseFlag()
        {
            PanelScene scene = new PanelScene(PointerInputMode.MouseOnly);
            try
            {
                ProbeNavigator nav = scene.Navigator("Navigator");
                ProbePanel panel = scene.Panel("P", 0, nav.transform, false);
                UIPanelNavButton navFrom = scene.buttons.Button<UIPanelNavButton>("Nav from", kButton, 60f, 30f);
                UIPanelNavButton navTo = scene.buttons.Button<UIPanelNavButton>("Nav to", kButton, 60f, 30f);
                navFrom.panelNavigator = nav;
                navFrom.navAction = PanelNavAction.MOVE_BACK;
                navFrom.targetPanel = "P";
                navFrom.cancelOtherPointers = false;
                navTo.CopyFrom(navFrom, ControlCopyParts.Visuals);
                Assert.True(navTo.panelNavigator == null && navTo.navAction == PanelNavAction.BRING_IN, "without the flag nothing of its own is taken");
                navTo.CopyFrom(navFrom, ControlCopyParts.ReleaseFlag);
                Assert.True(navTo.panelNavigator == nav && navTo.navAction == PanelNavAction.MOVE_BACK && navTo.targetPanel == "P", "navigator, action and target");
                Assert.True(navTo.cancelOtherPointers, "the cancel flag stays");

                UILoadSceneButton loadFrom = scene.buttons.Button<UILoadSceneButton>("Load from", kButton, 60f, 30f);
                UILoadSceneButton loadTo = scene.buttons.Button<UILoadSceneButton>("Load to", kButton, 60f, 30f);
                loadFrom.sceneName = "Arcade";
                loadFrom.loadingPanel = panel;
                loadTo.CopyFrom(loadFrom, ControlCopyParts.ReleaseFlag);
                Assert.True(loadTo.sceneName == "Arcade" && loadTo.loadingPanel == panel, "scene name and loading panel");

                UIOpenUrlButton urlFrom = scene.buttons.Button<UIOpenUrlButton>("Url from", kButton, 60f, 30f);
                UIOpenUrlButton urlTo = scene.buttons.Button<UIOpenUrlButton>("Url to", kButton, 60f, 30f);
                urlFrom.url = "https://example.org/";
                urlTo.CopyFrom(urlFrom, ControlCopyParts.Listeners);
                Assert.True(urlTo.url == null, "the address needs the flag");
                urlTo.CopyFrom(urlFrom, ControlCopyParts.ReleaseFlag);
                Assert.Equal("https://example.org/", urlTo.url, "the address");

                UIPanelTabButton tabFrom = scene.Tab("Tab from", kButton, panel, 964, false);
                UIPanelTabButton tabTo = scene.Tab("Tab to", kButton, null, 965, true);
                tabFrom.toggleMode = true;
                tabFrom.panelNavigator = nav;
                tabTo.CopyFrom(tabFrom, ControlCopyParts.ReleaseFlag);
                Assert.True(tabTo.toggleMode && tabTo.panelNavigator == nav && tabTo.panel == panel && !tabTo.selectOnStart, "toggle mode, navigator, panel and start value");
                yield return null;
            }
            finally { scene.Discard(); }
        }
    }
}

// End to end in the host: a two-level menu of three basic panels under a navigator (Main, then
// Options and Scores below it), each showing a face button of its own colour that navigates
// (Main's brings Options in forward, the others move back), and a tab bar of three tabs, worked
// by scripted SDL taps. Every frame is drawn and read back: during a transition the faces of the
// panels coming and going are where 200 pixels in 0.5 s with the linear easing put them, and once
// it has ended only the panel that should be on screen shows at the centre.
using System.Collections;
using CorvaEngine;
using CorvaTests;
using SpriteKitControlsTests;

namespace SpriteKitPanelsTests.Drawn
{
    public static class PanelEndToEndTests
    {
        // The faces' normal cells: grey, yellow, cyan.
        const int kMain = 3, kOptions = 4, kScores = 5;
        const int kFrames = 30;

        // After `frame` frames of a transition (the first one counted), how far it has moved.
        static float Travel(int frame)
        {
            return PanelScene.kMove * Mathf.Min(1f, frame / (float)kFrames);
        }

        // Checks the frames of one transition: `coming` enters from `side` (+1 right, -1 left) and
        // `going` leaves to the other side; afterwards only `coming` shows at the centre.
        static IEnumerator Transition(PanelScene scene, int coming, int going, float side, string what)
        {
            Vector3 c = scene.centre;
            for (int frame = 1; frame <= kFrames + 2; ++frame)
            {
                float d = Travel(frame);
                Vector2 comingAt = new Vector2(c.x + side * (PanelScene.kMove - d), c.y);
                Vector2 goingAt = new Vector2(c.x - side * d, c.y);
                Assert.Equal(coming, ButtonScene.ColourAt(comingAt), what + ": frame " + frame + ", the coming face at " + comingAt.x + " (" + ButtonScene.Describe(comingAt) + ")");
                if (going >= 0 && frame < kFrames)
                    Assert.Equal(going, ButtonScene.ColourAt(goingAt), what + ": frame " + frame + ", the going face at " + goingAt.x + " (" + ButtonScene.Describe(goingAt) + ")");
                // The face's edges move with it: 31 pixels to the side of its centre is outside.
                Vector2 beside = new Vector2(comingAt.x + side * 31f, c.y);
                Assert.NotEqual(coming, ButtonScene.ColourAt(beside), what + ": frame " + frame + ", nothing of it beside its edge");
                yield return null;
            }
            for (int k = ButtonScene.kCells - 1; k >= 3; --k)
                if (k != coming)
                {
                    Vector2 left = new Vector2(c.x - PanelScene.kMove, c.y), right = new Vector2(c.x + PanelScene.kMove, c.y);
                    Assert.NotEqual(k, ButtonScene.ColourAt(left), what + ": after the end nothing of another panel on the left");
                    Assert.NotEqual(k, ButtonScene.ColourAt(right), what + ": nor on the right");
                }
            Assert.Equal(coming, ButtonScene.ColourAt(new Vector2(c.x, c.y)), what + ": after the end the panel is at the centre");
        }

        static void Tabs(UIPanelTabButton[] tabs, int selected, string what)
        {
            for (int i = 0; i < tabs.Length; ++i)
            {
                Vector3 p = tabs[i].transform.position;
                Assert.Equal(i == selected ? 2 : 0, ButtonScene.ColourAt(new Vector2(p.x, p.y)), what + ": tab " + i + " drawn " + (i == selected ? "selected" : "unselected"));
            }
        }

        [CorvaTest]
        public static IEnumerator ATwoLevelMenuWorkedByTaps() { return Menu(); }

        static IEnumerator Menu()
        {
            PanelScene scene = new PanelScene(PointerInputMode.TouchOnly);
            try
            {
                ProbeNavigator nav = scene.Navigator("Menu");
                UIBasicPanel main = scene.Panel<UIBasicPanel>("Main", 0, nav.transform, true);
                UIBasicPanel options = scene.Panel<UIBasicPanel>("Options", 1, nav.transform, true);
                UIBasicPanel scores = scene.Panel<UIBasicPanel>("Scores", 2, nav.transform, true);
                foreach (UIBasicPanel p in new[] { main, options, scores })
                    p.deactivateWhenExited = true;
                nav.initialPanel = main;
                nav.manageActivation = true;
                UIPanelNavButton toOptions = scene.Button<UIPanelNavButton>(main, "To options", Vector2.zero, kMain);
                toOptions.navAction = PanelNavAction.BRING_IN_FORWARD;
                toOptions.targetPanel = "Options";
                UIPanelNavButton backFromOptions = scene.Button<UIPanelNavButton>(options, "Back", Vector2.zero, kOptions);
                backFromOptions.navAction = PanelNavAction.MOVE_BACK;
                UIPanelNavButton backFromScores = scene.Button<UIPanelNavButton>(scores, "Back", Vector2.zero, kScores);
                backFromScores.navAction = PanelNavAction.MOVE_BACK;
                Vector3 c = scene.centre;
                UIPanelTabButton[] tabs = {
                    scene.Tab("Main tab", new Vector2(c.x - 80f, 40f), main, 963, true),
                    scene.Tab("Options tab", new Vector2(c.x, 40f), options, 963, false),
                    scene.Tab("Scores tab", new Vector2(c.x + 80f, 40f), scores, 963, false) };
                foreach (UIPanelTabButton t in tabs)
                    t.panelNavigator = nav;
                // A long move elsewhere keeps the pump running, so every transition below starts
                // on a pump that has been ticking.
                GameObject warm = scene.stage.Made("Warm-up");
                QuibTransition keep = new QuibTransition("Keep");
                PanelScene.Move(keep, new Vector3(-500f, -500f, 0f), new Vector3(-600f, -500f, 0f));
                keep.animParams[0].duration = 60f;
                keep.MainSubject = warm;
                yield return null;
                keep.Start();
                yield return 3;
                Assert.Equal(kMain, ButtonScene.ColourAt(new Vector2(c.x, c.y)), "Main at first (" + ButtonScene.Describe(new Vector2(c.x, c.y)) + ")");
                Assert.False(options.gameObject.activeSelf || scores.gameObject.activeSelf, "the other panels are off");
                Tabs(tabs, 0, "at first");

                PanelScene.FingerDown(new Vector2(c.x, c.y));
                yield return null;
                PanelScene.FingerUp(new Vector2(c.x, c.y));
                yield return null;
                yield return Transition(scene, kOptions, kMain, 1f, "Main's button brings Options in forward");
                Assert.False(main.gameObject.activeSelf, "Main is off once it has left");

                PanelScene.FingerDown(tabs[2].transform.position);
                yield return null;
                PanelScene.FingerUp(tabs[2].transform.position);
                yield return null;
                yield return Transition(scene, kScores, kOptions, 1f, "the Scores tab brings Scores in forward");
                Tabs(tabs, 2, "after the Scores tab");

                PanelScene.FingerDown(new Vector2(c.x, c.y));
                yield return null;
                PanelScene.FingerUp(new Vector2(c.x, c.y));
                yield return null;
                yield return Transition(scene, kOptions, kScores, -1f, "Scores' back button brings Options back");

                PanelScene.FingerDown(new Vector2(c.x, c.y));
                yield return null;
                PanelScene.FingerUp(new Vector2(c.x, c.y));
                yield return null;
                yield return Transition(scene, kMain, kOptions, -1f, "Options' back button brings Main back");
                Assert.Equal("Main,Options,Scores", nav.PanelsText(), "the panels in index order");
                Assert.Equal("Main", nav.HistoryText(), "back at the top of the history");
                keep.Stop();
            }
            finally { scene.Discard(); }
        }
    }
}

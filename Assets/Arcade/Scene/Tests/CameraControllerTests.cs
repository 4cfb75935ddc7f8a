// The camera controller: the selected stop's view, the flights to a close-up and back as the two
// tweens' goals show them, the heads-up and its buttons, touch dispatch through the mouse and the
// physics ray (and none of a press a heads-up button or a walking pad over the room keeps), and
// walking into a selectable object in free walk.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using VantrelTests;

namespace ArcadeTests
{
    public static class CameraControllerTests
    {
        const int kMouseButton0 = 323;
        // The test host's touch view, in window points.
        const float kViewWidth = 320f, kViewHeight = 480f;

        // A screen pixel as a window point of the touch view, and the mouse there as SDL sends it
        // (0 press, 1 release, 2 motion with the button held), handed to the shell's router.
        static Vector3 WindowPoint(Vector3 pixel)
        {
            return new Vector3(pixel.x / Screen.width * kViewWidth, (1f - pixel.y / Screen.height) * kViewHeight, 0f);
        }

        static void SDLMouse(int kind, Vector3 window)
        {
            Native.PushSDLMouse(kind, window.x, window.y, kind != 1);
            Native.RouteSDLEvents();
        }

        static void Near(Vector3 expected, Vector3 actual, float tolerance, string what)
        {
            Assert.True((expected - actual).magnitude <= tolerance, what + ": expected " + Text(expected) + ", got " + Text(actual));
        }

        static string Text(Vector3 v)
        {
            return "(" + v.x.ToString("F4") + ", " + v.y.ToString("F4") + ", " + v.z.ToString("F4") + ")";
        }

        [CorvaTest]
        public static IEnumerator LoadingTheViewOfAMissingStopWarnsAndGivesAZeroPose()
        {
            SceneFixture scene = SceneFixture.Fresh();
            scene.BuildRig();
            GameObject stop = SceneFixture.MakeStop("Present", new Vector3(0f, 0f, 9f), new Vector3(1f, 2f, 3f), new Vector3(4f, 5f, 6f), 3);
            PlainActivatableObject touchable = stop.AddComponent<PlainActivatableObject>();
            yield return null;
            CameraTouchController cc = scene.cameraController;
            Vector3 position, target;
            int kind;
            cc.LoadView("Present", out position, out target, out kind);
            Assert.Equal(new Vector3(1f, 2f, 3f), position, "the view point");
            Assert.Equal(new Vector3(4f, 5f, 6f), target, "the view target");
            Assert.Equal(3, kind, "the marker's kind");
            Assert.True(cc.selectedTouchable == touchable, "the touchable");

            LogWatch log = new LogWatch();
            cc.LoadView("Absent", out position, out target, out kind);
            Assert.Equal(Vector3.zero, position, "zero position");
            Assert.Equal(Vector3.zero, target, "zero target");
            Assert.Equal(0, kind, "kind 0");
            Assert.True(cc.selectedTouchable == touchable, "the touchable stays");
            Assert.Equal(1, log.Lines.FindAll(l => l.Contains("\"Absent\"")).Count, "one warning naming it: " + string.Join(" | ", log.Lines.ToArray()));
        }

        [CorvaTest]
        public static IEnumerator FlyingToTheSelectionPutsThePivotAtTheAlternativePointAndTheCameraAtTheView()
        {
            SceneFixture scene = SceneFixture.Fresh();
            scene.BuildRig();
            Vector3 view = new Vector3(2f, 1f, 6f), target = new Vector3(2f, 1f, 10f), alt = new Vector3(3f, 0.5f, 5f);
            GameObject plain = SceneFixture.MakeStop("Plain", new Vector3(2f, 0f, 10f), view, target, 0);
            GameObject withAlt = SceneFixture.MakeStop("WithAlt", new Vector3(2f, 0f, 10f), view, target, 0);
            SceneFixture.Make(ArcadeSceneNames.AlternativeViewPoint, alt, withAlt);
            yield return null;
            CameraTouchController cc = scene.cameraController;
            foreach (var c in new[] { new { stop = plain, pivot = view }, new { stop = withAlt, pivot = alt } })
            {
                cc.ResetCameraPose();
                scene.rig.transform.position = Vector3.zero;
                cc.selectedObject = c.stop;
                Assert.True(cc.FlyToSelected(0.5f), c.stop.name + ": flies");
                Near(c.pivot, scene.pivot.transform.position, 1e-4f, c.stop.name + ": the pivot");
                Near(Vector3.zero, scene.cameraObject.transform.position, 1e-4f, c.stop.name + ": the camera starts where the pivot was");
                Assert.Equal(2, Tweener.Count(scene.cameraObject), c.stop.name + ": two tweens");
                Assert.True(cc.IsTweening(), "tweening");
                cc.ReturnFromCloseUp();
                Assert.Equal(2, Tweener.Count(scene.cameraObject), c.stop.name + ": no return while the camera moves");
                yield return 40;
                Near(view, scene.cameraObject.transform.position, 1e-3f, c.stop.name + ": the camera at the view point");
                Near((target - view).normalized, scene.cameraObject.transform.forward, 1e-3f, c.stop.name + ": facing the target");
                Assert.False(cc.IsTweening(), "the moves are over");
            }
            GameObject bare = SceneFixture.Make("Bare");
            bare.AddComponent<SelectionRecorder>();
            SelectionRecorder.heard.Clear();
            cc.selectedObject = bare;
            Assert.False(cc.FlyToSelected(0.5f), "no view point: no flight");
            Assert.Equal("Bare Deactivate", string.Join(" | ", SelectionRecorder.heard.ToArray()), "and the object is deselected");
        }

        [CorvaTest]
        public static IEnumerator TheHeadsUpIsRefreshedOnlyInTheArcadeAndItsButtonsActOnTheSelection()
        {
            SceneFixture scene = SceneFixture.Fresh();
            scene.BuildRig();
            RecordingFrontEnd frontEnd = RecordingFrontEnd.Install();
            scene.AddController();
            GameObject stop = SceneFixture.MakeStop("Game", new Vector3(0f, 0f, 9f), new Vector3(0f, 1f, 6f), new Vector3(0f, 1f, 9f), 0);
            stop.AddComponent<SelectionRecorder>();
            MiniGameBase game = stop.AddComponent<MiniGameBase>();
            yield return null;
            CameraTouchController cc = scene.cameraController;
            cc.selectedObject = stop;
            scene.controller.state = ArcadeSceneController.StateEnum.MainMenu;
            cc.RefreshHud();
            Assert.True(cc.hud == null, "outside the arcade nothing is made");
            Assert.Equal(0, frontEnd.calls.Count, "nor asked for");

            scene.controller.state = ArcadeSceneController.StateEnum.Arcade;
            cc.RefreshHud();
            Assert.True(cc.hud != null, "the holder");
            Assert.Equal(new Vector3(1000f, 0f, 0f), cc.hud.transform.position, "made at (1000, 0, 0)");
            Assert.Equal("HideCrossPromotionButton | BuildCabinetHud True | ShowCrossPromotionButton", string.Join(" | ", frontEnd.calls.ToArray()),
                         "the prompt for a touchable, then the cross-promotion");
            Assert.True(CameraTouchController.crossPromotionAllowed, "cross-promotion allowed");

            SelectionRecorder.heard.Clear();
            cc.ShowSelectionHud();
            cc.closeUpHudPrefab = SceneFixture.MakePanelTemplate("CloseUpHud", ArcadeSceneNames.StartButton);
            cc.ShowCloseUpHud();
            Assert.Equal("CloseUpHud(Clone)", cc.hud.name, "(b) the close-up heads-up");
            cc.selectedTouchable = game;
            cc.StartSelectedGame();
            Assert.True(game.gameStarted, "(d) the mini-game starts");
            cc.LeaveCloseUp();
            Assert.Equal("Game UpdateHudButtons True | Game UpdateHudButtons False | Game UpdateHudButtons False | Game Deactivate",
                         string.Join(" | ", SelectionRecorder.heard.ToArray()), "(a), (b), (c) and the leave's deselect");
        }

        [CorvaTest]
        public static IEnumerator APressAndAReleaseInTwoFramesSendBeganAndEndedOnly()
        {
            SceneFixture scene = SceneFixture.Fresh();
            scene.BuildRig();
            GameObject box = SceneFixture.Make("Box", new Vector3(0f, 0f, 5f), null);
            box.AddComponent<BoxCollider>();
            box.AddComponent<TouchRecorder>();
            TouchRecorder.heard.Clear();
            CameraTouchController cc = scene.cameraController;
            cc.touchInputOn = true;
            yield return 2;
            Camera camera = scene.cameraObject.GetComponent<Camera>();
            Vector3 onBox = camera.WorldToScreenPoint(box.transform.position);
            Vector3 offBox = camera.WorldToScreenPoint(new Vector3(4f, 0f, 5f));
            try
            {
                Native.SetMousePosition(onBox.x, onBox.y);
                Native.SetKeyState(kMouseButton0, true);
                yield return null;
                Native.SetKeyState(kMouseButton0, false);
                yield return null;
                yield return 2;
                Assert.Equal("Box began | Box ended", string.Join(" | ", TouchRecorder.heard.ToArray()), "press then release");

                TouchRecorder.heard.Clear();
                Native.SetKeyState(kMouseButton0, true);
                yield return 3;
                Native.SetKeyState(kMouseButton0, false);
                yield return 2;
                Assert.Equal("Box began | Box held | Box held | Box ended", string.Join(" | ", TouchRecorder.heard.ToArray()), "held in between");

                TouchRecorder.heard.Clear();
                Native.SetMousePosition(offBox.x, offBox.y);
                Native.SetKeyState(kMouseButton0, true);
                yield return null;
                Native.SetMousePosition(onBox.x, onBox.y);
                yield return 2;
                Native.SetKeyState(kMouseButton0, false);
                yield return 2;
                Assert.Equal("", string.Join(" | ", TouchRecorder.heard.ToArray()), "a press on nothing sends nothing later");

                cc.touchInputOn = false;
                Native.SetKeyState(kMouseButton0, true);
                yield return null;
                Native.SetKeyState(kMouseButton0, false);
                yield return 2;
                Assert.Equal("", string.Join(" | ", TouchRecorder.heard.ToArray()), "nothing with touch input off");
            }
            finally
            {
                Native.SetKeyState(kMouseButton0, false);
            }
        }

        // The prompt's play button, seen by the sprite camera, stands on the screen over a cabinet the
        // room's camera sees: a press and release on it, as the shell hands the mouse over (the touch
        // table's first finger, the mouse following it), plays the selected mini-game, and the
        // cabinet behind the button hears no touch (a touch ended on it would select it and launch its
        // game instead).
        [CorvaTest]
        public static IEnumerator APressOnAHeadsUpButtonPlaysTheSelectedGameAndDoesNotTouchTheCabinetBehindIt()
        {
            SceneFixture scene = SceneFixture.Fresh();
            scene.BuildRig();
            scene.AddController();
            Native.ClearTouches();
            GameObject game = SceneFixture.MakeStop("WalkedGame", new Vector3(0f, 0f, -9f), new Vector3(0f, 1f, -6f), new Vector3(0f, 1f, -9f), 0);
            game.AddComponent<SelectionRecorder>();
            game.AddComponent<PlainActivatableObject>().leaderboardKey = "RollingBall";
            GameObject cabinet = SceneFixture.Make("Cabinet", new Vector3(0f, 0f, 5f), null);
            cabinet.AddComponent<BoxCollider>().size = new Vector3(3f, 3f, 1f);
            cabinet.AddComponent<TouchRecorder>();

            GameObject spriteCameraObject = SceneFixture.Make("SpriteCamera", new Vector3(1000f, 0f, -10f), null);
            Camera spriteCamera = spriteCameraObject.AddComponent<Camera>();
            spriteCamera.orthographic = true;
            spriteCamera.orthographicSize = 5f;
            UIManager manager = SceneFixture.Make("UI Manager").AddComponent<UIManager>();
            manager.inputMode = PointerInputMode.TouchOnly;
            Camera roomCamera = scene.cameraObject.GetComponent<Camera>();
            manager.cameraEntries = new UICameraEntry[2];
            Camera[] cameras = { spriteCamera, roomCamera };
            for (int i = 0; i < 2; ++i)
            {
                manager.cameraEntries[i] = new UICameraEntry();
                manager.cameraEntries[i].entryCamera = cameras[i];
                manager.cameraEntries[i].hitLayers = -1;
                manager.cameraEntries[i].rayLength = 100000f;
            }
            GameObject hud = SceneFixture.Make("HudHolder", new Vector3(1000f, 0f, 0f), null);
            GameObject buttonObject = SceneFixture.Make("PromptPlayButton", new Vector3(1000f, 0f, 0f), hud);
            buttonObject.AddComponent<BoxCollider>().size = new Vector3(4f, 2f, 0.2f);
            UIPushButton play = buttonObject.AddComponent<UIPushButton>();
            play.invokeTarget = SceneFixture.Make("HudActions", Vector3.zero, hud).AddComponent<FrontEndActions>();
            play.invokeMethod = ArcadeSceneNames.PromptMessage;
            yield return 2;

            CameraTouchController cc = scene.cameraController;
            cc.touchInputOn = true;
            cc.selectedObject = game;
            cc.hud = hud;
            TouchRecorder.heard.Clear();
            SelectionRecorder.heard.Clear();
            Vector3 pixel = roomCamera.WorldToScreenPoint(cabinet.transform.position);
            Vector3 buttonPixel = spriteCamera.WorldToScreenPoint(buttonObject.transform.position);
            Assert.True(Mathf.Abs(buttonPixel.x - pixel.x) < 1f && Mathf.Abs(buttonPixel.y - pixel.y) < 1f, "the button stands over the cabinet");
            Vector3 window = WindowPoint(pixel);
            try
            {
                // Beside the button a press is the room's: the cabinet hears it.
                Vector3 beside = roomCamera.WorldToScreenPoint(cabinet.transform.position + new Vector3(1.2f, 0f, 0f));
                Assert.True(spriteCamera.ScreenPointToRay(beside).origin.x > 1002f, "beside the button");
                Vector3 besideWindow = WindowPoint(beside);
                SDLMouse(0, besideWindow);
                yield return null;
                SDLMouse(1, besideWindow);
                yield return 3;
                Assert.Equal("Cabinet began | Cabinet ended", string.Join(" | ", TouchRecorder.heard.ToArray()), "a press beside the button reaches the cabinet");
                TouchRecorder.heard.Clear();

                // On the button.
                SDLMouse(0, window);
                yield return null;
                SDLMouse(1, window);
                yield return 3;
                Assert.Equal("", string.Join(" | ", TouchRecorder.heard.ToArray()), "the cabinet behind the button hears no touch");
                Assert.True(cc.selectedObject == game, "the game stays selected");
                Assert.True(cc.closeUpActive, "the camera flies in to the game");
                Assert.Equal("WalkedGame Activate", string.Join(" | ", SelectionRecorder.heard.ToArray()), "the game is played");
            }
            finally
            {
                Native.ClearTouches();
                Native.SetKeyState(kMouseButton0, false);
            }
        }

        // The move pad of free walk stands on the screen over a cabinet: a walk pressed and held on it
        // is the pad's, and the cabinet hears no touch (the touch ended on it at the walk's release
        // selected the cabinet, and the game walked into lost its prompt to it). A hidden pad takes
        // nothing: the same press is then the room's.
        [CorvaTest]
        public static IEnumerator AWalkHeldOnAShownPadIsThePadsAndDoesNotTouchTheCabinetBehindIt()
        {
            SceneFixture scene = SceneFixture.Fresh();
            scene.BuildRig();
            Native.ClearTouches();
            GameObject cabinet = SceneFixture.Make("Cabinet", new Vector3(0f, 0f, 5f), null);
            cabinet.AddComponent<BoxCollider>().size = new Vector3(3f, 3f, 1f);
            cabinet.AddComponent<TouchRecorder>();
            Camera roomCamera = scene.cameraObject.GetComponent<Camera>();
            Vector3 pixel = roomCamera.WorldToScreenPoint(cabinet.transform.position);
            GameObject padObject = SceneFixture.Make(ArcadeSceneNames.MovePadChild);
            padObject.transform.localScale = new Vector3(0f, 0f, 1f);
            GUITexture picture = padObject.AddComponent<GUITexture>();
            Joystick pad = padObject.AddComponent<Joystick>();
            // Placed after the pad's wake, which scales the insets for the display.
            picture.pixelInset = new Rect(pixel.x - 40f, pixel.y - 40f, 80f, 80f);
            CameraTouchController cc = scene.cameraController;
            cc.touchInputOn = true;
            yield return 2;
            TouchRecorder.heard.Clear();
            Vector3 window = WindowPoint(pixel);
            try
            {
                foreach (bool shown in new[] { true, false })
                {
                    pad.SetHidden(!shown);
                    SDLMouse(0, window);
                    yield return null;
                    SDLMouse(2, window + new Vector3(0f, 10f, 0f));
                    yield return 3;
                    Assert.Equal(shown, pad.IsFingerDown(), shown ? "the shown pad holds the finger" : "the hidden pad holds nothing");
                    SDLMouse(1, window + new Vector3(0f, 10f, 0f));
                    yield return 3;
                    string heard = string.Join(" | ", TouchRecorder.heard.ToArray());
                    if (shown)
                        Assert.Equal("", heard, "the cabinet behind the shown pad hears no touch");
                    else
                        Assert.True(heard.StartsWith("Cabinet began") && heard.EndsWith("Cabinet ended"), "the press is the room's without the pad: " + heard);
                    TouchRecorder.heard.Clear();
                }
            }
            finally
            {
                Native.ClearTouches();
                Native.SetKeyState(kMouseButton0, false);
            }
        }

        [CorvaTest]
        public static IEnumerator WalkingIntoASelectableObjectSelectsItAndWalkingOutLetsItGo()
        {
            SceneFixture scene = SceneFixture.Fresh();
            scene.BuildRig();
            scene.AddController();
            GameObject stop = SceneFixture.MakeStop("Hoop", new Vector3(0f, 0f, 9f), new Vector3(0f, 1f, 6f), new Vector3(0f, 1f, 9f), 0);
            stop.AddComponent<PlainActivatableObject>().leaderboardKey = "HoopGame";
            GameObject trigger = SceneFixture.Make(ArcadeSceneNames.Trigger, new Vector3(0f, 0f, 9f), stop);
            BoxCollider triggerCollider = trigger.AddComponent<BoxCollider>();
            GameObject loose = SceneFixture.Make(ArcadeSceneNames.Trigger, new Vector3(0f, 0f, 20f), null);
            BoxCollider looseCollider = loose.AddComponent<BoxCollider>();
            yield return null;
            CameraTouchController cc = scene.cameraController;
            scene.controller.viewMode = ViewMode.Tour;
            scene.analytics.Take();
            cc.SendMessage("OnTriggerEnter", triggerCollider);
            Assert.True(cc.selectedObject == null, "nothing in the tour");

            scene.controller.viewMode = ViewMode.FreeWalk;
            cc.SendMessage("OnTriggerEnter", looseCollider);
            Assert.True(cc.selectedObject == null, "a trigger without a parent selects nothing");
            cc.SendMessage("OnTriggerEnter", triggerCollider);
            Assert.True(cc.selectedObject == stop, "walked into");
            Assert.Equal("LogEventWithParameters WalkedIntoObject {game=HoopGame} untimed", string.Join(" | ", scene.analytics.Take()), "event 37");
            cc.closeUpActive = true;
            cc.SendMessage("OnTriggerExit", triggerCollider);
            Assert.True(cc.selectedObject == stop, "kept during a close-up");
            cc.closeUpActive = false;
            cc.SendMessage("OnTriggerExit", triggerCollider);
            Assert.True(cc.selectedObject == null, "walked out");
        }

        // The switch from the tour to free walk lets the stop's object go, so that its prompt no longer
        // stands and walking into a game selects that game; an empty heads-up holder refuses nothing,
        // a prompt does.
        [CorvaTest]
        public static IEnumerator AfterTheSwitchToFreeWalkWalkingIntoAGameSelectsIt()
        {
            SceneFixture scene = SceneFixture.Fresh();
            scene.BuildRig();
            scene.AddController();
            GameObject stop = SceneFixture.MakeStop("Hoop", new Vector3(0f, 0f, 9f), new Vector3(0f, 1f, 6f), new Vector3(0f, 1f, 9f), 0);
            stop.AddComponent<PlainActivatableObject>().leaderboardKey = "HoopGame";
            GameObject game = SceneFixture.MakeStop("WalkedGame", new Vector3(0f, 0f, -6f), new Vector3(0f, 1f, -3f), new Vector3(0f, 1f, -6f), 0);
            game.AddComponent<PlainActivatableObject>().leaderboardKey = "RollingBall";
            BoxCollider box = SceneFixture.Make(ArcadeSceneNames.Trigger, new Vector3(0f, 0f, -6f), game).AddComponent<BoxCollider>();
            box.isTrigger = true;
            yield return null;
            ArcadeSceneController c = scene.controller;
            CameraTouchController cc = scene.cameraController;
            c.ChangeState(ArcadeSceneController.StateEnum.Arcade);
            yield return 100;
            cc.selectedObject = stop;
            cc.ClearAndRefresh();
            Prompt(cc);
            cc.SendMessage("OnTriggerEnter", box);
            Assert.True(cc.selectedObject == stop, "the tour: the stop stays selected");
            c.ToggleViewMode();
            Assert.Equal(ViewMode.FreeWalk, c.viewMode, "free walk");
            Assert.True(cc.selectedObject == null, "the stop let go");
            Assert.True(cc.hud == null || cc.hud.transform.childCount == 0, "no prompt stands");
            cc.SendMessage("OnTriggerEnter", box);
            Assert.True(cc.selectedObject == game, "walked into the game");
            // The factory's prompt for it; a second game's trigger is then refused.
            Prompt(cc);
            GameObject other = SceneFixture.MakeStop("OtherGame", new Vector3(5f, 0f, -6f), new Vector3(5f, 1f, -3f), new Vector3(5f, 1f, -6f), 0);
            other.AddComponent<PlainActivatableObject>();
            BoxCollider otherBox = SceneFixture.Make(ArcadeSceneNames.Trigger, new Vector3(5f, 0f, -6f), other).AddComponent<BoxCollider>();
            cc.SendMessage("OnTriggerEnter", otherBox);
            Assert.True(cc.selectedObject == game, "refused while the prompt stands");
        }

        // The recording front end builds no heads-up: a child of the holder stands for its prompt.
        static void Prompt(CameraTouchController cc)
        {
            Assert.True(cc.hud != null, "the heads-up holder");
            SceneFixture.Make("Prompt", Vector3.zero, cc.hud);
        }

        // Free walk: the relay on the walking rig hands the rig's trigger crossings to the camera
        // controller above it, which selects the game walked into and lets it go when walked out of
        // it; in the tour the same crossings select nothing.
        [CorvaTest]
        public static IEnumerator TheRigsCrossingsOfAGamesTriggerReachTheCameraControllerThroughTheRelay()
        {
            SceneFixture scene = SceneFixture.Fresh();
            scene.BuildRig();
            scene.AddController();
            scene.rig.AddComponent<TouchRelay>().target = scene.cameraObject;
            GameObject game = SceneFixture.MakeStop("WalkedGame", new Vector3(0f, 0f, 6f), new Vector3(0f, 1f, 3f), new Vector3(0f, 1f, 6f), 0);
            game.AddComponent<PlainActivatableObject>().leaderboardKey = "RollingBall";
            GameObject trigger = SceneFixture.Make(ArcadeSceneNames.Trigger, new Vector3(0f, 0f, 6f), game);
            BoxCollider box = trigger.AddComponent<BoxCollider>();
            box.isTrigger = true;
            yield return 2;
            CameraTouchController cc = scene.cameraController;
            cc.selectedObject = null;
            scene.controller.viewMode = ViewMode.Tour;
            scene.rig.SendMessage("OnTriggerEnter", box);
            Assert.True(cc.selectedObject == null, "the tour: nothing");
            scene.controller.viewMode = ViewMode.FreeWalk;
            scene.rig.SendMessage("OnTriggerEnter", box);
            Assert.True(cc.selectedObject == game, "free walk: walked into");
            scene.rig.SendMessage("OnTriggerExit", box);
            Assert.True(cc.selectedObject == null, "free walk: walked out");
        }
    }
}

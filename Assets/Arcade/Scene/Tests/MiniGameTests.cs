// The mini-game base on the engine's delayed calls (frames of 1/60 s, 60 to the second): when the start and replay
// buttons of the heads-up are shown, as their hidden flags on the camera controller's heads-up say.
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace ArcadeTests
{
    public static class MiniGameTests
    {
        sealed class Hud
        {
            public UIPushButton start;
            public UIPushButton replay;

            public string Shown()
            {
                return "start " + (start.IsHidden() ? "hidden" : "shown") + ", replay " + (replay.IsHidden() ? "hidden" : "shown");
            }
        }

        // A controller whose camera controller holds a heads-up with the two buttons, both hidden.
        static Hud ControllerWithHud(SceneFixture scene)
        {
            scene.BuildRig();
            scene.AddController();
            scene.controller.cameraController = scene.cameraController;
            GameObject holder = SceneFixture.Make("HudHolder");
            Hud hud = new Hud();
            hud.start = SceneFixture.Make(ArcadeSceneNames.StartButton, Vector3.zero, holder).AddComponent<UIPushButton>();
            hud.replay = SceneFixture.Make(ArcadeSceneNames.ReplayButton, Vector3.zero, holder).AddComponent<UIPushButton>();
            hud.start.Hide(true);
            hud.replay.Hide(true);
            scene.cameraController.hud = holder;
            return hud;
        }

        [CorvaTest]
        public static IEnumerator TheStartButtonComesThreeSecondsAfterActivateAndNeverAfterStartGame()
        {
            SceneFixture scene = SceneFixture.Fresh();
            Hud hud = ControllerWithHud(scene);
            yield return 2;
            MiniGameBase game = SceneFixture.Make("game").AddComponent<MiniGameBase>();
            game.Activate();
            float activated = Time.time;
            Assert.True(game.isActive && !game.gameStarted, "waiting for the start");
            while (hud.start.IsHidden() && Time.time < activated + 4f)
                yield return null;
            Assert.Near(3.0, Time.time - activated, 1.5 / 60.0, "shown 3.0 s after Activate");

            game.StartGame();
            Assert.Equal("start hidden, replay hidden", hud.Shown(), "a started game hides both");
            game.Activate();
            yield return null;
            game.StartGame();
            yield return 210;
            Assert.Equal("start hidden, replay hidden", hud.Shown(), "StartGame within 3.0 s: never shown");
        }

        [CorvaTest]
        public static IEnumerator ActivatingTwiceRevealsTwiceEachOnlyBeforeAGame()
        {
            SceneFixture scene = SceneFixture.Fresh();
            Hud hud = ControllerWithHud(scene);
            yield return 2;
            MiniGameBase game = SceneFixture.Make("game").AddComponent<MiniGameBase>();
            game.Activate();
            yield return 60;
            game.Activate();
            yield return 132;
            Assert.Equal("start shown, replay hidden", hud.Shown(), "the first reveal ran");
            hud.start.Hide(true);
            yield return 72;
            Assert.Equal("start shown, replay hidden", hud.Shown(), "the second reveal ran too");
        }

        [CorvaTest]
        public static IEnumerator EndGameThenDeactivateWithinATenthShowsNoReplayButton()
        {
            SceneFixture scene = SceneFixture.Fresh();
            Hud hud = ControllerWithHud(scene);
            yield return 2;
            MiniGameBase game = SceneFixture.Make("game").AddComponent<MiniGameBase>();
            game.Activate();
            game.StartGame();
            game.EndGame();
            yield return 2;
            game.Deactivate();
            yield return 18;
            Assert.False(game.replayButtonShown, "replayButtonShown stays false");
            Assert.Equal("start hidden, replay hidden", hud.Shown(), "nothing shown");

            game.Activate();
            game.StartGame();
            game.EndGame();
            yield return 12;
            Assert.True(game.replayButtonShown, "without the leave the replay button comes");
            Assert.Equal("start hidden, replay shown", hud.Shown(), "0.1 s after EndGame");
        }

        [CorvaTest]
        public static IEnumerator TheHudButtonsComeBackFromTheFlagsBeforeAndAfterAGame()
        {
            SceneFixture scene = SceneFixture.Fresh();
            Hud hud = ControllerWithHud(scene);
            yield return 2;
            MiniGameBase game = SceneFixture.Make("game").AddComponent<MiniGameBase>();
            game.UpdateHudButtons(false);
            Assert.Equal("start shown, replay hidden", hud.Shown(), "before any game");
            game.UpdateHudButtons(true);
            Assert.Equal("start hidden, replay hidden", hud.Shown(), "under a menu");
            game.StartGame();
            game.EndGame();
            yield return 12;
            game.UpdateHudButtons(true);
            game.UpdateHudButtons(false);
            Assert.Equal("start hidden, replay shown", hud.Shown(), "after a finished game");
        }

        [CorvaTest]
        public static IEnumerator WithoutASceneControllerOnlyTheFlagsChange()
        {
            SceneFixture.Fresh();
            yield return null;
            MiniGameBase game = SceneFixture.Make("game").AddComponent<MiniGameBase>();
            game.Activate();
            Assert.True(game.isActive, "active");
            game.StartGame();
            Assert.True(game.gameStarted, "started");
            game.EndGame();
            yield return 12;
            Assert.False(game.replayButtonShown, "the replay flag changes only with the button");
            game.LockInput();
            Assert.True(game.inputLocked, "locked");
            game.UnlockInput();
            game.Deactivate();
            Assert.False(game.isActive || game.inputLocked, "inactive and unlocked");
        }
    }
}

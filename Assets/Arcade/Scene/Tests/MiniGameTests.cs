// The mini-game base on the engine's delayed calls (frames of 1/60 s, 60 to the second): when the start and replay
// buttons of the heads-up are shown, as their hidden flags on the camera controller's heads-up say.
using System.Collections;
using CorvaEngine;
using CorvaTests;
using VantrelTests;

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

        // A stop's game with a part taken away, or none: what the room's check says of it.
        sealed class PartsCase
        {
            public string name;
            public string missing;  // the warning's phrase; null for a game with all its parts
            public System.Func<GameObject, MiniGameBase> build;
        }

        static BasketballGame Hoop(GameObject stop, bool spawn, bool ball, bool basket)
        {
            if (spawn)
                SceneFixture.Make(ArcadeSceneNames.BallSpawnPoint, Vector3.zero, stop);
            GameObject holder = SceneFixture.Make("Holder", Vector3.zero, stop);
            if (basket)
                SceneFixture.Make(ArcadeSceneNames.BasketScoreTrigger, Vector3.zero, holder);
            BasketballGame game = stop.AddComponent<BasketballGame>();
            if (ball)
                game.ballPrefab = SceneFixture.Make("BallTemplate");
            return game;
        }

        static MiniGameBase Alley(GameObject holder, bool laneStart, bool hole)
        {
            if (laneStart)
                SceneFixture.Make(ArcadeSceneNames.AlleyLaneStart, Vector3.zero, holder);
            if (hole)
                SceneFixture.Make(ArcadeSceneNames.AlleyHoleTrigger, Vector3.zero, holder);
            AlleyRollGame game = holder.AddComponent<AlleyRollGame>();
            game.ballPrefab = SceneFixture.Make("AlleyBallTemplate");
            return game;
        }

        static MiniGameBase Roll(GameObject holder, bool launchPoint, bool ball, bool hole)
        {
            if (launchPoint)
                SceneFixture.Make(ArcadeSceneNames.TicketRollStart, Vector3.zero, holder);
            if (hole)
                SceneFixture.Make(ArcadeSceneNames.TicketRollHole, Vector3.zero, holder);
            TicketRollGame game = holder.AddComponent<TicketRollGame>();
            if (ball)
                game.ballPrefab = SceneFixture.Make("RollBallTemplate");
            return game;
        }

        // A game whose object lacks a part it plays with is named once (with the part) and left out:
        // the room's selection does not play it, and its component is off; a whole game plays.
        [CorvaTest]
        public static IEnumerator AGameWithoutAPartIsNamedOnceAndLeftOutAndAWholeOnePlays()
        {
            PartsCase[] cases =
            {
                new PartsCase { name = "a whole hoop game", missing = null, build = s => Hoop(s, true, true, true) },
                new PartsCase { name = "no spawn point", missing = "child \"BallSpawn\"", build = s => Hoop(s, false, true, true) },
                new PartsCase { name = "no ball", missing = "\"ballPrefab\"", build = s => Hoop(s, true, false, true) },
                new PartsCase { name = "no scoring trigger", missing = "child \"BasketScore\"", build = s => Hoop(s, true, true, false) },
                new PartsCase { name = "a pool table without its balls", missing = "cue ball (a PoolBall numbered 0)",
                                build = s => s.AddComponent<PoolGame>() },
                new PartsCase { name = "a puck table without its pieces", missing = "\"tableRoot\"",
                                build = s => s.AddComponent<AirHockeyTable>() },
                new PartsCase { name = "an alley roll without its lane start", missing = "child \"LaneStart\"",
                                build = s => Alley(s, false, true) },
                new PartsCase { name = "an alley roll without a scoring hole", missing = "child \"AlleyHole\"",
                                build = s => Alley(s, true, false) },
                new PartsCase { name = "a whole alley roll", missing = null, build = s => Alley(s, true, true) },
                new PartsCase { name = "a ticket roll without its launch point", missing = "child \"RollStart\"",
                                build = s => Roll(s, false, true, true) },
                new PartsCase { name = "a ticket roll without its ball", missing = "\"ballPrefab\"", build = s => Roll(s, true, false, true) },
                new PartsCase { name = "a ticket roll without a scoring hole", missing = "child \"RollHole\"",
                                build = s => Roll(s, true, true, false) },
                new PartsCase { name = "a whole ticket roll", missing = null, build = s => Roll(s, true, true, true) },
            };
            foreach (PartsCase c in cases)
            {
                SceneFixture scene = SceneFixture.Fresh();
                LogWatch log = new LogWatch();
                scene.BuildRig();
                GameObject stop = SceneFixture.MakeStop("GameStop", new Vector3(0f, 0f, 9f), new Vector3(0f, 1f, 6f),
                                                        new Vector3(0f, 1f, 9f), 0);
                MiniGameBase game = c.build(stop);
                // The scene controller's start checks the room's games.
                scene.AddController();
                yield return null;
                string warning = "Mini-game \"GameStop\": no " + c.missing + ", the game is left out of the room";
                Assert.Equal(c.missing == null, game.PartsComplete(), c.name + ": complete");
                Assert.Equal(c.missing == null, game.PartsComplete(), c.name + ": asked again");
                int warned = 0;
                foreach (string line in log.Lines)
                    warned += line.Contains("the game is left out of the room") ? 1 : 0;
                Assert.Equal(c.missing == null ? 0 : 1, warned, c.name + ": warnings " + string.Join(" | ", log.Lines.ToArray()));
                if (c.missing != null)
                    Assert.True(log.Lines.Exists(line => line.Contains(warning)), c.name + ": names the object and the part");
                Assert.Equal(c.missing == null, game.enabled, c.name + ": the component is on only when whole");
                scene.analytics.Take();
                scene.cameraController.selectedObject = stop;
                scene.cameraController.PlaySelected();
                bool played = System.Array.Exists(scene.analytics.Take(), line => line.Contains("ObjectPlayed"));
                Assert.Equal(c.missing == null, played, c.name + ": played from the selection");
            }
        }
    }
}

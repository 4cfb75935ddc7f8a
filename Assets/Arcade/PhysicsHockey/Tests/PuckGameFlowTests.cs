// The physics air-hockey game's flow: the landscape lock while selected, the serves and the guard's
// mask, the analytics bracket of StartGame, seven goals each way with the scores they record, and
// the replay button that the game over brings up and that starts the next game.
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace ArcadeTests
{
    public static class PuckGameFlowTests
    {
        static string Flags()
        {
            return (Screen.autorotateToPortrait ? "P" : "-") + (Screen.autorotateToPortraitUpsideDown ? "U" : "-") +
                   (Screen.autorotateToLandscapeLeft ? "L" : "-") + (Screen.autorotateToLandscapeRight ? "R" : "-");
        }

        [CorvaTest]
        public static IEnumerator ActivateLocksTheScreenToLandscapeAndDeactivateReleasesIt()
        {
            PuckTableFixture t = PuckTableFixture.Build();
            if (OrientationManager.instance != null)
                Object.DestroyImmediate(OrientationManager.instance.gameObject);
            NativeBinding.SetPlatformForTests(NativeBinding.PhonePlayer);
            Native.SetScreenOrientation(1);
            try
            {
                yield return 2;
                t.puck.Activate();
                Assert.Equal("--LR", Flags(), "the two landscape orientations only");
                Assert.Equal(3, OrientationManager.currentOrientation, "turned to landscape");
                Assert.True(t.puck.isActive, "active");
                Assert.True(t.puck.inputLocked, "waiting for the start");
                Assert.False(t.puck.GetComponent<Renderer>() != null && t.puck.GetComponent<Renderer>().enabled, "hidden");
                Assert.Equal(7, t.puck.playerLives, "full lives");
                t.puck.Deactivate();
                Assert.Equal("PULR", Flags(), "all four again");
                Assert.False(t.puck.isActive, "inactive");
            }
            finally
            {
                if (OrientationManager.instance != null)
                    Object.DestroyImmediate(OrientationManager.instance.gameObject);
                NativeBinding.ClearPlatformForTests();
                Native.SetScreenOrientation(1);
                OrientationManager.currentOrientation = 1;
            }
        }

        [CorvaTest]
        public static IEnumerator TheFirstServeIsAtOnceAndLaterOnesWaitWithTheGuardOffMeanwhile()
        {
            PuckTableFixture t = PuckTableFixture.Build();
            t.Goal(1, PuckGoalMarker.PlayerSide);
            yield return 2;
            t.puck.isActive = true;
            t.guard.layerMask = 77;
            float start = Time.time;
            t.puck.StartGame();
            Assert.Equal(0, t.guard.layerMask, "no guarding while the puck is put back");
            Assert.False(t.puck.inputLocked, "input unlocked");
            foreach (object step in PuckTableFixture.Until(() => t.scene.sounds.Count > 0, 1f)) yield return step;
            Assert.Equal("serve", string.Join(",", t.scene.sounds.ToArray()), "put back");
            Assert.True(Time.time - start < 0.05f, "at once (" + (Time.time - start) + " s)");
            Assert.False(t.puck.inPlay, "serving");
            foreach (object step in PuckTableFixture.Until(() => t.puck.inPlay, 2f)) yield return step;
            Assert.True(t.puck.inPlay, "launched");
            Assert.Near(1.0, Time.time - start, 0.05, "after the launch delay");
            Assert.Equal(1 << 5, t.guard.layerMask, "the guard layer's bit");
            Assert.True(t.puck.velocity.sqrMagnitude > 0f, "pushed");

            // A goal: the guard goes off at once, the puck is back after 2.0 s and off after 1.0 more.
            t.opponent.enabled = false;
            t.PlacePuck(0f, 1.35f, t.Direction(0f, 5f));
            foreach (object step in PuckTableFixture.Until(() => !t.puck.inPlay, 1f)) yield return step;
            float goalAt = Time.time;
            Assert.Equal(6, t.puck.playerLives, "the player lost a life");
            Assert.Equal(0, t.guard.layerMask, "guard off after the goal");
            t.scene.sounds.Clear();
            foreach (object step in PuckTableFixture.Until(() => t.scene.sounds.Contains("serve"), 3f)) yield return step;
            Assert.Near(2.0, Time.time - goalAt, 0.05, "put back after the goal's pause");
            foreach (object step in PuckTableFixture.Until(() => t.puck.inPlay, 2f)) yield return step;
            Assert.Near(3.0, Time.time - goalAt, 0.05, "launched one second later");
            Assert.Equal(1 << 5, t.guard.layerMask, "guarding again");
            t.puck.isActive = false;
        }

        [CorvaTest]
        public static IEnumerator StartGameDuringARallyEndsTheTimedEventBeforeStartingItAgain()
        {
            PuckTableFixture t = PuckTableFixture.Build();
            yield return 2;
            t.puck.isActive = true;
            t.scene.analytics.Take();
            string[] fresh = { "LogEvent PuckGameStarted untimed", "LogEvent PuckGameTime timed" };
            string[] again = { "EndTimedEvent PuckGameTime {}", "LogEvent PuckGameStarted untimed", "LogEvent PuckGameTime timed" };
            t.puck.StartGame();
            Assert.Equal(string.Join(" | ", fresh), string.Join(" | ", t.scene.analytics.Take()), "the first game");
            yield return PuckTableFixture.Frames(1.2f);
            Assert.True(t.puck.inPlay, "a rally");
            t.puck.StartGame();
            Assert.Equal(string.Join(" | ", again), string.Join(" | ", t.scene.analytics.Take()), "during the rally");
            Assert.False(t.puck.inPlay, "serving again");
            t.puck.Deactivate();
            Assert.Equal("EndTimedEvent PuckGameTime {}", string.Join(" | ", t.scene.analytics.Take()), "leaving ends it");
            t.puck.Deactivate();
            Assert.Equal(0, t.scene.analytics.Take().Length, "once");
        }

        static void GoalAt(PuckTableFixture t, int end)
        {
            t.PlacePuck(0f, end * 1.35f, t.Direction(0f, end * 5f));
            t.puck.transform.position = t.At(0f, end * 1.35f);
        }

        [CorvaTest]
        public static IEnumerator SevenGoalsEachWayRecordALossAndAWin()
        {
            PuckTableFixture t = PuckTableFixture.Build();
            t.Goal(1, PuckGoalMarker.PlayerSide);
            t.Goal(-1, PuckGoalMarker.OpponentSide);
            t.opponent.enabled = false;
            t.opponent.transform.position = t.At(0.6f, -1.2f);
            yield return 2;
            int[] ends = { 1, -1 };
            string[] expected = { "100 " + PuckTableFixture.kKey, "500 " + PuckTableFixture.kKey };
            string[] clips = { "lose", "win" };
            for (int game = 0; game < 2; ++game)
            {
                t.puck.isActive = true;
                t.puck.StartGame();
                t.scene.analytics.Take();
                for (int goal = 0; goal < 7; ++goal)
                {
                    foreach (object step in PuckTableFixture.Until(() => t.puck.inPlay, 4f))
                        yield return step;
                    Assert.True(t.puck.inPlay, "game " + game + ", goal " + goal + ": served");
                    t.scene.sounds.Clear();
                    GoalAt(t, ends[game]);
                    foreach (object step in PuckTableFixture.FixedStep())
                        yield return step;
                    Assert.Equal(7 - goal - 1, game == 0 ? t.puck.playerLives : t.puck.opponentLives, "goal " + goal);
                    Assert.Equal(7, game == 0 ? t.puck.opponentLives : t.puck.playerLives, "goal " + goal + ": the other side");
                }
                Assert.Equal(expected[game], string.Join(",", t.scores.records.ToArray()), "game " + game);
                Assert.Equal("goal," + clips[game], string.Join(",", t.scene.sounds.ToArray()), "game " + game + ": sounds");
                Assert.Equal("EndTimedEvent PuckGameTime {}", string.Join(" | ", t.scene.analytics.Take()), "game " + game + ": the timed event");
                Assert.True(t.puck.inputLocked, "input locked at the end");
                Assert.False(t.puck.timedEventOpen, "closed");
                t.scores.records.Clear();
                yield return PuckTableFixture.Frames(0.5f);
                Assert.Equal(0, t.scores.records.Count, "recorded once");
            }
            t.puck.isActive = false;
        }

        // The scene controller with the camera controller's heads-up holding the start and replay
        // buttons, both hidden, and the table selected, as a close-up of it leaves them.
        static UIPushButton ReplayButtonOf(PuckTableFixture t)
        {
            t.scene.BuildRig();
            t.scene.AddController();
            t.scene.controller.cameraController = t.scene.cameraController;
            GameObject holder = SceneFixture.Make("HudHolder");
            UIPushButton start = SceneFixture.Make(ArcadeSceneNames.StartButton, Vector3.zero, holder).AddComponent<UIPushButton>();
            UIPushButton replay = SceneFixture.Make(ArcadeSceneNames.ReplayButton, Vector3.zero, holder).AddComponent<UIPushButton>();
            start.Hide(true);
            replay.Hide(true);
            t.scene.cameraController.hud = holder;
            t.scene.cameraController.selectedTouchable = t.puck;
            return replay;
        }

        [CorvaTest]
        public static IEnumerator TheGameOverShowsTheReplayButtonWhichStartsTheNextGame()
        {
            PuckTableFixture t = PuckTableFixture.Build();
            UIPushButton replay = ReplayButtonOf(t);
            t.Goal(1, PuckGoalMarker.PlayerSide);
            t.opponent.enabled = false;
            t.opponent.transform.position = t.At(0.6f, -1.2f);
            yield return 2;
            t.puck.isActive = true;
            t.scene.cameraController.StartSelectedGame();
            for (int goal = 0; goal < 7; ++goal)
            {
                foreach (object step in PuckTableFixture.Until(() => t.puck.inPlay, 4f))
                    yield return step;
                Assert.True(t.puck.inPlay, "goal " + goal + ": served");
                Assert.True(replay.IsHidden(), "goal " + goal + ": no replay button during the game");
                GoalAt(t, 1);
                foreach (object step in PuckTableFixture.FixedStep())
                    yield return step;
            }
            Assert.Equal(0, t.puck.playerLives, "the player lost");
            float over = Time.time;
            Assert.True(replay.IsHidden() && !t.puck.replayButtonShown, "not at once");
            while (replay.IsHidden() && Time.time < over + 1f)
                yield return null;
            Assert.Near(0.1, Time.time - over, 1.5 / 60.0, "the replay button 0.1 s after the game over");
            Assert.True(t.puck.replayButtonShown, "and its flag");
            Assert.True(t.puck.inputLocked, "the input stays locked until the replay");

            // The button's press starts the selected game: the button goes, the lives and the input
            // come back, the events of a new game are reported and the first serve comes at once.
            t.scene.analytics.Take();
            t.scores.records.Clear();
            t.scene.cameraController.StartSelectedGame();
            Assert.True(replay.IsHidden() && !t.puck.replayButtonShown, "the replay button hidden by the press");
            Assert.Equal(7, t.puck.playerLives, "full lives again");
            Assert.Equal(7, t.puck.opponentLives, "for both");
            Assert.False(t.puck.inputLocked, "input unlocked");
            Assert.Equal("LogEvent PuckGameStarted untimed | LogEvent PuckGameTime timed",
                         string.Join(" | ", t.scene.analytics.Take()), "event 69 and the timed 73 again");
            foreach (object step in PuckTableFixture.Until(() => t.puck.inPlay, 4f))
                yield return step;
            Assert.True(t.puck.inPlay, "the next game's first serve");
            Assert.True(replay.IsHidden(), "no replay button during the next game");
            Assert.Equal(0, t.scores.records.Count, "nothing recorded by the replay");
            t.puck.isActive = false;
        }
    }
}

// The table game's flow: the camera it takes at Engage and gives back at Disengage, its sizes by
// screen class and orientation, the analytics bracket of StartGame, seven goals each way with the
// scores they record, the flash of the lives texts, and the pointer input it drops.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using VantrelTests;

namespace ArcadeTests
{
    public static class GameFlowTests
    {
        static bool Orthographic(Camera camera)
        {
            Matrix4x4 projection = camera.projectionMatrix;
            return projection.m32 == 0f && projection.m33 == 1f;
        }

        static void Near(Vector2 expected, Vector2 actual, string what)
        {
            Assert.True(Mathf.Abs(expected.x - actual.x) < 1e-6f && Mathf.Abs(expected.y - actual.y) < 1e-6f,
                        what + ": expected (" + expected.x + ", " + expected.y + "), got (" + actual.x + ", " + actual.y + ")");
        }

        [CorvaTest]
        public static void EngageTakesTheCameraAndDisengageGivesBackItsProjectionAndPlanes()
        {
            TableFixture t = TableFixture.Build();
            Assert.False(Orthographic(t.camera), "a perspective camera to begin with");
            t.table.Engage();
            Assert.True(t.table.engaged, "engaged");
            Assert.True(Orthographic(t.camera), "orthographic while engaged");
            Assert.Equal(1.4f, t.camera.orthographicSize, "size 1.4");
            Assert.Equal(-2f, t.camera.nearClipPlane, "near -2");
            Assert.Equal(5f, t.camera.farClipPlane, "far 5");
            Assert.True(t.puck.IsHidden(), "the puck hidden until a game starts");
            Assert.Equal(7, t.table.playerLives, "full lives");
            Assert.Equal(7, t.table.opponentLives, "full lives");
            Assert.Equal(TableFixture.kCenter, t.table.tableCenter, "the centre from the table root");
            Near(new Vector2(3.6f, -0.25f), t.table.playerHalfMax, "the player's half's far corner");
            Near(new Vector2(2f, -1.75f), t.table.playerHalfMin, "and its near corner");
            Near(new Vector2(2f, -0.25f), t.table.opponentHalfMax, "the opponent's half");
            Near(new Vector2(0.4f, -1.75f), t.table.opponentHalfMin, "and its far corner");

            t.camera.orthographicSize = 2.2f;
            t.table.Disengage();
            Assert.False(t.table.engaged, "no longer engaged");
            Assert.False(Orthographic(t.camera), "perspective again");
            Assert.Equal(0.3f, t.camera.nearClipPlane, "near given back");
            Assert.Equal(100f, t.camera.farClipPlane, "far given back");
            Assert.Equal(2.2f, t.camera.orthographicSize, "the size is not given back");
            Assert.False(t.puck.IsHidden(), "the table reset shows the puck");
        }

        struct SizeCase
        {
            public int width;
            public int height;
            public int orientation;
            public float size;
        }

        [CorvaTest]
        public static void TheSizeFollowsTheScreenClassAndOrientation()
        {
            TableFixture t = TableFixture.Build();
            int width = Screen.width, height = Screen.height;
            string system = Native.DeviceSystemName(), version = Native.DeviceSystemVersion();
            string name = Native.DeviceName(), model = Native.DeviceHardwareModel();
            // A model of no known generation: the class comes from the screen's ratio.
            Native.SetDeviceNames(system, version, name, "");
            SizeCase[] cases =
            {
                // class 0 (3:2), 2 (16:9), 1 (4:3) and an unknown shape, taken as 4:3
                new SizeCase { width = 960, height = 640, orientation = 3, size = 1.24f },
                new SizeCase { width = 640, height = 960, orientation = 1, size = 2.8f },
                new SizeCase { width = 1136, height = 640, orientation = 4, size = 1.24f },
                new SizeCase { width = 640, height = 1136, orientation = 2, size = 3.3f },
                new SizeCase { width = 1024, height = 768, orientation = 3, size = 1.4f },
                new SizeCase { width = 768, height = 1024, orientation = 1, size = 2.49f },
                new SizeCase { width = 1024, height = 600, orientation = 3, size = 1.4f },
                new SizeCase { width = 600, height = 1024, orientation = 1, size = 2.49f },
            };
            try
            {
                t.table.Activate();
                foreach (SizeCase c in cases)
                {
                    Native.SetScreenSize(c.width, c.height);
                    t.scene.analytics.Take();
                    OrientationManager.Instance.SetOrientation(c.orientation);
                    string what = c.width + " x " + c.height + ", orientation " + c.orientation;
                    Assert.Equal(c.size, t.camera.orthographicSize, what);
                    bool known = c.width != 600 && c.height != 600;
                    int reports = 0;
                    foreach (string line in t.scene.analytics.Take())
                        reports += line.StartsWith("LogEventWithParameters ScreenShapeUnknown") ? 1 : 0;
                    Assert.Equal(known ? 0 : 1, reports, what + ": the unknown shape reported once");
                }
                Assert.Equal(1.4f, AirHockeyTable.CameraSizeFor(7, true), "any other class, landscape");
                Assert.Equal(2.49f, AirHockeyTable.CameraSizeFor(-1, false), "any other class, portrait");

                t.table.Deactivate();
                Native.SetScreenSize(960, 640);
                OrientationManager.Instance.SetOrientation(3);
                Assert.Equal(2.49f, t.camera.orthographicSize, "after Deactivate a turn changes nothing");
            }
            finally
            {
                Native.SetScreenSize(width, height);
                Native.SetDeviceNames(system, version, name, model);
                OrientationManager.currentOrientation = 1;
            }
        }

        static IEnumerable WaitFor(System.Func<bool> condition, int frames)
        {
            for (int i = 0; i < frames && !condition(); ++i)
                yield return null;
        }

        [CorvaTest]
        public static IEnumerator StartGameEndsTheTimedEventFirstOnlyDuringPlay()
        {
            TableFixture t = TableFixture.Build();
            yield return null;
            t.table.Activate();
            t.scene.analytics.Take();
            string[] fresh = { "LogEvent PuckGameStarted untimed", "LogEvent PuckGameTime timed" };
            string[] restart = { "EndTimedEvent PuckGameTime {}", "LogEvent PuckGameStarted untimed", "LogEvent PuckGameTime timed" };

            t.table.StartGame();
            Assert.Equal(string.Join(" | ", fresh), string.Join(" | ", t.scene.analytics.Take()), "the first game");
            Assert.False(t.table.playing, "serving");
            yield return 20;
            t.table.StartGame();
            Assert.Equal(string.Join(" | ", fresh), string.Join(" | ", t.scene.analytics.Take()), "during the serve's wait");

            foreach (object step in WaitFor(() => t.table.playing, 90)) yield return step;
            Assert.True(t.table.playing, "in play after the serve");
            t.table.StartGame();
            Assert.Equal(string.Join(" | ", restart), string.Join(" | ", t.scene.analytics.Take()), "during play");

            foreach (object step in WaitFor(() => t.table.playing, 90)) yield return step;
            t.table.Goal(1);
            t.table.StartGame();
            Assert.Equal(string.Join(" | ", fresh), string.Join(" | ", t.scene.analytics.Take()), "during a goal");
            t.table.Deactivate();
        }

        // After a restart during a serve's wait or a goal's flash, the old routine must not serve
        // again: the puck is stopped at a marked point once the new serve is in, and a stray serve
        // would put it home or push it.
        [CorvaTest]
        public static IEnumerator ARestartDuringAServeOrAGoalLeavesOneServe()
        {
            TableFixture t = TableFixture.Build();
            t.table.opponentPaddle = null;
            t.player.SetHomePosition(TableFixture.At(0.4f, 0.5f));
            yield return null;
            t.table.Activate();
            Vector3 marker = TableFixture.At(-0.3f, 0.2f);
            foreach (string during in new[] { "a serve", "a goal" })
            {
                t.table.StartGame();
                if (during == "a serve")
                    yield return 30;
                else
                {
                    foreach (object step in WaitFor(() => t.table.playing, 90)) yield return step;
                    t.table.Goal(1);
                    yield return 20;
                }
                t.table.StartGame();
                foreach (object step in WaitFor(() => t.table.playing, 90)) yield return step;
                Assert.True(t.table.playing, during + ": the new serve came");
                t.puck.PlaceAt(marker);
                t.puck.velocity = Vector3.zero;
                yield return 100;
                Assert.True(t.table.playing, during + ": still in play");
                Assert.Equal(Vector3.zero, t.puck.velocity, during + ": no second serve pushed the puck");
                TableFixture.Near(marker, t.puck.GetPosition(), 1e-6, during + ": nor put it home");
                Assert.Equal(7, t.table.playerLives, during + ": full lives");
            }
            t.table.Deactivate();
        }

        // Each serve: the puck put just before one goal, heading in.
        static IEnumerable PlaySevenGoals(TableFixture t, bool intoOpponentsGoal)
        {
            int goals = 0;
            for (int frame = 0; frame < 1500 && !t.table.inputLocked; ++frame)
            {
                if (t.table.playing && t.puck.velocity.magnitude < 1.01f)
                {
                    float x = intoOpponentsGoal ? -1.45f : 1.45f;
                    t.puck.SetPosition(TableFixture.At(x, 0f));
                    t.puck.velocity = new Vector3(intoOpponentsGoal ? -6f : 6f, 0f, 0f);
                    ++goals;
                }
                yield return null;
            }
            Assert.Equal(7, goals, "seven serves sent in");
        }

        [CorvaTest]
        public static IEnumerator SevenGoalsEachWayRecordTwoHundredAndOneHundred()
        {
            TableFixture t = TableFixture.Build();
            // Nothing but the puck in the way: no computer paddle, the player's out of the line.
            t.table.opponentPaddle = null;
            t.player.SetHomePosition(TableFixture.At(0.4f, 0.5f));
            yield return null;
            t.table.Activate();
            t.table.StartGame();
            foreach (object step in PlaySevenGoals(t, true)) yield return step;
            Assert.Equal(0, t.table.opponentLives, "the opponent lost every life");
            Assert.Equal(7, t.table.playerLives, "the player none");
            Assert.Equal("200 " + TableFixture.kKey, string.Join(" | ", t.scores.records.ToArray()), "a win records 200");
            Assert.True(t.scene.sounds.Contains("win") && !t.scene.sounds.Contains("lose"), "the win's sound");
            Assert.Equal(7, t.scene.sounds.FindAll(s => s == "goal").Count, "seven goal sounds");
            int ends = t.scene.analytics.lines.FindAll(l => l == "EndTimedEvent PuckGameTime {}").Count;
            Assert.Equal(1, ends, "the timed event ends once, at game over");
            yield return 90;
            Assert.False(t.table.playing, "no serve after the last goal");

            t.scores.records.Clear();
            t.scene.sounds.Clear();
            t.table.StartGame();
            Assert.False(t.table.inputLocked, "a new game unlocks the input");
            foreach (object step in PlaySevenGoals(t, false)) yield return step;
            Assert.Equal(0, t.table.playerLives, "the player lost every life");
            Assert.Equal("100 " + TableFixture.kKey, string.Join(" | ", t.scores.records.ToArray()), "a loss records 100");
            Assert.True(t.scene.sounds.Contains("lose") && !t.scene.sounds.Contains("win"), "the loss's sound");

            t.scores.records.Clear();
            ScoreRecordKeeper.Instance = null;
            t.table.StartGame();
            t.table.SetPlayerLives(1);
            foreach (object step in PlaySevenGoalsUntilOver(t)) yield return step;
            Assert.True(t.table.inputLocked, "without a keeper the game still ends");
            Assert.Equal(0, t.scores.records.Count, "and nothing is recorded");
            t.table.Deactivate();
        }

        static IEnumerable PlaySevenGoalsUntilOver(TableFixture t)
        {
            for (int frame = 0; frame < 400 && !t.table.inputLocked; ++frame)
            {
                if (t.table.playing && t.puck.velocity.magnitude < 1.01f)
                {
                    t.puck.SetPosition(TableFixture.At(1.45f, 0f));
                    t.puck.velocity = new Vector3(6f, 0f, 0f);
                }
                yield return null;
            }
        }

        [CorvaTest]
        public static IEnumerator TheFlashHidesAndShowsFiveTimesATenthEach()
        {
            TableFixture t = TableFixture.Build();
            SpriteText text = TableFixture.MakeText("Lives");
            yield return null;
            t.table.StartCoroutine(t.table.FlashTextRoutine(text));
            float changed = Time.time;
            List<string> phases = new List<string>();
            bool hidden = text.IsHidden;
            Assert.True(hidden, "hidden at once");
            for (int frame = 0; frame < 90; ++frame)
            {
                yield return null;
                if (text.IsHidden == hidden)
                    continue;
                float lasted = Time.time - changed;
                // A wait of 0.1 s ends at the first frame at or past it.
                Assert.True(lasted >= 0.1f - 1e-4f && lasted <= 0.1f + 1f / 60f + 1e-4f, "phase " + (phases.Count + 1) + " lasted " + lasted);
                phases.Add(hidden ? "hidden" : "shown");
                hidden = text.IsHidden;
                changed = Time.time;
            }
            // The last phase shown ends with the routine and is not seen to change.
            Assert.Equal("hidden, shown, hidden, shown, hidden, shown, hidden, shown, hidden", string.Join(", ", phases.ToArray()),
                         "five times hidden and shown");
            Assert.False(text.IsHidden, "shown at the end");
        }

        [CorvaTest]
        public static void LivesOutsideZeroToSevenShowTheTextOfZero()
        {
            TableFixture t = TableFixture.Build();
            t.table.playerLivesText = TableFixture.MakeText("PlayerLives");
            t.table.opponentLivesText = TableFixture.MakeText("OpponentLives");
            int[] values = { -1, 8, 100, int.MinValue };
            foreach (int value in values)
            {
                t.table.SetPlayerLives(value);
                Assert.Equal(AirHockeyTable.LivesText(0), t.table.playerLivesText.Text, "player lives " + value);
                t.table.SetOpponentLives(value);
                Assert.Equal(AirHockeyTable.LivesText(0), t.table.opponentLivesText.Text, "opponent lives " + value);
            }
            HashSet<string> texts = new HashSet<string>();
            for (int value = 0; value <= 7; ++value)
            {
                t.table.SetPlayerLives(value);
                texts.Add(t.table.playerLivesText.Text);
            }
            Assert.Equal(8, texts.Count, "one text for each of 0 to 7");
        }

        [CorvaTest]
        public static void PointerEventsOfAnotherCameraOrWhileLockedAreDropped()
        {
            TableFixture t = TableFixture.Build();
            t.table.Engage();
            Camera other = SceneFixture.Make("OtherCamera").AddComponent<Camera>();
            Vector3 home = t.player.GetPosition();
            t.table.OnPointer(t.Pointer(PointerEvent.Down, 1.0f, 0.3f, other));
            Assert.False(t.table.dragging, "another camera's press");
            t.table.LockInput();
            t.table.OnPointer(t.Pointer(PointerEvent.Down, 1.0f, 0.3f, t.camera));
            Assert.False(t.table.dragging, "a press while locked");
            Assert.Equal(home, t.player.GetPosition(), "the paddle has not moved");

            t.table.UnlockInput();
            t.table.OnPointer(t.Pointer(PointerEvent.Down, 1.0f, 0.3f, t.camera));
            Assert.True(t.table.dragging, "the main camera's press in the player's half");
            TableFixture.Near(TableFixture.At(1.0f, 0.3f), t.player.GetPosition(), 1e-6, "the paddle under the finger");
            t.table.OnPointer(t.Pointer(PointerEvent.DownMove, 2.5f, 1.0f, other));
            TableFixture.Near(TableFixture.At(1.0f, 0.3f), t.player.GetPosition(), 1e-6, "another camera's drag moves nothing");
            t.table.OnPointer(t.Pointer(PointerEvent.DownMove, 2.5f, 1.0f, t.camera));
            TableFixture.Near(TableFixture.At(1.4f, 0.55f), t.player.GetPosition(), 1e-6, "clamped 0.2 inside the far corner");
            t.table.OnPointer(t.Pointer(PointerEvent.DownMove, -0.5f, -2f, t.camera));
            TableFixture.Near(TableFixture.At(0.2f, -0.55f), t.player.GetPosition(), 1e-6, "and inside the near one");
            t.table.OnPointer(t.Pointer(PointerEvent.UpElsewhere, 0.7f, -0.1f, t.camera));
            Assert.False(t.table.dragging, "released");
            TableFixture.Near(TableFixture.At(0.7f, -0.1f), t.player.GetPosition(), 1e-6, "left where released");
            Assert.Equal(0f, t.player.Travel(), "at rest: no travel");
        }

        [CorvaTest]
        public static void APressOutsideThePlayersHalfNeverTakesThePaddle()
        {
            TableFixture t = TableFixture.Build();
            t.table.Engage();
            Vector3 home = t.player.GetPosition();
            string[] outside = { "-0.5 0", "0 0.3", "1 0.75", "1.6 0", "0.8 -0.9" };
            foreach (string at in outside)
            {
                string[] xz = at.Split(' ');
                float x = float.Parse(xz[0]), z = float.Parse(xz[1]);
                t.table.OnPointer(t.Pointer(PointerEvent.Down, x, z, t.camera));
                Assert.False(t.table.dragging, "a press at " + at);
                t.table.OnPointer(t.Pointer(PointerEvent.DownMove, 1.0f, 0.2f, t.camera));
                t.table.OnPointer(t.Pointer(PointerEvent.DownMove, 0.9f, 0.1f, t.camera));
                Assert.Equal(home, t.player.GetPosition(), "dragged into the half from " + at);
                t.table.OnPointer(t.Pointer(PointerEvent.Up, 0.9f, 0.1f, t.camera));
                Assert.Equal(home, t.player.GetPosition(), "released in the half from " + at);
            }
        }

        [CorvaTest]
        public static void ARayThatMissesTheTableLogsOneErrorLineAndChangesNothing()
        {
            TableFixture t = TableFixture.Build();
            t.table.Engage();
            t.table.OnPointer(t.Pointer(PointerEvent.Down, 1.0f, 0.3f, t.camera));
            Vector3 touched = t.table.touchPoint;
            POINTER_INFO up = t.Pointer(PointerEvent.Up, 0.5f, 0f, t.camera);
            up.currentRay = new Ray(TableFixture.At(0.5f, 0f) + Vector3.up, Vector3.up);
            LogWatch log = new LogWatch();
            t.table.OnPointer(up);
            Assert.Equal(AirHockeyTable.kMissedTableText, string.Join(" | ", log.Lines.ToArray()), "one error line");
            Assert.Equal(touched, t.table.touchPoint, "the touch point kept");
            Assert.True(t.table.dragging, "a release that misses keeps the drag");
            TableFixture.Near(TableFixture.At(1.0f, 0.3f), t.player.GetPosition(), 1e-6, "the paddle kept");
        }
    }
}

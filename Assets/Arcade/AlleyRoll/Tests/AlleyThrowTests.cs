// The alley roll's throws: the swipe's force as a table and on the ball's body after one physics
// step, the start clamped to the lane, nine throws emptying the tray from slot 8 down, the game over
// at the last finished ball, the hint, the heads-up, and Deactivate while the last balls roll.
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace ArcadeTests
{
    public static class AlleyThrowTests
    {
        static IEnumerable Ready(AlleyFixture a)
        {
            yield return 2;
            a.game.Activate();
            a.game.StartGame();
        }

        struct SwipeCase
        {
            public float rise;
            public bool thrown;
            public float force;
        }

        [CorvaTest]
        public static IEnumerator TheSwipesRiseSetsTheForceAndADownwardSwipeThrowsNothing()
        {
            AlleyFixture a = AlleyFixture.Build();
            foreach (object step in Ready(a))
                yield return step;
            SwipeCase[] cases =
            {
                new SwipeCase { rise = -0.01f, thrown = false },
                new SwipeCase { rise = 0f, thrown = true, force = 0f },
                new SwipeCase { rise = 0.075f, thrown = true, force = 500f },
                new SwipeCase { rise = 0.15f, thrown = true, force = 1000f },
                new SwipeCase { rise = 0.4f, thrown = true, force = 1000f },
            };
            int left = 9;
            foreach (SwipeCase c in cases)
            {
                string what = "rise " + c.rise;
                a.Sounds();
                foreach (object step in PuckTableFixture.FixedStep())
                    yield return step;
                AlleyBall ball = a.Swipe(4.1f, c.rise, 0f);
                Assert.Equal(c.thrown, ball != null, what + ": thrown");
                if (c.thrown)
                    --left;
                Assert.Equal(left, a.game.ballsLeft, what + ": balls left");
                if (!c.thrown)
                {
                    Assert.Equal("", a.Sounds(), what + ": silent");
                    continue;
                }
                Assert.Near(c.force, a.game.ThrowForce(c.rise), 1e-3, what + ": the force");
                Assert.Equal("voice,throw", a.Sounds(), what + ": a voice, then the throw");
                Rigidbody body = ball.GetComponent<Rigidbody>();
                foreach (object step in PuckTableFixture.FixedStep())
                    yield return step;
                // Mass 1, one step of the fixed time; its own gravity share is added by its step too.
                float dt = Time.fixedDeltaTime;
                Vector3 expected = new Vector3(0f, 0.0949476f, 0.9954823f) * c.force * dt + 0.5f * Physics.gravity * dt;
                PuckTableFixture.Near(expected, body.velocity, 0.05, what + ": the velocity after one step");
            }
        }

        [CorvaTest]
        public static IEnumerator APressFarToTheSideStartsAtTheLanesEdgeAndTheSideSwipePushesAcross()
        {
            AlleyFixture a = AlleyFixture.Build();
            foreach (object step in Ready(a))
                yield return step;
            float[] presses = { 9f, -3f, 4.2f };
            float[] starts = { 4.1f + 0.25f, 4.1f - 0.25f, 4.2f };
            for (int i = 0; i < presses.Length; ++i)
            {
                AlleyBall ball = a.Swipe(presses[i], 0.15f, 0f);
                PuckTableFixture.Near(new Vector3(starts[i], 0.6f, -0.5f), ball.transform.position, 1e-5, "press at " + presses[i]);
                Assert.True(ball.transform.parent == a.game.transform, "under the game");
                Assert.True(ball.game == a.game, "knows its game");
            }
            // A press whose ray misses the lane plane keeps the last aim.
            a.game.OnPointer(AlleyFixture.Pointer(PointerEvent.Down, new Vector3(0f, 1f, -2f), Vector3.right));
            Assert.Near(4.2, a.game.aimX, 1e-5, "kept");
            // Sideways: the release ray's point one unit along, 0.06 / |(0.06, 0, 1)| across of the press,
            // in units of 0.12, times 100.
            foreach (object step in PuckTableFixture.FixedStep())
                yield return step;
            AlleyBall side = a.Swipe(4.1f, 0f, 0.06f);
            float across = new Ray(Vector3.zero, new Vector3(0.06f, 0f, 1f)).GetPoint(1f).x / 0.12f * 100f;
            foreach (object step in PuckTableFixture.FixedStep())
                yield return step;
            Assert.Near(across * Time.fixedDeltaTime, side.GetComponent<Rigidbody>().velocity.x, 0.01, "pushed across by 100 x side");
        }

        [CorvaTest]
        public static IEnumerator PointersOfAnotherCameraOrNotNumbersAndALockedInputThrowNothing()
        {
            AlleyFixture a = AlleyFixture.Build();
            foreach (object step in Ready(a))
                yield return step;
            Vector3 press = new Vector3(4.1f, 1f, -2f);
            POINTER_INFO down = AlleyFixture.Pointer(PointerEvent.Down, press, Vector3.forward);
            POINTER_INFO up = AlleyFixture.Pointer(PointerEvent.Up, press + new Vector3(0f, 0.2f, 0f), Vector3.forward);
            down.hitCamera = null;
            up.hitCamera = null;
            a.game.OnPointer(down);
            a.game.OnPointer(up);
            Assert.Equal(9, a.game.ballsLeft, "another camera's pointers");
            a.game.OnPointer(AlleyFixture.Pointer(PointerEvent.Down, press, Vector3.forward));
            a.game.OnPointer(AlleyFixture.Pointer(PointerEvent.Up, new Vector3(float.NaN, 2f, -2f), Vector3.forward));
            Assert.Equal(9, a.game.ballsLeft, "a release that is not a number");
            a.game.OnPointer(AlleyFixture.Pointer(PointerEvent.Down, new Vector3(4.1f, float.NaN, -2f), Vector3.forward));
            Assert.Near(1.0, a.game.pressRayOrigin.y, 1e-6, "a press that is not a number keeps the last press");
            a.game.LockInput();
            a.game.OnPointer(AlleyFixture.Pointer(PointerEvent.Up, press + new Vector3(0f, 0.2f, 0f), Vector3.forward));
            Assert.Equal(9, a.game.ballsLeft, "input locked");
            Assert.Equal(0, a.game.ballsInPlay, "no ball at all");
        }

        [CorvaTest]
        public static IEnumerator NineThrowsEmptyTheTrayAndTheGameEndsWithTheLastFinishedBall()
        {
            AlleyFixture a = AlleyFixture.Build();
            foreach (object step in Ready(a))
                yield return step;
            Assert.Equal(9, a.game.ballsLeft, "nine balls");
            Assert.Equal("LogEvent RollGameStarted untimed | LogEvent RollGameTime timed", string.Join(" | ", a.scene.analytics.Take()), "events 70 and 74");
            for (int i = 0; i < 9; ++i)
            {
                Assert.True(a.Swipe(4.1f, 0.01f, 0f) != null, "throw " + i);
                yield return 1;
                Assert.True(a.game.tray.transform.FindChild(string.Format(ArcadeSceneNames.AlleyTraySlotFormat, 8 - i)) == null, "throw " + i + ": slot " + (8 - i) + " removed");
                if (i < 8)
                    Assert.True(a.game.tray.transform.FindChild(string.Format(ArcadeSceneNames.AlleyTraySlotFormat, 7 - i)) != null, "throw " + i + ": slot " + (7 - i) + " kept");
            }
            Assert.True(a.Swipe(4.1f, 0.15f, 0f) == null, "a tenth is refused");
            Assert.Equal(9, a.game.ballsInPlay, "nine rolling");
            Assert.Equal(0, a.scores.records.Count, "not over at the ninth throw");
            a.game.SetScore(35);
            a.Sounds();
            yield return PuckTableFixture.Frames(2.6f);
            Assert.Equal(0, a.game.ballsInPlay, "all finished after their 2.5 s");
            Assert.Equal("35 " + AlleyFixture.kKey, string.Join(",", a.scores.records.ToArray()), "recorded once");
            Assert.Equal("over", a.Sounds(), "the game-over sound");
            Assert.Equal("EndTimedEvent RollGameTime {}", string.Join(" | ", a.scene.analytics.Take()), "the timed event ended");
            Assert.True(a.game.inputLocked, "locked");
            int blinks = 0;
            bool hidden = a.game.scoreText.IsHidden;
            for (int frame = 0; frame < 200; ++frame)
            {
                yield return null;
                if (a.game.scoreText.IsHidden && !hidden)
                    ++blinks;
                hidden = a.game.scoreText.IsHidden;
            }
            Assert.True(blinks == 6 || blinks == 5, "six blinks over 3 s (the first may have begun before): " + blinks);
            Assert.False(a.game.scoreText.IsHidden, "shown at the end");
        }

        [CorvaTest]
        public static IEnumerator TheHintComesAfterThreeSecondsOnlyWithoutAThrowAndTheFirstThrowRemovesIt()
        {
            AlleyFixture a = AlleyFixture.Build();
            foreach (object step in Ready(a))
                yield return step;
            yield return PuckTableFixture.Frames(2.9f);
            Assert.True(a.game.hint == null, "not yet");
            yield return PuckTableFixture.Frames(0.2f);
            Assert.True(a.game.hint != null && a.game.hint.activeSelf, "shown at 3.0 s");
            GameObject shown = a.game.hint;
            a.game.UpdateHudButtons(true);
            Assert.False(shown.activeSelf, "hidden with the heads-up");
            Assert.False(a.game.tray.activeSelf, "and the tray");
            a.game.UpdateHudButtons(false);
            Assert.True(shown.activeSelf && a.game.tray.activeSelf, "shown again");
            a.Swipe(4.1f, 0.1f, 0f);
            Assert.True(a.game.hint == null, "cleared by the first throw");
            yield return 1;
            Assert.True(shown == null, "destroyed");

            // A game with a throw before 3.0 s gets no hint; one started under the menu starts hidden.
            a.game.StartGame();
            a.Swipe(4.1f, 0.1f, 0f);
            yield return PuckTableFixture.Frames(3.2f);
            Assert.True(a.game.hint == null, "no hint after a throw");
            a.game.StartGame();
            a.game.UpdateHudButtons(true);
            yield return PuckTableFixture.Frames(3.2f);
            Assert.True(a.game.hint != null && !a.game.hint.activeSelf, "made inactive under the menu");
        }

        [CorvaTest]
        public static IEnumerator DeactivateWhileTheLastBallsRollRunsTheGameOverDuringTheReset()
        {
            AlleyFixture a = AlleyFixture.Build();
            foreach (object step in Ready(a))
                yield return step;
            for (int i = 0; i < 9; ++i)
                a.Swipe(4.1f, 0.01f, 0f);
            a.game.SetScore(12);
            yield return 5;
            a.Sounds();
            a.scene.analytics.Take();
            a.game.Deactivate();
            Assert.Equal("12 " + AlleyFixture.kKey, string.Join(",", a.scores.records.ToArray()), "the score recorded during the reset");
            Assert.Equal("over", a.Sounds(), "the game-over sound");
            Assert.Equal(0, a.game.score, "then reset");
            Assert.Equal(0, a.game.ballsInPlay, "no ball left");
            yield return 1;
            Assert.True(a.game.tray == null, "the tray gone");
            Assert.False(a.game.scoreText.IsHidden, "the blink ended by the reset's second stop");
            yield return PuckTableFixture.Frames(1f);
            Assert.False(a.game.scoreText.IsHidden, "and stays shown");
            Assert.Equal(1, a.scores.records.Count, "once");
        }
    }
}

// The pool balls' motion step as a table, the stop at a squared speed of 0.05, the pocket's drop path
// and the hidden ball, and the end of a shot only when the last ball stops.
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace ArcadeTests
{
    public static class BallMotionTests
    {
        struct StepCase
        {
            public Vector3 velocity;
            public Vector3 acceleration;
            public float dt;
        }

        static Vector3 Drag(Vector3 v)
        {
            // -sign(v) x 0.5 x 0.015 x v^2 per axis, the sign of 0 positive
            System.Func<float, float> axis = c => -(c >= 0f ? 1f : -1f) * 0.5f * 0.015f * c * c;
            return new Vector3(axis(v.x), axis(v.y), axis(v.z));
        }

        [CorvaTest]
        public static IEnumerator OneMotionStepDampsMovesByTheOldVelocityDragsAndRolls()
        {
            PoolFixture p = PoolFixture.Build(0, 3);
            yield return 2;
            StepCase[] cases =
            {
                new StepCase { velocity = new Vector3(1f, 0f, -2f), acceleration = new Vector3(0.5f, 0f, 30f), dt = 0.02f },
                new StepCase { velocity = new Vector3(-0.4f, 0f, 0.3f), acceleration = Vector3.zero, dt = 0.02f },
                new StepCase { velocity = Vector3.zero, acceleration = new Vector3(-200f, 0f, 100f), dt = 0.02f },
                new StepCase { velocity = new Vector3(0f, 0f, 3f), acceleration = new Vector3(0f, 0f, -1f), dt = 0.0333333f },
            };
            PoolBall ball = p.Ball(3);
            foreach (StepCase c in cases)
            {
                string what = "u " + TableFixture.Show(c.velocity) + ", a " + TableFixture.Show(c.acceleration);
                ball.transform.position = p.Table(0.1f, 0f, 0.2f);
                ball.transform.rotation = Quaternion.Euler(10f, 20f, 30f);
                Quaternion turned = ball.transform.rotation;
                ball.velocity = c.velocity;
                ball.acceleration = c.acceleration;
                p.game.StepBall(ball, c.dt);
                Vector3 v = (c.velocity + c.dt * c.acceleration) * 0.99f;
                PoolFixture.Near(v, ball.velocity, 1e-5, what + ": velocity");
                PoolFixture.Near(p.Table(0.1f, 0f, 0.2f) + c.velocity * c.dt, ball.transform.position, 1e-5, what + ": moved by the old velocity");
                PoolFixture.Near(p.Table(0.1f, 0f, 0.2f), ball.lastPosition, 1e-6, what + ": the position before");
                PoolFixture.Near(Drag(v), ball.acceleration, 1e-5, what + ": the drag");
                Quaternion rolled = Quaternion.Euler(v.z / 0.03f, 0f, -v.x / 0.03f) * turned;
                Assert.True(Quaternion.Angle(rolled, ball.transform.rotation) < 0.05f, what + ": rolled in world space, off by " + Quaternion.Angle(rolled, ball.transform.rotation));
                Assert.True(ball.moving, what + ": moving");
            }
            Assert.Equal(0, p.game.movingBalls, "stepping by hand starts no routine");
        }

        [CorvaTest]
        public static IEnumerator ABallStopsAtTheEndOfTheStepThatBringsItsSquaredSpeedTo005()
        {
            PoolFixture p = PoolFixture.Build(0, 3);
            yield return 2;
            PoolBall ball = p.Ball(3);
            // 0.2257 x 0.99 x ... : the squared speed after the first step is above 0.05 (0.0499 x 0.99^-2
            // = 0.0509), below it after the second.
            ball.velocity = new Vector3(0f, 0f, Mathf.Sqrt(0.0509f) / 0.99f + 0.0005f);
            p.game.StartMotion(ball);
            Assert.Equal(1, p.game.movingBalls, "counted at once");
            int steps = 0;
            Vector3 last = ball.transform.position;
            for (int frame = 0; frame < 30 && ball.moving; ++frame)
            {
                yield return null;
                if (ball.transform.position != last)
                    ++steps;
                last = ball.transform.position;
            }
            yield return null;
            Assert.False(ball.moving, "stopped");
            Assert.Equal(0, p.game.movingBalls, "no ball moving");
            Assert.True(ball.velocity.sqrMagnitude <= 0.05f, "at or below 0.05: " + ball.velocity.sqrMagnitude);
            Assert.True(steps >= 2 && steps <= 3, "a few steps: " + steps);
        }

        [CorvaTest]
        public static IEnumerator APocketedBallSlidesFastSinksSlowlyAndHides()
        {
            float[] speeds = { 2f, 0f };
            foreach (float speed in speeds)
            {
                PoolFixture p = PoolFixture.Build(0, 5);
                GameObject pocket = p.Pocket(0.7f, 1.3f);
                yield return 2;
                PoolBall ball = p.Ball(5);
                ball.transform.position = p.Table(0.6f, 0f, 1.2f);
                Vector3 start = ball.transform.position;
                ball.velocity = new Vector3(speed, 0f, 0f);
                p.Sounds();
                p.game.OnBallTrigger(ball, pocket.GetComponent<Collider>());
                Assert.Equal("pocket", p.Sounds(), speed + ": the pocket sound");
                Assert.True(ball.pocketed && !ball.onTable, speed + ": down");
                Assert.Equal(Vector3.zero, ball.velocity, speed + ": stopped");
                Vector3 target = pocket.transform.position + new Vector3(0f, -0.15f, 0f);
                Vector3 delta = target - start;
                float slide = 0.2f / speed;
                float t = 0f;
                for (int frame = 0; frame < 20 && !ball.IsHidden(); ++frame)
                {
                    float s = Mathf.Clamp01(t / slide), h = Mathf.Clamp01(t / 0.2f);
                    float across = 1f - Mathf.Pow(1f - s, 4f), down = Mathf.Pow(h, 4f);
                    Vector3 expected = start + new Vector3(delta.x * across, delta.y * down, delta.z * across);
                    PoolFixture.Near(expected, ball.transform.position, 1e-4, speed + ": at " + t + " s");
                    yield return null;
                    t += Time.deltaTime;
                }
                Assert.True(ball.IsHidden(), speed + ": hidden after the drop");
                Assert.True(t >= 0.2f - 1e-4f && t < 0.25f, speed + ": after 0.2 s (" + t + ")");
            }
        }

        [CorvaTest]
        public static IEnumerator TheShotEndsWhenTheLastBallStopsAndADroppedCueBallComesBackLater()
        {
            // One object ball: pocketed at once, it ends the game only once the cue ball has stopped.
            PoolFixture p = PoolFixture.Build(0, 3);
            GameObject pocket = p.Pocket(0.7f, 1.3f);
            yield return 2;
            p.game.gameInProgress = true;
            PoolBall cue = p.Ball(0), three = p.Ball(3);
            cue.velocity = new Vector3(0f, 0f, 0.6f);
            three.velocity = new Vector3(0.5f, 0f, 0f);
            p.game.StartMotion(cue);
            p.game.StartMotion(three);
            Assert.Equal(2, p.game.movingBalls, "two moving");
            p.game.OnBallTrigger(three, pocket.GetComponent<Collider>());
            p.Sounds();
            int stoppedAt = -1, endAt = -1;
            for (int frame = 0; frame < 400 && endAt < 0; ++frame)
            {
                yield return null;
                if (stoppedAt < 0 && !cue.moving)
                    stoppedAt = frame;
                if (p.scene.sounds.Contains("end"))
                    endAt = frame;
            }
            Assert.True(three.IsHidden(), "the object ball is down");
            Assert.True(stoppedAt > 30, "the cue ball rolled on after the object ball dropped (" + stoppedAt + ")");
            Assert.True(endAt >= 0 && endAt - stoppedAt <= 1, "the game ended as the cue ball stopped: " + stoppedAt + ", " + endAt);
            Assert.Equal("3 " + PoolFixture.kKey, string.Join(",", p.scores.records.ToArray()), "the score: the ball's number");
            Assert.True(p.game.cameraPivot == p.game.tableCenter, "the pivot at the table centre after the game");

            // A pocketed cue ball: the pivot moves to the table centre, and the ball is back on its
            // spot two drop times later (its own wait, then the shot's).
            PoolFixture q = PoolFixture.Build(0, 3, 8);
            GameObject cuePocket = q.Pocket(0.7f, 1.3f);
            yield return 2;
            q.game.gameInProgress = true;
            PoolBall cueBall = q.Ball(0);
            Vector3 spot = cueBall.startPosition;
            cueBall.velocity = new Vector3(1f, 0f, 0f);
            q.game.StartMotion(cueBall);
            yield return 1;
            q.game.OnBallTrigger(cueBall, cuePocket.GetComponent<Collider>());
            Assert.True(q.game.cameraPivot == q.game.tableCenter, "the pivot at the table centre");
            float droppedAt = Time.time;
            for (int frame = 0; frame < 60 && !(cueBall.onTable && !cueBall.IsHidden()); ++frame)
                yield return null;
            Assert.True(cueBall.onTable && !cueBall.IsHidden(), "back on the table");
            Assert.Near(0.4, Time.time - droppedAt, 0.05, "after twice the drop time");
            PoolFixture.Near(spot, cueBall.transform.position, 1e-6, "on its spot");
            Assert.True(q.game.cameraPivot == cueBall.transform, "the pivot on the cue ball again");
            Assert.True(q.game.gameInProgress, "the game goes on");
        }
    }
}

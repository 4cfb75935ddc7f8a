// The hoop game's touches on real balls: the drag in the plane facing the hoop, the rays that leave
// the ball, the touches it ignores, the throw's force against the body's velocity after one physics
// step, and the next ball with its growing sideways jitter.
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace ArcadeTests
{
    public static class ThrowTests
    {
        [CorvaTest]
        public static IEnumerator TheDragKeepsTheGrabOffsetInThePlaneFacingTheHoop()
        {
            HoopFixture h = HoopFixture.Build();
            yield return 2;
            h.game.Activate();
            Basketball ball = h.game.SpawnBall();
            PuckTableFixture.Near(HoopFixture.kSpawn, ball.transform.position, 1e-6, "at the spawn point");
            Assert.True(ball.transform.parent == h.game.transform, "under the game");
            // The plane z = 2.5 (the game faces +z); the first touch 0.05 left of and 0.1 below the ball.
            Vector3 eye = new Vector3(-3f, 1f, 0f);
            Vector3 first = HoopFixture.kSpawn + new Vector3(-0.05f, -0.1f, 0f);
            ball.SendMessage(ArcadeSceneNames.TouchHeld, new Ray(eye, first - eye));
            PuckTableFixture.Near(HoopFixture.kSpawn, ball.transform.position, 1e-5, "the first drag keeps the ball");
            PuckTableFixture.Near(new Vector3(0.05f, 0.1f, 0f), ball.grabOffset, 1e-5, "the offset recorded");
            Vector3 second = new Vector3(-2.6f, 1.3f, 2.5f);
            ball.SendMessage(ArcadeSceneNames.TouchHeld, new Ray(eye, second - eye));
            PuckTableFixture.Near(second + new Vector3(0.05f, 0.1f, 0f), ball.transform.position, 1e-5, "follows with the offset");
            Vector3 at = ball.transform.position;
            Ray[] misses =
            {
                new Ray(eye, Vector3.right),
                new Ray(eye, new Vector3(0f, 0f, -1f)),
                new Ray(new Vector3(float.NaN, 0f, 0f), Vector3.forward),
            };
            foreach (Ray miss in misses)
            {
                ball.SendMessage(ArcadeSceneNames.TouchHeld, miss);
                PuckTableFixture.Near(at, ball.transform.position, 0.0, "a ray off the plane: " + miss.direction);
            }
        }

        [CorvaTest]
        public static IEnumerator TouchesAreIgnoredWhileLockedInactiveOrThrown()
        {
            HoopFixture h = HoopFixture.Build();
            yield return 2;
            Basketball ball = h.game.SpawnBall();
            Vector3 eye = new Vector3(-3f, 1f, 0f);
            Ray drag = new Ray(eye, new Vector3(-2.5f, 1.5f, 2.5f) - eye);
            string[] states = { "inactive", "locked", "thrown" };
            foreach (string state in states)
            {
                h.game.isActive = state != "inactive";
                h.game.inputLocked = state == "locked";
                ball.thrown = state == "thrown";
                h.Sounds();
                ball.SendMessage(ArcadeSceneNames.TouchBegan, drag);
                ball.SendMessage(ArcadeSceneNames.TouchHeld, drag);
                ball.SendMessage(ArcadeSceneNames.TouchEnded, drag);
                Assert.Equal("", h.Sounds(), state + ": no grab sound");
                Assert.False(h.game.clockRunning, state + ": no game started");
                PuckTableFixture.Near(HoopFixture.kSpawn, ball.transform.position, 0.0, state + ": not moved");
                Assert.Equal(0, h.scene.analytics.Take().Length, state + ": nothing reported");
            }
            // A touch on a ball while the clock is stopped starts the game.
            h.game.isActive = true;
            h.game.inputLocked = false;
            ball.thrown = false;
            ball.SendMessage(ArcadeSceneNames.TouchBegan, drag);
            Assert.Equal("grab", h.Sounds(), "the grab sound");
            Assert.True(h.game.clockRunning, "the clock runs");
            Assert.Equal("LogEvent HoopGameStarted untimed | LogEvent HoopGameTime timed",
                         string.Join(" | ", h.scene.analytics.Take()), "event 68 and the timed 72");
        }

        struct ForceCase
        {
            public Vector3 ray;
            public Vector3 offset;
        }

        [CorvaTest]
        public static IEnumerator TheThrowPushesTheBodyByTheWorkedForceAndANewBallFollows()
        {
            ForceCase[] cases =
            {
                // straight ahead (x inside the band: the second x factor), off to the side, grabbed off centre
                new ForceCase { ray = new Vector3(0.05f, 0.3f, 1f), offset = new Vector3(0f, 0f, 0f) },
                new ForceCase { ray = new Vector3(0.4f, 0.2f, 1f), offset = new Vector3(0.1f, -0.05f, 0f) },
                new ForceCase { ray = new Vector3(-0.1f, 0.5f, 0.8f), offset = new Vector3(-0.2f, 0.3f, 0f) },
            };
            foreach (ForceCase c in cases)
            {
                HoopFixture h = HoopFixture.Build();
                yield return 2;
                h.game.Activate();
                h.game.StartGame();
                Basketball ball = h.Balls()[0];
                ball.grabbed = true;
                ball.grabOffset = c.offset;
                // A ray's direction is of unit length.
                Vector3 r = new Ray(Vector3.zero, c.ray).direction;
                Vector3 aim = new Vector3(-c.offset.x, (-c.offset.y - 0.2f) * 2f, 0f);
                Vector3 d = Vector3.Normalize(r - aim);
                Vector3 force = 350f * d + new Vector3(0f, 100f, 0f);
                force.x *= 0.8f;
                if (r.x > -0.1f && r.x < 0.1f)
                    force.x *= -0.8f;
                PuckTableFixture.Near(force, BasketballGame.ThrowForce(r, c.offset), 1e-3, "the force for " + TableFixture.Show(c.ray));

                // Thrown just after a fixed step: the next one applies the force over its 0.02 s on the
                // body's mass of 1, with gravity.
                foreach (object step in PuckTableFixture.FixedStep())
                    yield return step;
                ball.SendMessage(ArcadeSceneNames.TouchEnded, new Ray(ball.transform.position, c.ray));
                Assert.True(ball.thrown, "thrown");
                int before = FixedStepCounter.steps;
                foreach (object step in PuckTableFixture.FixedStep())
                    yield return step;
                Assert.Equal(before + 1, FixedStepCounter.steps, "one step");
                float dt = Time.fixedDeltaTime;
                Vector3 expected = force * dt + Physics.gravity * dt;
                PuckTableFixture.Near(expected, ball.GetComponent<Rigidbody>().velocity, 2e-3, "velocity after one step for " + TableFixture.Show(c.ray));
                yield return PuckTableFixture.Frames(0.12f);
                Assert.Equal(2, h.Balls().Length, "a new ball 0.1 s after the throw");
            }
        }

        [CorvaTest]
        public static IEnumerator NoNewBallOnceTheTimeIsUpAndTheJitterGrowsToTheFullWidthBy30Seconds()
        {
            HoopFixture h = HoopFixture.Build();
            yield return 2;
            h.game.Activate();
            h.game.clockRunning = true;
            float[] lefts = { 60f, 50f, 45f, 30f, 10f };
            foreach (float left in lefts)
            {
                h.game.timeLeft = left;
                float range = 0.3f * Mathf.Clamp01((60f - left) / 30f);
                float widest = 0f;
                for (int i = 0; i < 40; ++i)
                {
                    Basketball ball = h.game.SpawnBall();
                    Vector3 off = ball.transform.position - HoopFixture.kSpawn;
                    Assert.True(Mathf.Abs(off.x) <= range + 1e-5f && off.y == 0f && off.z == 0f,
                                left + " s left: offset " + TableFixture.Show(off) + " within " + range);
                    widest = Mathf.Max(widest, Mathf.Abs(off.x));
                    Object.DestroyImmediate(ball.gameObject);
                }
                Assert.True(widest >= range * 0.7f, left + " s left: the offsets spread to " + widest + " of " + range);
            }
            h.game.clockRunning = false;
            h.game.timeLeft = 0f;
            Basketball last = h.game.SpawnBall();
            last.SendMessage(ArcadeSceneNames.TouchEnded, new Ray(Vector3.zero, Vector3.forward));
            yield return PuckTableFixture.Frames(0.3f);
            Assert.Equal(1, h.Balls().Length, "no ball follows a throw once the time is up");
        }
    }
}

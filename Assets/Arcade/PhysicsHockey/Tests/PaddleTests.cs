// The two paddles on the physics world: the player's reach as one table and through touch rays, the
// strike that clears the puck past the paddle and speeds it up, its cooldown, the rays that change
// nothing, and the opponent following the puck sideways until inside its capsule's radius.
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace ArcadeTests
{
    public static class PaddleTests
    {
        struct ReachCase
        {
            public float x, z;
            public float expectedX, expectedZ;
        }

        static readonly ReachCase[] kReach =
        {
            new ReachCase { x = 0.65f, z = 2f, expectedX = 0.65f, expectedZ = 1.48f - 2f * 0.07999998f },
            new ReachCase { x = -0.9f, z = 3f, expectedX = -0.65f, expectedZ = 1.48f - 2f * 0.07999998f },
            new ReachCase { x = 0.57f, z = 2f, expectedX = 0.57f, expectedZ = 1.48f },
            new ReachCase { x = -0.3f, z = 1.6f, expectedX = -0.3f, expectedZ = 1.48f },
            new ReachCase { x = 0.61f, z = 1.45f, expectedX = 0.61f, expectedZ = 1.48f - 2f * (0.61f - 0.57f) },
            new ReachCase { x = 0.2f, z = -0.5f, expectedX = 0.2f, expectedZ = 0.2f },
            new ReachCase { x = 0.7f, z = 0.1f, expectedX = 0.65f, expectedZ = 0.2f },
            new ReachCase { x = 0.1f, z = 0.9f, expectedX = 0.1f, expectedZ = 0.9f },
        };

        static Ray Down(Vector3 at)
        {
            return new Ray(at + new Vector3(0f, 2f, 0f), Vector3.down);
        }

        [CorvaTest]
        public static IEnumerator TheReachIsAStripWithItsFarCornersCut()
        {
            foreach (ReachCase c in kReach)
            {
                Vector3 local = AirHockeyPuck.ClampReach(new Vector3(c.x, 0f, c.z), 0.65f);
                string what = "(" + c.x + ", " + c.z + ")";
                Assert.Near(c.expectedX, local.x, 1e-6, what + ": x");
                Assert.Near(c.expectedZ, local.z, 1e-6, what + ": z");
            }
            // Through the touch: the paddle's body moves to the clamped point at its own height.
            PuckTableFixture t = PuckTableFixture.Build();
            yield return 2;
            t.puck.UnlockInput();
            float height = t.player.transform.position.y;
            foreach (ReachCase c in kReach)
            {
                string what = "touch at (" + c.x + ", " + c.z + ")";
                t.player.SendMessage(ArcadeSceneNames.TouchHeld, Down(t.At(c.x, c.z) + new Vector3(0f, 0.3f, 0f)));
                foreach (object step in PuckTableFixture.FixedStep()) yield return step;
                Vector3 expected = t.At(c.expectedX, c.expectedZ);
                expected.y = height;
                PuckTableFixture.Near(expected, t.player.transform.position, 1e-4, what);
            }
        }

        [CorvaTest]
        public static IEnumerator RaysThatMissOrAreNotNumbersAndALockedInputMoveNothing()
        {
            PuckTableFixture t = PuckTableFixture.Build();
            yield return 2;
            Vector3 home = t.player.transform.position;
            Ray[] rays =
            {
                new Ray(home + new Vector3(0f, 1f, 0f), Vector3.right),
                new Ray(home + new Vector3(0f, 1f, 0f), Vector3.up),
                new Ray(new Vector3(float.NaN, 1f, 0f), Vector3.down),
            };
            t.puck.UnlockInput();
            foreach (Ray ray in rays)
            {
                t.player.SendMessage(ArcadeSceneNames.TouchHeld, ray);
                foreach (object step in PuckTableFixture.FixedStep()) yield return step;
                PuckTableFixture.Near(home, t.player.transform.position, 0.0, "ray " + ray.origin + " along " + ray.direction);
            }
            t.puck.LockInput();
            t.player.SendMessage(ArcadeSceneNames.TouchHeld, Down(t.At(0.3f, 1f)));
            foreach (object step in PuckTableFixture.FixedStep()) yield return step;
            PuckTableFixture.Near(home, t.player.transform.position, 0.0, "input locked");
            // A paddle whose puck never installed the callback ignores touches.
            t.player.onTouch = null;
            t.puck.UnlockInput();
            t.player.SendMessage(ArcadeSceneNames.TouchHeld, Down(t.At(0.3f, 1f)));
            foreach (object step in PuckTableFixture.FixedStep()) yield return step;
            PuckTableFixture.Near(home, t.player.transform.position, 0.0, "no callback");
        }

        [CorvaTest]
        public static IEnumerator AStrikeClearsThePuckPastThePaddleAndSpeedsItUpOnceInItsCooldown()
        {
            PuckTableFixture t = PuckTableFixture.Build();
            yield return 2;
            t.puck.UnlockInput();
            // Paddle at local (0, 0.5); puck at (0.1, 0.9), at 0.5 across the table.
            t.PlacePuck(0.1f, 0.9f, t.Direction(0.5f, 0f));
            foreach (object step in PuckTableFixture.FixedStep()) yield return step;
            Vector3 puckAt = t.puck.transform.position;
            Vector3 o = t.player.transform.position;
            t.scene.sounds.Clear();
            t.player.SendMessage(ArcadeSceneNames.TouchHeld, Down(t.At(0f, 1.0f)));

            // The paddle (0.2) meets the puck (0.1) when their centres are 0.3 apart: 0.1 across, so
            // sqrt(0.09 - 0.01) along, 0.4 - that after the start.
            float along = Mathf.Sqrt(0.08f);
            Vector3 dir = t.Direction(0f, 1f);
            Vector3 contact = o + dir * (0.4f - along);
            Vector3 n = Vector3.Normalize(t.Direction(0.1f, along));
            Vector3 side = Vector3.Cross(Vector3.Cross(dir, n), dir);
            PuckTableFixture.Near(t.Direction(0.1f / 0.3f, 0f), side, 1e-4, "the part of n across the move");
            Assert.True(t.puck.strikeLocked, "locked for the cooldown");
            PuckTableFixture.Near(n * 0.5f * 10f, t.puck.velocity, 1e-3, "n at the speed times 0.5 x 20");
            Assert.Equal("paddle", string.Join(",", t.scene.sounds.ToArray()), "the paddle sound");
            foreach (object step in PuckTableFixture.FixedStep()) yield return step;
            Vector3 cleared = puckAt + side * 1.1f * 0.3f + dir * 0.5f;
            PuckTableFixture.Near(cleared, t.puck.transform.position, 1e-3, "cleared past the paddle");
            Assert.True((contact - o).magnitude > 0f, "the contact ahead of the start");

            // Within the cooldown: the paddle moves, the puck is left alone.
            t.puck.velocity = t.Direction(0f, -0.5f);
            t.PlacePuck(0f, 0.9f, t.Direction(0f, -0.5f));
            t.player.transform.position = t.At(0f, 0.5f);
            foreach (object step in PuckTableFixture.FixedStep()) yield return step;
            t.player.SendMessage(ArcadeSceneNames.TouchHeld, Down(t.At(0f, 1.0f)));
            PuckTableFixture.Near(t.Direction(0f, -0.5f), t.puck.velocity, 0.0, "no second strike within 0.5 s");
            foreach (object step in PuckTableFixture.FixedStep()) yield return step;
            PuckTableFixture.Near(t.At(0f, 0.9f), t.puck.transform.position, 1e-5, "the puck stays");
            Vector3 paddleAt = t.player.transform.position;
            Assert.Near(1.0, t.Local(paddleAt).z, 1e-4, "but the paddle moved");

            yield return PuckTableFixture.Frames(0.5f);
            Assert.False(t.puck.strikeLocked, "the cooldown ended");
            // A slow push (0.02 in the frame) strikes at the puck's own speed: max(0.4, 1) = 1.
            t.player.transform.position = t.At(0f, 0.68f);
            t.PlacePuck(0f, 0.99f, t.Direction(0.3f, -0.4f));
            foreach (object step in PuckTableFixture.FixedStep()) yield return step;
            t.player.SendMessage(ArcadeSceneNames.TouchHeld, Down(t.At(0f, 0.7f)));
            Assert.True(t.puck.strikeLocked, "struck again");
            PuckTableFixture.Near(t.Direction(0f, 0.5f), t.puck.velocity, 1e-3, "head on, at the former speed");
        }

        [CorvaTest]
        public static IEnumerator TheOpponentFollowsThePuckSidewaysAndStopsInsideItsRadius()
        {
            PuckTableFixture t = PuckTableFixture.Build();
            yield return 2;
            Assert.True(t.opponent.target == t.puck.transform, "the puck found among the parent's children");
            Assert.True(t.opponent.capsule != null, "its own capsule");
            t.PlacePuck(0.6f, 0.3f, Vector3.zero);
            float before = t.Local(t.opponent.transform.position).x;
            for (int step = 0; step < 10; ++step)
            {
                foreach (object frame in PuckTableFixture.FixedStep())
                    yield return frame;
            }
            // At 1 unit a second: 0.02 a step along the table's width.
            Assert.Near(before + 0.2, t.Local(t.opponent.transform.position).x, 1e-4, "ten steps at its speed");
            for (int step = 0; step < 30; ++step)
            {
                foreach (object frame in PuckTableFixture.FixedStep())
                    yield return frame;
            }
            Vector3 local = t.Local(t.opponent.transform.position);
            Assert.Near(-1.2, local.z, 1e-5, "its depth kept");
            Assert.Near(0.0, local.y, 1e-5, "its height kept");
            // At 1 unit a second it covers 0.02 a step and stops once within 0.2 of x = 0.6.
            Assert.True(local.x > 0.4f - 1e-4f && local.x < 0.42f, "stopped once inside the radius of 0.2: x " + local.x);
        }
    }
}

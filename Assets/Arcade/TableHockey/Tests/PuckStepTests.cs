// The puck's step against explicit Euler worked here: the velocity of the step's start moves the
// puck, the new velocity is (w + dt f) x 0.99998999 capped at the speed limit, and the force is used
// up. The wall table's six cases with the goal bound just below 0.125, a wall hit put on the wall's
// line and reflected with the loss and the push, and the parallel hit clamped inside the walls.
using System;
using CorvaEngine;
using CorvaTests;

namespace ArcadeTests
{
    public static class PuckStepTests
    {
        static uint Bits(float value)
        {
            return BitConverter.ToUInt32(BitConverter.GetBytes(value), 0);
        }

        [CorvaTest]
        public static void TheDragAndTheGoalBoundAreTheSinglePrecisionValues()
        {
            Assert.Equal(0x3F7FFF58u, Bits(AirHockeyTable.kDrag), "the drag factor");
            Assert.Equal(0x3DFFFFFFu, Bits(AirHockeyTable.kGoalMouth), "the goal bound");
            Assert.True(AirHockeyTable.kGoalMouth < 0.125f, "below 0.125");
        }

        struct StepCase
        {
            public string what;
            public Vector3 velocity;
            public Vector3 force;
        }

        [CorvaTest]
        public static void AStepMovesByTheStartVelocityAndUsesUpTheForce()
        {
            TableFixture t = TableFixture.Build();
            t.TakeTable();
            StepCase[] cases =
            {
                new StepCase { what = "no force", velocity = new Vector3(1f, 0f, 0.5f), force = Vector3.zero },
                new StepCase { what = "a push", velocity = new Vector3(-0.5f, 0f, 0.25f), force = new Vector3(120f, 0f, -60f) },
                new StepCase { what = "at rest", velocity = Vector3.zero, force = new Vector3(0f, 0f, 30f) },
                new StepCase { what = "over the cap", velocity = new Vector3(9.5f, 0f, 2f), force = new Vector3(3000f, 0f, 0f) },
            };
            float dt = Time.deltaTime;
            Assert.True(dt > 0f, "a frame time");
            foreach (StepCase c in cases)
            {
                Vector3 start = TableFixture.At(0.1f, -0.2f);
                t.puck.SetPosition(start);
                t.puck.SetPosition(start);
                t.puck.velocity = c.velocity;
                t.puck.force = c.force;
                t.table.StepPuck();

                float vx = (c.velocity.x + dt * c.force.x) * 0.99998999f;
                float vy = (c.velocity.y + dt * c.force.y) * 0.99998999f;
                float vz = (c.velocity.z + dt * c.force.z) * 0.99998999f;
                float speed = (float)Math.Sqrt(vx * vx + vy * vy + vz * vz);
                if (speed > 10f)
                {
                    vx *= 10f / speed;
                    vy *= 10f / speed;
                    vz *= 10f / speed;
                }
                TableFixture.Near(new Vector3(vx, vy, vz), t.puck.velocity, 1e-5, c.what + ": velocity");
                TableFixture.Near(start + c.velocity * dt, t.puck.GetPosition(), 1e-6, c.what + ": moved by the start velocity");
                Assert.Equal(0f, t.puck.force.magnitude, c.what + ": the force used up");
                Assert.True(t.puck.velocity.magnitude <= 10f + 1e-5f, c.what + ": never above the cap");
            }
            Assert.Equal(0, t.scene.sounds.Count, "inside the walls: no sound");
        }

        [CorvaTest]
        public static void AFreePuckSlowsByTheDragFactorEachStep()
        {
            TableFixture t = TableFixture.Build();
            t.TakeTable();
            t.puck.SetPosition(TableFixture.At(0f, 0f));
            t.puck.velocity = new Vector3(0.001f, 0f, 0f);
            float expected = 0.001f;
            for (int i = 0; i < 20; ++i)
            {
                t.table.StepPuck();
                expected *= 0.99998999f;
            }
            Assert.Equal(expected, t.puck.velocity.x, "twenty steps of the drag alone");
        }

        struct WallCase
        {
            public float x;
            public float z;
            public AirHockeyTable.StepOutcome outcome;
        }

        [CorvaTest]
        public static void TheWallTableFirstMatchWithTheGoalBoundBelowAnEighth()
        {
            float bound = AirHockeyTable.kGoalMouth;
            WallCase[] cases =
            {
                new WallCase { x = 0f, z = 0.66f, outcome = AirHockeyTable.StepOutcome.WallPositiveZ },
                new WallCase { x = -1.55f, z = 0.7f, outcome = AirHockeyTable.StepOutcome.WallPositiveZ },
                new WallCase { x = 0.3f, z = -0.66f, outcome = AirHockeyTable.StepOutcome.WallNegativeZ },
                new WallCase { x = -1.51f, z = 0.125f, outcome = AirHockeyTable.StepOutcome.OpponentEnd },
                new WallCase { x = -1.51f, z = -0.5f, outcome = AirHockeyTable.StepOutcome.OpponentEnd },
                new WallCase { x = 1.51f, z = -0.125f, outcome = AirHockeyTable.StepOutcome.PlayerEnd },
                new WallCase { x = -1.51f, z = 0.1249999f, outcome = AirHockeyTable.StepOutcome.OpponentGoal },
                new WallCase { x = -1.7f, z = 0f, outcome = AirHockeyTable.StepOutcome.OpponentGoal },
                new WallCase { x = 1.51f, z = -0.1249999f, outcome = AirHockeyTable.StepOutcome.PlayerGoal },
                // On the bound itself: neither beside the goal nor in it.
                new WallCase { x = 1.51f, z = bound, outcome = AirHockeyTable.StepOutcome.None },
                new WallCase { x = 1.5f, z = 0f, outcome = AirHockeyTable.StepOutcome.None },
                new WallCase { x = 0f, z = 0.65f, outcome = AirHockeyTable.StepOutcome.None },
            };
            foreach (WallCase c in cases)
                Assert.Equal(c.outcome, AirHockeyTable.Classify(new Vector2(c.x, c.z)), "offset (" + c.x.ToString("R") + ", " + c.z.ToString("R") + ")");
        }

        [CorvaTest]
        public static void ACrossingInsideTheMouthScoresAndOneBesideItBounces()
        {
            TableFixture t = TableFixture.Build();
            t.TakeTable();
            t.table.engaged = true;
            t.table.SetOpponentLives(7);
            float dt = Time.deltaTime;
            // The puck ends the step 0.01 past the opponent's end line at z 0.1249999: a goal.
            t.table.playing = true;
            Vector3 start = TableFixture.At(-1.51f + 0.9f * dt, 0.1249999f);
            t.puck.SetPosition(start);
            t.puck.velocity = new Vector3(-0.9f, 0f, 0f);
            t.table.StepPuck();
            Assert.False(t.table.playing, "the goal stops play");
            Assert.Equal(6, t.table.opponentLives, "the opponent's goal costs the opponent a life");
            TableFixture.Near(start + new Vector3(-0.9f, 0f, 0f) * dt, t.puck.GetPosition(), 1e-5, "the puck stays where the step put it");
            t.table.StopAllCoroutines();

            // At z 0.125 it bounces off the end instead.
            t.table.playing = true;
            t.table.SetOpponentLives(7);
            t.puck.SetPosition(TableFixture.At(-1.49f, 0.125f));
            t.puck.velocity = new Vector3(-1.2f, 0f, 0f);
            t.table.StepPuck();
            Assert.True(t.table.playing, "no goal");
            Assert.Equal(7, t.table.opponentLives, "no life lost");
            Assert.True(t.puck.velocity.x > 0f, "reflected back into the table");
            Assert.Equal("wall", t.scene.sounds[t.scene.sounds.Count - 1], "the wall's sound");
        }

        [CorvaTest]
        public static void AWallHitIsPutOnTheWallLineAndReflectedWithTheLossAndThePush()
        {
            TableFixture t = TableFixture.Build();
            t.TakeTable();
            float dt = Time.deltaTime;
            Vector3 velocity = new Vector3(3f, 0f, 6f);
            Vector3 start = TableFixture.At(0.2f, 0.6f);
            t.puck.SetPosition(start);
            t.puck.velocity = velocity;
            t.table.StepPuck();

            // From a = (0.2, 0.6) to b = a + dt (3, 6), met with the line z = 0.64: a + s (b - a)
            // with s = 0.04 / (6 dt).
            float s = 0.04f / (6f * dt);
            Vector3 expected = TableFixture.At(0.2f + s * 3f * dt, 0.64f);
            TableFixture.Near(expected, t.puck.GetPosition(), 1e-5, "on the wall's line");
            TableFixture.Near(t.puck.GetPosition(), t.puck.previousPosition, 0.0, "moved twice: no travel");
            // The table's right vector is -z: the reflection flips z, then the 0.8 loss.
            Vector3 right = t.root.transform.right;
            TableFixture.Near(new Vector3(0f, 0f, -1f), right, 1e-6, "the table's right vector");
            Vector3 slowed = velocity * 0.99998999f;
            Vector3 reflected = (slowed - 2f * Vector3.Dot(slowed, right) * right) * 0.8f;
            TableFixture.Near(reflected, t.puck.velocity, 1e-5, "reflected on the normal, times 0.8");
            TableFixture.Near(right * 10f, t.puck.force, 1e-5, "pushed inward by 10");
            Assert.Equal("wall", t.scene.sounds[0], "the wall's sound");

            // The end beside the player's goal: normal -forward = -x.
            t.puck.SetPosition(TableFixture.At(1.45f, -0.4f));
            t.puck.velocity = new Vector3(6f, 0f, 0f);
            t.puck.force = Vector3.zero;
            t.table.StepPuck();
            TableFixture.Near(TableFixture.At(1.49f, -0.4f), t.puck.GetPosition(), 1e-5, "on the end's line x = 1.49");
            TableFixture.Near(new Vector3(-6f * 0.99998999f * 0.8f, 0f, 0f), t.puck.velocity, 1e-4, "back along -x");
            TableFixture.Near(new Vector3(-10f, 0f, 0f), t.puck.force, 1e-5, "pushed by -forward");
        }

        [CorvaTest]
        public static void AStepAlongTheWallIsClampedInsideTheWalls()
        {
            TableFixture t = TableFixture.Build();
            t.TakeTable();
            // Beyond the wall test and moving along x: the path is parallel to the wall's line.
            t.puck.SetPosition(TableFixture.At(0.5f, 0.7f));
            t.puck.velocity = new Vector3(2f, 0f, 0f);
            t.table.StepPuck();
            float dt = Time.deltaTime;
            TableFixture.Near(TableFixture.At(0.5f + 2f * dt, 0.65f), t.puck.GetPosition(), 1e-5, "z clamped to 0.65");
            TableFixture.Near(new Vector3(2f * 0.99998999f * 0.8f, 0f, 0f), t.puck.velocity, 1e-5, "reflection on z keeps x");

            // Far past an end and a wall at once: both clamped.
            t.puck.SetPosition(TableFixture.At(1.8f, 0.9f));
            t.puck.velocity = new Vector3(0f, 0f, 0f);
            t.table.StepPuck();
            TableFixture.Near(TableFixture.At(1.5f, 0.65f), t.puck.GetPosition(), 1e-5, "x and z clamped");
        }
    }
}

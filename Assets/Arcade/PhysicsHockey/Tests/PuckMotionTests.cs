// The puck's own motion on the physics world: friction and the speed limits as one table, the table
// plane, the bounce off walls and paddles told by their names, the cast's layer bits, and goals by
// their marker's side.
using System.Collections;
using CorvaEngine;
using CorvaTests;
using VantrelTests;

namespace ArcadeTests
{
    public static class PuckMotionTests
    {
        const float kStep = 0.02f;

        struct StepCase
        {
            public Vector3 before;
            public Vector3 after;
        }

        // One step by hand, the game inactive before and after so that its own fixed step stays out.
        static void StepOnce(PuckTableFixture t, float dt)
        {
            t.puck.isActive = true;
            t.puck.StepPuck(dt);
            t.puck.isActive = false;
        }

        [CorvaTest]
        public static IEnumerator OneStepLosesFrictionKeepsTheLimitsAndStaysInThePlane()
        {
            PuckTableFixture t = PuckTableFixture.Build();
            yield return 2;
            StepCase[] cases =
            {
                // lifted to the minimum, kept under the maximum, friction alone, at rest stays at rest
                new StepCase { before = new Vector3(0.2f, 0f, 0f), after = new Vector3(0.5f, 0f, 0f) },
                new StepCase { before = new Vector3(0f, 0f, -0.1f), after = new Vector3(0f, 0f, -0.5f) },
                new StepCase { before = new Vector3(30f, 0f, 40f), after = new Vector3(6f, 0f, 8f) },
                new StepCase { before = new Vector3(3f, 0f, -4f), after = new Vector3(2.97f, 0f, -3.96f) },
                new StepCase { before = Vector3.zero, after = Vector3.zero },
                // a climb is limited with the rest, then dropped from the velocity
                new StepCase { before = new Vector3(1f, 0.5f, 0f), after = new Vector3(0.99f, 0f, 0f) },
            };
            foreach (StepCase c in cases)
            {
                string what = "from " + TableFixture.Show(c.before);
                Vector3 world = t.root.transform.TransformDirection(c.before);
                t.PlacePuck(0f, 0f, world);
                foreach (object step in PuckTableFixture.FixedStep()) yield return step;
                Vector3 start = t.puck.transform.position;
                StepOnce(t, kStep);
                PuckTableFixture.Near(t.root.transform.TransformDirection(c.after), t.puck.velocity, 1e-5, what);
                foreach (object step in PuckTableFixture.FixedStep()) yield return step;
                PuckTableFixture.Near(start + kStep * t.puck.velocity, t.puck.transform.position, 1e-5, what + ": moved by one step");
            }
        }

        [CorvaTest]
        public static IEnumerator WhilePlayingThePuckStaysBetweenTheLimitsAndInThePlane()
        {
            PuckTableFixture t = PuckTableFixture.Build();
            yield return 2;
            float height = t.puck.transform.position.y;
            t.PlacePuck(0.1f, 0.2f, t.Direction(9f, 7f));
            t.puck.isActive = true;
            foreach (object step in PuckTableFixture.FixedStep())
                yield return step;
            int moved = 0;
            Vector3 last = t.puck.transform.position;
            for (int frame = 0; frame < 240; ++frame)
            {
                yield return null;
                float speed = t.puck.velocity.magnitude;
                Assert.True(speed >= 0.5f - 1e-5f && speed <= 10f + 1e-4f, "frame " + frame + ": speed " + speed);
                Assert.Equal(0f, t.puck.velocity.y, "frame " + frame + ": no climb");
                Assert.Near(height, t.puck.transform.position.y, 1e-5, "frame " + frame + ": in the table plane");
                Vector3 local = t.Local(t.puck.transform.position);
                Assert.True(Mathf.Abs(local.x) < 0.75f && Mathf.Abs(local.z) < 1.6f,
                            "frame " + frame + ": on the table, at " + TableFixture.Show(local));
                moved += (t.puck.transform.position - last).sqrMagnitude > 0f ? 1 : 0;
                last = t.puck.transform.position;
            }
            t.puck.isActive = false;
            Assert.True(moved > 100, "it moved in most frames (" + moved + ")");
        }

        [CorvaTest]
        public static void ABounceKeepsTheSpeedAndMirrorsTheNormalPart()
        {
            PuckTableFixture t = PuckTableFixture.Build();
            Vector3[][] cases =
            {
                // velocity, normal, after
                new[] { new Vector3(3f, 0f, 4f), new Vector3(1f, 0f, 0f), new Vector3(-3f, 0f, 4f) },
                new[] { new Vector3(3f, 0f, 4f), new Vector3(0f, 0f, -1f), new Vector3(3f, 0f, -4f) },
                new[] { new Vector3(3f, 0f, 4f), new Vector3(0.6f, 0f, 0.8f), new Vector3(-3f, 0f, -4f) },
                new[] { new Vector3(0f, 0f, 2f), new Vector3(0.6f, 0f, -0.8f), new Vector3(1.92f, 0f, -0.56f) },
            };
            foreach (Vector3[] c in cases)
            {
                t.puck.velocity = c[0];
                t.puck.Bounce(c[1]);
                PuckTableFixture.Near(c[2], t.puck.velocity, 1e-5, TableFixture.Show(c[0]) + " on " + TableFixture.Show(c[1]));
            }
        }

        [CorvaTest]
        public static IEnumerator WallsAndPaddlesBounceByTheirNamesOnTheCastLayer()
        {
            PuckTableFixture t = PuckTableFixture.Build();
            // Held where the puck will meet it head on.
            t.opponent.enabled = false;
            yield return 2;
            Assert.Equal(1 << 4, t.puck.castMask, "the cast layer's bit");
            Assert.Equal(1 << 5, t.puck.guardMask, "the guard layer's bit");

            // Towards the side wall at local x = 0.75, 0.1 of the puck's radius beyond its reach.
            t.PlacePuck(0.6f, 0f, t.Direction(6f, 1f));
            foreach (object step in PuckTableFixture.FixedStep()) yield return step;
            Vector3 start = t.puck.transform.position;
            t.scene.sounds.Clear();
            StepOnce(t, kStep);
            PuckTableFixture.Near(t.Direction(-5.94f, 0.99f), t.puck.velocity, 1e-4, "the wall mirrors the x part");
            foreach (object step in PuckTableFixture.FixedStep()) yield return step;
            PuckTableFixture.Near(start, t.puck.transform.position, 1e-6, "no move in the step of the hit");
            Assert.Equal(0, t.scene.sounds.Count, "a wall plays no sound");

            // Straight at the opponent's paddle (local z = -1.2): the normal from the puck to its centre.
            t.PlacePuck(0f, -0.85f, t.Direction(0f, -5f));
            foreach (object step in PuckTableFixture.FixedStep()) yield return step;
            StepOnce(t, kStep);
            PuckTableFixture.Near(t.Direction(0f, 4.95f), t.puck.velocity, 1e-4, "the paddle sends it back");
            Assert.Equal("paddle", string.Join(",", t.scene.sounds.ToArray()), "with the paddle sound");

            // The same wall off the cast layer is not seen: the puck moves on.
            foreach (Collider wall in Object.FindObjectsOfType(typeof(BoxCollider)))
                wall.gameObject.layer = 3;
            t.PlacePuck(0.6f, 0f, t.Direction(6f, 1f));
            foreach (object step in PuckTableFixture.FixedStep()) yield return step;
            start = t.puck.transform.position;
            StepOnce(t, kStep);
            PuckTableFixture.Near(t.Direction(5.94f, 0.99f), t.puck.velocity, 1e-4, "no bounce off another layer");
            foreach (object step in PuckTableFixture.FixedStep()) yield return step;
            PuckTableFixture.Near(start + kStep * t.puck.velocity, t.puck.transform.position, 1e-5, "and it moved");
        }

        [CorvaTest]
        public static IEnumerator AnUnknownLayerNameLeavesTheDefaultCastAndTheGuardOffWithOneWarningEach()
        {
            PuckTableFixture t = PuckTableFixture.Build();
            t.puck.castLayerName = "No Such Layer";
            t.puck.guardLayerName = "No Guard Layer";
            // Off the default layers itself, so that its cast does not start inside its own collider.
            t.puck.gameObject.layer = 2;
            LogWatch log = new LogWatch();
            yield return 2;
            Assert.Equal(-5, t.puck.castMask, "the default cast layers");
            Assert.Equal(0, t.puck.guardMask, "no guarding");
            int warnings = 0;
            foreach (string line in log.Lines)
                warnings += line.Contains("no layer is named") ? 1 : 0;
            Assert.Equal(2, warnings, "one warning for each name: " + string.Join(" | ", log.Lines.ToArray()));
            // The default layers take in the walls: the puck bounces all the same.
            t.PlacePuck(0.6f, 0f, t.Direction(6f, 1f));
            foreach (object step in PuckTableFixture.FixedStep()) yield return step;
            StepOnce(t, kStep);
            PuckTableFixture.Near(t.Direction(-5.94f, 0.99f), t.puck.velocity, 1e-4, "the wall on the default cast");
        }

        struct GoalCase
        {
            public int side;
            public int playerLives;
            public int opponentLives;
        }

        [CorvaTest]
        public static IEnumerator AGoalCostsTheMarkedSideALifeAndAnUnmarkedGoalOnlyEndsTheRally()
        {
            GoalCase[] cases =
            {
                new GoalCase { side = -1, playerLives = 6, opponentLives = 7 },
                new GoalCase { side = 1, playerLives = 7, opponentLives = 6 },
                new GoalCase { side = 0, playerLives = 7, opponentLives = 7 },
                new GoalCase { side = 2, playerLives = 7, opponentLives = 7 },
            };
            foreach (GoalCase c in cases)
            {
                string what = "side " + c.side;
                PuckTableFixture t = PuckTableFixture.Build();
                GameObject goal = t.Goal(1, c.side);
                yield return 2;
                t.puck.ResetGame();
                t.puck.inPlay = true;
                t.PlacePuck(0f, 1.35f, t.Direction(0.5f, 5f));
                foreach (object step in PuckTableFixture.FixedStep()) yield return step;
                t.scene.sounds.Clear();
                StepOnce(t, kStep);
                Assert.Equal(Vector3.zero, t.puck.velocity, what + ": stopped");
                Assert.False(t.puck.inPlay, what + ": the rally is over");
                Assert.Equal("goal", string.Join(",", t.scene.sounds.ToArray()), what + ": the goal sound");
                Assert.Equal(c.playerLives, t.puck.playerLives, what + ": player's lives");
                Assert.Equal(c.opponentLives, t.puck.opponentLives, what + ": opponent's lives");
                Assert.Equal(AirHockeyPuck.LivesText(c.playerLives), t.playerText.Text, what + ": the player's text");
                Assert.Equal(AirHockeyPuck.LivesText(c.opponentLives), t.opponentText.Text, what + ": the opponent's text");
                foreach (object step in PuckTableFixture.FixedStep()) yield return step;
                // Moved onto the hit point, on the goal's face at 1.5: the puck's edge meets it after
                // 1.5 - 0.1 - 1.35 along the table and a tenth of that across.
                PuckTableFixture.Near(t.At(0.05f * 0.1f, 1.5f), t.puck.transform.position, 1e-3, what + ": moved to the hit point");
                // The next serve puts it back after the goal's pause.
                yield return PuckTableFixture.Frames(2.1f);
                Assert.Equal("goal,serve", string.Join(",", t.scene.sounds.ToArray()), what + ": served again");
                PuckTableFixture.Near(t.At(0f, 0f), t.puck.transform.position, 1e-5, what + ": back home");
                Assert.True(goal != null, "kept");
            }
        }
    }
}

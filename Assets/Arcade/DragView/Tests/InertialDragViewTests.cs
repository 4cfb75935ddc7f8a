// The draggable view's coast in the engine, frames of 1/60 s: each velocity component slowed by the
// deceleration x dt down to 0 and never past it, the view moved by the velocities of each step, and
// the coast over with the step that brings the last component to 0.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using VantrelTests;

namespace ArcadeTests
{
    // Counts the steps and keeps the frame time each one moved by.
    public sealed class CountingDragView : InertialDragView
    {
        public readonly List<float> frameTimes = new List<float>();

        public override void ApplyVelocities()
        {
            frameTimes.Add(Time.deltaTime);
            base.ApplyVelocities();
        }
    }

    public static class InertialDragViewTests
    {
        // (vx, vy, deceleration): worked step by step with the frame time of each step, the steps
        // counted until both components are 0, the view's travel the sum of the velocities after each
        // step x its dt.
        [CorvaTest]
        public static IEnumerator TheCoastSlowsEachComponentToZeroAndEndsWithTheLastOne()
        {
            SceneFixture.Fresh();
            float[,] cases = { { 2.95f, -0.95f, 6f }, { -0.45f, 0f, 6f }, { 0f, 0f, 6f }, { 0.05f, 0.35f, 6f },
                               { 1.5f, 1.5f, 30f }, { float.NaN, 0.15f, 6f } };
            var views = new CountingDragView[cases.GetLength(0)];
            yield return 1;
            for (int c = 0; c < views.Length; ++c)
            {
                GameObject made = SceneFixture.Make("DragView" + c, new Vector3(c, 0f, 0f), null);
                views[c] = made.AddComponent<CountingDragView>();
                views[c].horizontalVelocity = cases[c, 0];
                views[c].verticalVelocity = cases[c, 1];
                views[c].deceleration = cases[c, 2];
                views[c].Coast();
            }
            yield return PuckTableFixture.Frames(1.0f);
            for (int c = 0; c < views.Length; ++c)
            {
                List<float> dts = views[c].frameTimes;
                double vx = cases[c, 0], vy = cases[c, 1], x = 0, y = 0;
                int steps = 0;
                if (double.IsNaN(vx))
                    vx = 0;
                // The NaN component stops at the first step.
                bool first = float.IsNaN(cases[c, 0]);
                while (vx != 0 || vy != 0 || first)
                {
                    first = false;
                    Assert.True(steps < dts.Count, "step " + (steps + 1) + " of case " + c + " was taken");
                    double dt = dts[steps];
                    double slowing = (double)cases[c, 2] * dt;
                    vx = System.Math.Sign(vx) * System.Math.Max(System.Math.Abs(vx) - slowing, 0);
                    vy = System.Math.Sign(vy) * System.Math.Max(System.Math.Abs(vy) - slowing, 0);
                    x += vx * dt;
                    y += vy * dt;
                    ++steps;
                }
                string what = "(" + cases[c, 0] + ", " + cases[c, 1] + ") at " + cases[c, 2];
                Assert.Equal(steps, dts.Count, what + ": steps");
                foreach (float dt in dts)
                    Assert.True(dt > 0f && dt < 0.05f, what + ": a frame's time " + dt);
                Assert.Equal(0f, views[c].horizontalVelocity, what + ": x at rest");
                Assert.Equal(0f, views[c].verticalVelocity, what + ": y at rest");
                Vector3 at = views[c].transform.position;
                Assert.Near(c + x, at.x, 1e-4, what + ": x travel");
                Assert.Near(y, at.y, 1e-4, what + ": y travel");
            }
            // Over: a velocity given afterwards stays, nothing moves.
            views[0].horizontalVelocity = 1f;
            Vector3 before = views[0].transform.position;
            yield return 5;
            Assert.Equal(before, views[0].transform.position, "no step after the coast ended");
            Assert.Equal(1f, views[0].horizontalVelocity, "the coast does not run on");
        }

        // A deceleration below 0 from the scene coasts as its magnitude does, side by side with the
        // positive one (same steps, same travel, both at rest), with one warning naming the view
        // however often it coasts.
        [CorvaTest]
        public static IEnumerator ANegativeDecelerationCoastsAsItsMagnitudeWithOneWarning()
        {
            SceneFixture.Fresh();
            yield return 1;
            LogWatch log = new LogWatch();
            CountingDragView[] views = new CountingDragView[2];
            for (int c = 0; c < 2; ++c)
            {
                views[c] = SceneFixture.Make(c == 0 ? "PlainDragView" : "BackwardDragView", Vector3.zero, null)
                    .AddComponent<CountingDragView>();
                views[c].deceleration = c == 0 ? 6f : -6f;
            }
            for (int round = 0; round < 2; ++round)
            {
                foreach (CountingDragView view in views)
                {
                    view.horizontalVelocity = 1.2f;
                    view.verticalVelocity = -0.6f;
                    view.Coast();
                }
                yield return PuckTableFixture.Frames(1.0f);
                Assert.Equal(0f, views[1].horizontalVelocity, "round " + round + ": x at rest");
                Assert.Equal(0f, views[1].verticalVelocity, "round " + round + ": y at rest");
                Assert.Equal(views[0].frameTimes.Count, views[1].frameTimes.Count, "round " + round + ": steps");
                Assert.Near(views[0].transform.position.x, views[1].transform.position.x, 1e-6, "round " + round + ": x travel");
                Assert.Near(views[0].transform.position.y, views[1].transform.position.y, 1e-6, "round " + round + ": y travel");
            }
            // 1.2 at 6 a second takes 0.2 s: some twelve frames each round, not one second's worth.
            Assert.True(views[1].frameTimes.Count < 40, "the coast ended: " + views[1].frameTimes.Count + " steps");
            int warnings = 0;
            foreach (string line in log.Lines)
                if (line.Contains("BackwardDragView") && line.Contains("-6"))
                    ++warnings;
                else
                    Assert.False(line.Contains("PlainDragView"), "no line for the positive view: " + line);
            Assert.Equal(1, warnings, "one warning naming the view and its deceleration");
        }

        [CorvaTest]
        public static void ASlowedComponentNeverPassesZero()
        {
            // (v, slowing, result)
            float[,] cases = { { 1f, 0.25f, 0.75f }, { -1f, 0.25f, -0.75f }, { 0.1f, 0.25f, 0f }, { -0.1f, 0.25f, 0f },
                               { 0f, 0.25f, 0f }, { 0.25f, 0.25f, 0f }, { float.NaN, 0.25f, 0f }, { 1f, float.NaN, 0f } };
            for (int c = 0; c < cases.GetLength(0); ++c)
                Assert.Equal(cases[c, 2], InertialDragView.Slowed(cases[c, 0], cases[c, 1]),
                             "v " + cases[c, 0] + " slowed by " + cases[c, 1]);
        }
    }
}
